/*
 * Applies one key at a time to a line held by value: Press takes the state, changes it and hands
 * it back, so a caller must keep the returned line. Enter alone goes through NextLine, which
 * carries the history over into a fresh line. ShowLine only reads the state and turns it into
 * screen cells. The editing here keeps the cursor between 0 and the text's size.
 */
#include "line_edit.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Copies the history line, so edits to it leave the history as it was. `index` must be below
// history.size().
void Recall(LineEdit& line, std::size_t index)
{
    line.recalled = index;
    line.text = line.history[index];
    line.cursor = line.text.size();
}

void Type(LineEdit& line, char c)
{
    if (line.overwrite && line.cursor < line.text.size())
        line.text[line.cursor] = c;
    else
        line.text.insert(line.cursor, 1, c);
    ++line.cursor;
}

// Skips blanks first, then the word: in "ab  cd" the cursor goes from 4 to 0. WordRight does the
// reverse, from 0 to 4.
std::size_t WordLeft(const LineEdit& line)
{
    std::size_t i = line.cursor;
    while (i > 0 && IsBlank(line.text[i - 1]))
        --i;
    while (i > 0 && !IsBlank(line.text[i - 1]))
        --i;
    return i;
}

std::size_t WordRight(const LineEdit& line)
{
    std::size_t i = line.cursor;
    while (i < line.text.size() && !IsBlank(line.text[i]))
        ++i;
    while (i < line.text.size() && IsBlank(line.text[i]))
        ++i;
    return i;
}

Pressed Enter(LineEdit line)
{
    Pressed pressed;
    pressed.entered = true;
    pressed.sent = std::move(line.text);
    // Only the newest entry is compared, so entering a, b, a keeps all three.
    if (!pressed.sent.empty() && (line.history.empty() || line.history.back() != pressed.sent))
        line.history.push_back(pressed.sent);
    pressed.line = NextLine(std::move(line.history));
    return pressed;
}

}  // namespace

LineEdit NextLine(std::vector<std::string> history)
{
    LineEdit line;
    line.history = std::move(history);
    line.recalled = line.history.size();
    return line;
}

Pressed Press(LineEdit line, Key key)
{
    switch (key.name) {
    case KeyName::Enter:
        return Enter(std::move(line));
    case KeyName::Text:
        Type(line, key.byte);
        break;
    case KeyName::Backspace:
        if (line.cursor > 0)
            line.text.erase(--line.cursor, 1);
        break;
    case KeyName::Delete:
        if (line.cursor < line.text.size())
            line.text.erase(line.cursor, 1);
        break;
    case KeyName::Left:
        if (line.cursor > 0)
            --line.cursor;
        break;
    case KeyName::Right:
        if (line.cursor < line.text.size())
            ++line.cursor;
        break;
    case KeyName::Home:
        line.cursor = 0;
        break;
    case KeyName::End:
        line.cursor = line.text.size();
        break;
    case KeyName::WordLeft:
        line.cursor = WordLeft(line);
        break;
    case KeyName::WordRight:
        line.cursor = WordRight(line);
        break;
    case KeyName::Insert:
        line.overwrite = !line.overwrite;
        break;
    case KeyName::Escape:
        line.text.clear();
        line.cursor = 0;
        line.recalled = line.history.size();
        break;
    case KeyName::Up:
        // At the oldest line, Up loads it again, which drops edits made to it.
        if (line.recalled > 0)
            Recall(line, line.recalled - 1);
        else if (!line.history.empty())
            Recall(line, 0);
        break;
    case KeyName::Down:
        // Adding 1 to `recalled` avoids the wrap-around that size() - 1 would give on an empty
        // history.
        if (line.recalled + 1 < line.history.size())
            Recall(line, line.recalled + 1);
        break;
    case KeyName::Control:
        break;
    }
    return {std::move(line), false, {}};
}

ShownLine ShowLine(const LineEdit& line, std::size_t column, std::size_t width)
{
    ShownLine shown;
    // Runs one step past the last character so that a cursor at the end gets its cell too.
    for (std::size_t i = 0; i <= line.text.size(); ++i) {
        if (i == line.cursor)
            shown.cursor = shown.cells.size();
        if (i == line.text.size())
            break;
        char c = line.text[i];
        if (c == '\x1a') {
            shown.cells += "^Z";
        } else if (c == '\t') {
            // `width` must not be 0. With width 20, x = 17 gives stop 24, cut to 20: 3 blanks.
            std::size_t x = (column + shown.cells.size()) % width;
            std::size_t stop = (x / kTabStop + 1) * kTabStop;
            shown.cells.append((stop < width ? stop : width) - x, ' ');
        } else {
            shown.cells += c;
        }
    }
    return shown;
}
