/*
 * Edits a line of text key by key, with the history and function keys of a console window. The
 * state goes in and comes out by value: NextLine starts a line, Press applies one key to it, and
 * Enter hands out the text together with a fresh line that carries the history on. Inside, helpers
 * change the line in place and keep two rules: the cursor stays between 0 and the text's size, and
 * changedFrom is lowered to the first character a change touches. `recalled` is an index into the
 * history, or its size while no entry is recalled.
 */
#include "line_edit.h"

#include <algorithm>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Marks the line changed from character `from` on.
void Changed(LineEdit& line, std::size_t from)
{
    // Only lowered here, so after several changes it still names the leftmost one.
    line.changedFrom = std::min(line.changedFrom, from);
}

// `index` must be below the history's size. The text is a copy, so editing it leaves the history
// entry as it was.
void Recall(LineEdit& line, std::size_t index)
{
    Changed(line, 0);
    line.recalled = index;
    line.text = line.history[index];
    line.cursor = line.text.size();
}

// The line entered last, which F1, F2 and F3 copy from.
std::string_view Template(const LineEdit& line)
{
    return line.history.empty() ? std::string_view() : std::string_view(line.history.back());
}

void Type(LineEdit& line, std::string_view text)
{
    Changed(line, line.cursor);
    if (line.overwrite) {
        // Overwriting stops at the line's end and the rest is appended: "xy" typed at 2 in "abc"
        // replaces only the 'c' and gives "abxy".
        const std::size_t over = std::min(text.size(), line.text.size() - line.cursor);
        line.text.replace(line.cursor, over, text);
    } else {
        line.text.insert(line.cursor, text);
    }
    line.cursor += text.size();
}

// The template's characters from the cursor's place up to `end` go over the
// line, as a console window writes them.
void Copy(LineEdit& line, std::size_t end)
{
    const std::string_view from = Template(line);
    if (line.cursor >= end || line.cursor >= from.size())
        return;
    const std::size_t count = std::min(end, from.size()) - line.cursor;
    Changed(line, line.cursor);
    const std::string copied(from.substr(line.cursor, count));
    // With "ab", the cursor at 1 and the template "hello", F3 has count 4 but only one character
    // to replace: the line becomes "aello" with the cursor at 5.
    line.text.replace(line.cursor, std::min(count, line.text.size() - line.cursor), copied);
    line.cursor += count;
}

// The next place of `c` in `text` after the one at `cursor`.
std::size_t NextPlace(std::string_view text, std::size_t cursor, char c)
{
    // The search skips the cursor's own character, so a repeated F2 or F4 moves on: in "a-b-c" at
    // 1, '-' is found at 3.
    return cursor + 1 < text.size() ? text.find(c, cursor + 1) : std::string_view::npos;
}

// F2 copies from the template up to `c`, F4 deletes from the line up to `c`; both leave `c` itself
// out, and do nothing when it is not found.
void CharacterAwaited(LineEdit& line, KeyName awaiting, char c)
{
    if (awaiting == KeyName::F2) {
        const std::size_t place = NextPlace(Template(line), line.cursor, c);
        if (place != std::string_view::npos)
            Copy(line, place);
    } else {
        const std::size_t place = NextPlace(line.text, line.cursor, c);
        if (place != std::string_view::npos) {
            Changed(line, line.cursor);
            line.text.erase(line.cursor, place - line.cursor);
        }
    }
}

// Blanks first, then the word before them: from the end of "ab cd  " (7) to 5, then to 3, the
// start of "cd".
std::size_t WordLeft(const LineEdit& line)
{
    std::size_t i = line.cursor;
    while (i > 0 && IsBlank(line.text[i - 1]))
        --i;
    while (i > 0 && !IsBlank(line.text[i - 1]))
        --i;
    return i;
}

// The other way about, the rest of the word and then the blanks, so that it lands on the next
// word's start: from 0 to 4 in "ab  cd".
std::size_t WordRight(const LineEdit& line)
{
    std::size_t i = line.cursor;
    while (i < line.text.size() && !IsBlank(line.text[i]))
        ++i;
    while (i < line.text.size() && IsBlank(line.text[i]))
        ++i;
    return i;
}

void Previous(LineEdit& line)
{
    // On a new line `recalled` is the history's size, so the first step back shows the newest
    // entry. At the oldest it recalls that one again, which undoes edits made to it.
    if (line.recalled > 0)
        Recall(line, line.recalled - 1);
    else if (!line.history.empty())
        Recall(line, 0);
}

// F8: the nearest line before the one shown (round to the last again) that
// starts with the text before the cursor; the cursor stays, so that F8 once
// more finds the next such line.
void FindStarting(LineEdit& line)
{
    const std::size_t count = line.history.size();
    const std::string prefix = line.text.substr(0, line.cursor);
    for (std::size_t step = 1; step <= count; ++step) {
        // With three entries and `recalled` 1 the order is 0, 2, 1, the shown entry last. `step`
        // never exceeds `count`, so the sum cannot wrap below zero, and an empty history never
        // gets to the division.
        const std::size_t index = (line.recalled + count - step) % count;
        if (std::string_view(line.history[index]).starts_with(prefix)) {
            const std::size_t cursor = line.cursor;
            Recall(line, index);
            // Recall put the cursor at the end. The old place fits the new text, which is at least
            // as long as the prefix.
            line.cursor = cursor;
            return;
        }
    }
}

Pressed Enter(LineEdit line)
{
    Pressed pressed;
    pressed.entered = true;
    pressed.sent = std::move(line.text);
    // An empty line, or one equal to the entry before it, is sent but not stored again.
    if (!pressed.sent.empty() && (line.history.empty() || line.history.back() != pressed.sent))
        line.history.push_back(pressed.sent);
    // Only the history is carried over; the other fields start from their defaults, `recalled`
    // past the last entry.
    pressed.line = NextLine(std::move(line.history));
    return pressed;
}

// The keys that move the cursor or change the line without entering it.
void Edit(LineEdit& line, Key key)
{
    switch (key.name) {
    case KeyName::Text:
        Type(line, std::string_view(&key.byte, 1));
        break;
    case KeyName::Backspace:
        if (line.cursor > 0) {
            // The cursor steps back first, so the erase and the mark below both use the deleted
            // character's place.
            line.text.erase(--line.cursor, 1);
            Changed(line, line.cursor);
        }
        break;
    case KeyName::Delete:
        if (line.cursor < line.text.size()) {
            line.text.erase(line.cursor, 1);
            Changed(line, line.cursor);
        }
        break;
    case KeyName::LineStart:
        Changed(line, 0);
        line.text.erase(0, line.cursor);
        line.cursor = 0;
        break;
    case KeyName::LineEnd:
        Changed(line, line.cursor);
        line.text.erase(line.cursor);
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
        Changed(line, 0);
        line.text.clear();
        line.cursor = 0;
        // Up then starts from the newest entry again.
        line.recalled = line.history.size();
        break;
    case KeyName::Up:
    case KeyName::F5:
        Previous(line);
        break;
    case KeyName::Down:
        // False both at the newest entry and on a new line, where Down changes nothing.
        if (line.recalled + 1 < line.history.size())
            Recall(line, line.recalled + 1);
        break;
    case KeyName::F1:
        Copy(line, line.cursor + 1);
        break;
    case KeyName::F3:
        Copy(line, Template(line).size());
        break;
    case KeyName::F2:
    case KeyName::F4:
        // Nothing changes yet: Press gives the next character to CharacterAwaited. Text as the
        // value of `awaiting` means that no key waits.
        line.awaiting = key.name;
        break;
    case KeyName::F6:
        Type(line, "\x1a");
        break;
    case KeyName::F8:
        FindStarting(line);
        break;
    case KeyName::Enter:
    case KeyName::Control:
        // Press handles Enter before it gets here, and a control character leaves the line alone.
        break;
    }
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
    // F2 and F4 take the character typed next; any other key gives them up
    // (Esc only that), as closing a console window's prompt for it does.
    if (line.awaiting != KeyName::Text) {
        const KeyName awaiting = line.awaiting;
        // Cleared before the key is looked at, so the wait ends whichever way this goes. Keys
        // other than a character or Esc go on below and do their usual work.
        line.awaiting = KeyName::Text;
        if (key.name == KeyName::Text) {
            CharacterAwaited(line, awaiting, key.byte);
            return {std::move(line), false, {}};
        }
        if (key.name == KeyName::Escape)
            return {std::move(line), false, {}};
    }
    if (key.name == KeyName::Enter)
        return Enter(std::move(line));
    Edit(line, key);
    return {std::move(line), false, {}};
}

// Types `text` in one step rather than key by key; a CR or LF in it goes into the line as a
// character and enters nothing.
LineEdit TypeText(LineEdit line, std::string_view text)
{
    if (text.empty())
        return line;
    if (line.awaiting != KeyName::Text) {
        // A waiting F2 or F4 takes just the first character, and the rest is typed where that
        // leaves the cursor.
        line = Press(std::move(line), {KeyName::Text, text[0]}).line;
        text.remove_prefix(1);
    }
    Type(line, text);
    return line;
}
