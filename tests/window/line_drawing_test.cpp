// The line editor's state after its keys, and the line drawn on a screen of
// narrow rows, edited at random, among output and after a resize.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cp866.h"
#include "key_names.h"
#include "line_draw.h"
#include "line_edit.h"
#include "screen_model.h"
#include "terminal_line.h"

namespace {

TEST(LineEditing, ControlCharactersAreKeysOfTheirOwn)
{
    for (char c : {'\x03', '\x04', '\x1c', '\x15'}) {
        std::vector<Key> keys = KeysOfText(std::string(1, c));
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].name, KeyName::Control);
        EXPECT_EQ(keys[0].byte, c);
        LineEdit line;
        line.text = "ab";
        EXPECT_EQ(Press(line, keys[0]).line.text, "ab");
    }
}

TEST(LineEditing, TheNextLineIsEmptyAndInsertingWithTheHistoryKept)
{
    LineEdit line;
    for (const Key& key : KeysOfText("ab\r\x1b[A\x1b[2~\x1b[Hx"))
        line = Press(std::move(line), key).line;
    ASSERT_EQ(line.text, "xb");
    ASSERT_TRUE(line.overwrite);
    line = NextLine(std::move(line.history));
    EXPECT_EQ(line.text, "");
    EXPECT_EQ(line.cursor, 0u);
    EXPECT_FALSE(line.overwrite);
    EXPECT_EQ(line.history, (std::vector<std::string>{"ab"}));
    EXPECT_EQ(line.recalled, 1u);
    EXPECT_EQ(Press(std::move(line), {KeyName::Up}).line.text, "ab");
}

TEST(LineEditing, ATabReachesTheNextStopFromTheColumnTheLineStartsIn)
{
    LineEdit line;
    line.text = "a\tb";
    line.cursor = 3;
    EXPECT_EQ(ShowLine(line, 12, 80).cells, "a   b");  // the Tab from column 13 to 16
    EXPECT_EQ(ShowLine(line, 0, 6).cells, "a     b");  // ... and from 1 to the end of a row of 6
    EXPECT_EQ(ShowLine(line, 12, 80).cursor, 5u);
}

// A line edited at random keys from column `start` of a screen `width`
// wide, drawn after every key: the screen must show the prompt and the line
// wrapped into rows of `width`, the cursor in the cell of the line's cursor.
void EditAtRandom(std::size_t width, std::size_t start, std::size_t height, unsigned seed)
{
    const Key keys[] = {
        {KeyName::Text, 'a'}, {KeyName::Text, 'b'},    {KeyName::Text, ' '}, {KeyName::Text, '\t'},
        {KeyName::Text, 'x'}, {KeyName::Text, '\x1a'}, {KeyName::Text, 'z'}, {KeyName::Text, '\x8f'},
        {KeyName::Left},      {KeyName::Right},        {KeyName::Home},      {KeyName::End},
        {KeyName::Backspace}, {KeyName::Delete},       {KeyName::Insert},    {KeyName::WordLeft},
        {KeyName::WordRight}, {KeyName::Text, 'c'},    {KeyName::Text, 'd'}, {KeyName::Text, 'e'},
    };
    std::mt19937 random(seed);
    ScreenModel screen(width, height);
    // On a low screen the prompt is on its last row, so that the line makes
    // its rows by scrolling; it may take all rows but never more, as the
    // cursor cannot go back up to a row scrolled away.
    screen.Write(std::string(height < 10 ? height - 1 : 0, '\n'));
    const std::string prompt(start, '>');
    screen.Write(prompt);
    const std::size_t most = std::min(4 * width + 10, height * width - start - 24);
    LineEdit line;
    ShownLine was;
    for (int step = 0; step < 400; ++step) {
        // Mostly typing, so that the line grows over several rows.
        std::size_t pick = random() % 3 == 0 ? random() % std::size(keys) : random() % 8;
        if (was.cells.size() > most)
            pick = line.cursor == 0 ? 11 : 12;  // End, Backspace
        line = Press(std::move(line), keys[pick]).line;
        ShownLine now = ShowLine(line, start, width);
        screen.Write(Redraw(was, now, start, width));
        was = now;

        std::string text = Cp866ToUtf8(prompt + now.cells);
        std::vector<std::string> cellsOf;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                cellsOf.emplace_back();
            cellsOf.back() += text[i];
        }
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < cellsOf.size(); i += width) {
            std::string row;
            std::size_t end = std::min(cellsOf.size(), i + width);
            while (end > i && cellsOf[end - 1] == " ")
                --end;
            for (std::size_t j = i; j < end; ++j)
                row += cellsOf[j];
            expected.push_back(row);
        }
        const std::size_t place = start + now.cursor;
        // The prompt's row, above the screen once the line has scrolled it
        // away; every row below the line is blank.
        const long promptRow = static_cast<long>(screen.y) - static_cast<long>(place / width);
        std::vector<std::string> shown = screen.Rows();
        for (long r = promptRow < 0 ? -promptRow : 0; promptRow + r < static_cast<long>(height); ++r) {
            std::string want = r < static_cast<long>(expected.size()) ? expected[r] : "";
            ASSERT_EQ(shown[promptRow + r], want) << "width " << width << " start " << start << " height "
                                                  << height << " step " << step << " row " << r;
        }
        ASSERT_FALSE(screen.waiting) << "step " << step;
        ASSERT_EQ(screen.x, place % width) << "width " << width << " start " << start << " step " << step;
    }
}

TEST(LineDrawing, KeepsTheScreenAsTheLineWhileItWrapsOverNarrowRows)
{
    unsigned seed = 1;
    for (std::size_t width : {5u, 7u, 8u, 13u, 20u}) {
        for (std::size_t start : {std::size_t{0}, std::size_t{1}, width / 2, width - 1}) {
            EditAtRandom(width, start, 40, seed++);
            EditAtRandom(width, start, 8, seed++);
        }
    }
}

TEST(LineDrawing, ALineThatFillsItsRowTakesTheCursorToTheNextRow)
{
    ScreenModel screen(5, 3);
    screen.Write("ab");
    ShownLine now{"cde", 3};
    screen.Write(Redraw({}, now, 2, 5));
    EXPECT_EQ(screen.Rows(), (std::vector<std::string>{"abcde", "", ""}));
    EXPECT_EQ(screen.y, 1u);
    EXPECT_EQ(screen.x, 0u);
    // Home, then End again: the row after the line is reached at the bottom.
    ScreenModel bottom(5, 1);
    bottom.Write("ab");
    std::string drawn = Redraw({}, now, 2, 5) + Redraw(now, {"cde", 0}, 2, 5) + Redraw({"cde", 0}, now, 2, 5);
    bottom.Write(drawn);
    EXPECT_EQ(bottom.Rows(), (std::vector<std::string>{""}));
    EXPECT_EQ(bottom.x, 0u);
}

}  // namespace

namespace {

TerminalLine Typed(ScreenModel& screen, const std::string& prompt, const std::string& text)
{
    TerminalLine t;
    t.width = screen.width;
    screen.Write(ShowOutput(t, prompt));
    for (char c : text)
        t.line = Press(std::move(t.line), {KeyName::Text, c}).line;
    screen.Write(ShowLine(t));
    return t;
}

// The screen of a terminal narrowed to `width` that keeps its rows, cut.
ScreenModel Narrowed(const ScreenModel& wide, std::size_t width)
{
    ScreenModel narrow(width, wide.height);
    for (std::size_t row = 0; row < wide.height; ++row)
        narrow.cells[row].assign(wide.cells[row].begin(), wide.cells[row].begin() + width);
    narrow.x = wide.x < width ? wide.x : width - 1;
    narrow.y = wide.y;
    return narrow;
}

TEST(TerminalLine, OutputStandsAboveTheLineWhichIsDrawnAgainAfterIt)
{
    ScreenModel screen(20, 10);
    TerminalLine t = Typed(screen, "X = ", "abcdefghijklmnopqrstu");
    t.line = Press(std::move(t.line), {KeyName::Home}).line;
    screen.Write(ShowLine(t));
    screen.Write(ShowOutput(t, "note\r\n"));
    EXPECT_EQ(screen.Rows()[0], "X = note");
    EXPECT_EQ(screen.Rows()[1], "abcdefghijklmnopqrst");
    EXPECT_EQ(screen.Rows()[2], "u");
    EXPECT_EQ(screen.Rows()[3], "");
    EXPECT_EQ(screen.y, 1u);
    EXPECT_EQ(screen.x, 0u);
    // Enter: the cursor goes past the line's end and the next output comes
    // after it.
    screen.Write(EndLine(t, "\r\n"));
    t.line = Press(std::move(t.line), {KeyName::Enter}).line;
    screen.Write(ShowOutput(t, "next"));
    EXPECT_EQ(screen.Rows()[3], "next");
}

TEST(TerminalLine, AfterOutputThatFilledItsRowTheLineStartsOnTheNext)
{
    ScreenModel screen(20, 10);
    TerminalLine t = Typed(screen, "01234567890123456789", "ab");
    EXPECT_EQ(screen.Rows()[0], "01234567890123456789");
    EXPECT_EQ(screen.Rows()[1], "ab");
    EXPECT_EQ(screen.x, 2u);
    EXPECT_EQ(screen.y, 1u);
}

TEST(TerminalLine, ANarrowedWindowGetsTheLineDrawnAgainAtItsWidth)
{
    struct Case {
        std::string prompt;
        std::vector<std::string> rows;  // from the prompt's row on
        std::size_t x;
        std::string text = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
    };
    const Case cases[] = {
        {"Введите X = ", {"Введите X = abcdefgh", "ijklmnopqrstuvwxyz01", "23"}, 2},
        // A start beyond the new width: the line goes to the next row.
        {std::string(30, '>'), {std::string(20, '>'), "abcdefghijklmnopqrst", "uvwxyz0123"}, 10},
        {std::string(30, '>'), {std::string(20, '>'), "abcde", ""}, 5, "abcde"},
    };
    for (const Case& c : cases) {
        ScreenModel wide(40, 10);
        TerminalLine t = Typed(wide, c.prompt, c.text);
        ScreenModel screen = Narrowed(wide, 20);
        screen.Write(Resize(t, 20));
        std::vector<std::string> rows = screen.Rows();
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
                  (std::vector<std::string>{c.rows[0], c.rows[1], c.rows[2], ""}))
            << c.prompt;
        EXPECT_EQ(screen.x, c.x) << c.prompt;
        EXPECT_EQ(screen.y, c.rows[2].empty() ? 1u : 2u) << c.prompt;
    }
}

}  // namespace

namespace {

// Every key of the line at random, the line drawn after each by its change
// only, among output and narrowings: the screen must show the prompt and the
// line as a drawing of the whole line would, the cursor in its cell.
TEST(TerminalLine, DrawingTheChangeOnlyShowsWhatDrawingTheWholeLineWould)
{
    const Key keys[] = {
        {KeyName::Text, 'a'}, {KeyName::Text, 'b'}, {KeyName::Text, '\t'}, {KeyName::Text, '\x1a'},
        {KeyName::Text, ' '}, {KeyName::Left},      {KeyName::Right},      {KeyName::Home},
        {KeyName::End},       {KeyName::Backspace}, {KeyName::Delete},     {KeyName::Insert},
        {KeyName::WordLeft},  {KeyName::WordRight}, {KeyName::LineStart},  {KeyName::LineEnd},
        {KeyName::Escape},    {KeyName::Up},        {KeyName::Down},       {KeyName::F1},
        {KeyName::F2},        {KeyName::F3},        {KeyName::F4},         {KeyName::F5},
        {KeyName::F6},        {KeyName::F8},        {KeyName::Enter},
    };
    std::mt19937 random(7);
    for (std::size_t width : {7u, 13u, 40u}) {
        ScreenModel screen(width, 300);
        TerminalLine t;
        t.width = width;
        screen.Write(ShowOutput(t, ">>> "));
        for (int step = 0; step < 600; ++step) {
            const std::size_t pick = random() % 2 == 0 ? random() % 5 : random() % std::size(keys);
            const Key key = keys[pick];
            if (key.name == KeyName::Enter) {
                if (random() % 4 != 0)
                    continue;
                screen.Write(EndLine(t, "\r\n"));
                t.line = Press(std::move(t.line), key).line;
                screen.Write(ShowOutput(t, "> "));
                continue;
            }
            t.line = Press(std::move(t.line), key).line;
            screen.Write(ShowLine(t));
            const ShownLine whole = ::ShowLine(t.line, t.start, t.width);
            if (whole.cells.empty())
                continue;  // nothing is drawn of an empty line
            ASSERT_EQ(t.shown.cells, whole.cells) << "width " << width << " step " << step;
            ASSERT_EQ(t.shown.cursor, whole.cursor) << "width " << width << " step " << step;
            const std::size_t place = t.start + whole.cursor;
            ASSERT_EQ(screen.x, place % width) << "width " << width << " step " << step;
            // The rows from the line's first one show its cells.
            const std::vector<std::string> rows = screen.Rows();
            const std::size_t first = screen.y - place / width;
            std::string drawn;
            for (std::size_t r = first; r < rows.size() && r <= first + (t.start + whole.cells.size()) / width;
                 ++r) {
                std::string row = rows[r];
                if (r == first)
                    row = row.size() > t.start ? row.substr(t.start) : "";
                drawn += row + std::string(width - (r == first ? t.start : 0) - std::min(row.size(), width), ' ');
            }
            std::string cells = Cp866ToUtf8(whole.cells);
            ASSERT_EQ(drawn.substr(0, cells.size()), cells) << "width " << width << " step " << step;
        }
    }
}

}  // namespace

namespace {

std::string Joined(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

// The cells of `utf8` wrapped into rows of `width`, blanks at their ends dropped.
std::vector<std::string> Wrapped(const std::string& utf8, std::size_t width)
{
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80)
            cells.emplace_back();
        cells.back() += utf8[i];
    }
    std::vector<std::string> rows;
    for (std::size_t i = 0; i == 0 || i < cells.size(); i += width) {
        std::size_t end = std::min(cells.size(), i + width);
        while (end > i && cells[end - 1] == " ")
            --end;
        std::string row;
        for (std::size_t j = i; j < end; ++j)
            row += cells[j];
        rows.push_back(row);
    }
    return rows;
}

// The terminal narrowed below the width of the prompt and the line: drawn
// once, in its place, whether the terminal rewraps its rows or cuts them.
TEST(TerminalLine, AfterAResizeTheLineIsDrawnOnceInItsPlace)
{
    struct Case {
        bool rewraps;
        std::size_t from, to;
        std::vector<std::string> rows;  // from the prompt's row on
        std::size_t x, y;
    };
    const Case cases[] = {
        {true, 80, 10, {"Введите X", "= 0.57", ""}, 6, 2},
        {false, 80, 10, {"Введите X", "0.57", ""}, 4, 2},
        {true, 80, 14, {"Введите X = 0.", "57", ""}, 2, 2},
        {true, 80, 8, {"Введите", "X = 0.57", ""}, 0, 3},
        {false, 80, 14, {"Введите X = 0.", "57", ""}, 2, 2},
        {true, 14, 80, {"Введите X = 0.57", "", ""}, 16, 1},
        {false, 14, 80, {"Введите X = 0.57", "", ""}, 16, 1},
    };
    for (const Case& c : cases) {
        ScreenModel screen(c.from, 10);
        TerminalLine t;
        t.width = c.from;
        t.rewraps = c.rewraps;
        screen.Write(ShowOutput(t, "above\r\n"));
        screen.Write(ShowOutput(t, "Введите X = "));
        for (char ch : std::string("0.57"))
            t.line = Press(std::move(t.line), {KeyName::Text, ch}).line;
        screen.Write(ShowLine(t));
        if (c.rewraps)
            screen.Rewrap(c.to);
        else
            screen.Cut(c.to);
        screen.Write(Resize(t, c.to));
        std::vector<std::string> rows = screen.Rows();
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
                  (std::vector<std::string>{"above", c.rows[0], c.rows[1], c.rows[2]}))
            << c.rewraps << " " << c.to;
        EXPECT_EQ(screen.x, c.x) << c.rewraps << " " << c.to;
        EXPECT_EQ(screen.y, c.y) << c.rewraps << " " << c.to;
        // Typing goes on at the cursor.
        t.line = Press(std::move(t.line), {KeyName::Text, '1'}).line;
        screen.Write(ShowLine(t));
        EXPECT_EQ(screen.Rows()[c.y], c.rows[c.y - 1] + "1") << Joined(screen.Rows());
        EXPECT_EQ(screen.x, c.x + 1) << c.rewraps << " " << c.to;
    }
}

// A terminal that rewraps its rows, made narrower and wider at random while
// a line is typed after output that wraps: the screen shows the output's
// line and the typed one after it once, wrapped at the width, the cursor in
// its cell.
TEST(TerminalLine, ATerminalThatRewrapsItsRowsShowsTheLineOnceAfterEveryResize)
{
    const std::size_t widths[] = {5, 7, 10, 13, 20, 33};
    std::mt19937 random(11);
    for (const std::string prompt : {"", "X = ", "Введите X = ", "a prompt longer than a row: "}) {
        std::size_t width = 20;
        ScreenModel screen(width, 60);
        TerminalLine t;
        t.width = width;
        t.rewraps = true;
        screen.Write(ShowOutput(t, "above\r\n" + prompt));
        for (int step = 0; step < 300; ++step) {
            const int what = static_cast<int>(random() % 10);
            if (what == 0) {
                width = widths[random() % std::size(widths)];
                screen.Rewrap(width);
                screen.Write(Resize(t, width));
            } else {
                const Key keys[] = {{KeyName::Text, 'a'}, {KeyName::Text, 'b'}, {KeyName::Left},
                                    {KeyName::Home},      {KeyName::End},       {KeyName::Backspace}};
                const Key key = t.line.text.size() > 50 ? Key{KeyName::Backspace}
                                                        : keys[random() % (what < 6 ? 2 : std::size(keys))];
                if (key.name == KeyName::Backspace)
                    t.line = Press(std::move(t.line), {KeyName::End}).line;
                t.line = Press(std::move(t.line), key).line;
                screen.Write(ShowLine(t));
            }
            const std::vector<std::string> want = Wrapped(prompt + t.line.text, width);
            std::vector<std::string> rows = screen.Rows();
            ASSERT_EQ(rows[0], "above") << step;
            ASSERT_EQ(std::vector<std::string>(rows.begin() + 1, rows.begin() + 1 + static_cast<long>(want.size())), want)
                << prompt << " width " << width << " step " << step << "\n"
                << Joined(rows);
            for (std::size_t r = 1 + want.size(); r < rows.size(); ++r)
                ASSERT_EQ(rows[r], "") << prompt << " width " << width << " step " << step << "\n"
                                       << Joined(rows);
            const std::size_t place = Utf8ToCp866(prompt).cp866.size() + t.line.cursor;
            if (!t.line.text.empty()) {
                ASSERT_EQ(screen.y, 1 + place / width) << prompt << " width " << width << " step " << step;
                ASSERT_EQ(screen.x, place % width) << prompt << " width " << width << " step " << step;
            }
        }
    }
}

}  // namespace

namespace {

// A line taller than the window, edited at random on a low screen: wherever
// the cursor goes, its row is in view and every row of the window shows the
// prompt and the line wrapped at the width, as far as they reach.
TEST(TerminalLine, ALineTallerThanTheWindowKeepsTheCursorsRowInView)
{
    std::mt19937 random(5);
    for (const std::size_t height : {3u, 5u, 8u}) {
        for (const std::size_t startWidth : {7u, 10u, 20u}) {
            for (const std::string startPrompt : {"", "X = ", "Введите X = "}) {
                std::size_t width = startWidth;
                std::string prompt = startPrompt;
                ScreenModel screen(width, height);
                TerminalLine t;
                t.width = width;
                t.height = height;
                t.rewraps = true;
                screen.Write(ShowOutput(t, "above\r\n" + prompt));
                for (int step = 0; step < 400; ++step) {
                    const Key keys[] = {{KeyName::Text, 'a'}, {KeyName::Text, 'b'}, {KeyName::Left},
                                        {KeyName::Right},     {KeyName::Home},      {KeyName::End},
                                        {KeyName::Backspace}, {KeyName::Delete},    {KeyName::WordLeft}};
                    const std::size_t pick = random() % 3 == 0 ? random() % std::size(keys) : random() % 2;
                    Key key = keys[pick];
                    if (t.line.text.size() > 4 * width * height)
                        key = {KeyName::Backspace};
                    std::string drawn;
                    if (random() % 40 == 0) {
                        // Output stands above the line, which starts again after it.
                        drawn = ShowOutput(t, "out\r\n");
                        prompt.clear();
                    } else if (random() % 40 == 0) {
                        // A line whose start is off the window starts again at its top.
                        if (t.windowed || t.lowest + 1 > height)
                            prompt.clear();
                        width = 5 + random() % 20;
                        screen.Rewrap(width);
                        drawn = Resize(t, width);
                    } else {
                        t.line = Press(std::move(t.line), key).line;
                        drawn = ShowLine(t);
                    }
                    screen.Write(drawn);
                    const std::vector<std::string> want = Wrapped(prompt + t.line.text, width);
                    const std::size_t place = Utf8ToCp866(prompt).cp866.size() + t.line.cursor;
                    const std::string where = "height " + std::to_string(height) + " width " +
                                              std::to_string(width) + " prompt " + prompt + " step " +
                                              std::to_string(step) + "\n" + Joined(screen.Rows());
                    ASSERT_EQ(screen.x, place % width) << where;
                    const long first = static_cast<long>(place / width) - static_cast<long>(screen.y);
                    const std::vector<std::string> rows = screen.Rows();
                    for (std::size_t i = 0; i < height; ++i) {
                        const long row = first + static_cast<long>(i);
                        if (row < 0)
                            continue;  // above the line's first row: the output before it
                        const std::string shown = static_cast<std::size_t>(row) < want.size() ? want[row] : "";
                        ASSERT_EQ(rows[i], shown) << "row " << i << " " << where;
                    }
                }
            }
        }
    }
}

}  // namespace

namespace {

TEST(TerminalLine, ALineEndLeavesTheCursorAtTheStartOfALineOfItsOwn)
{
    // After the line being typed, shown whole wherever its cursor stood.
    ScreenModel typed(20, 10);
    TerminalLine t = Typed(typed, "X = ", "abcdefghijklmnopqrstu");
    t.line = Press(std::move(t.line), {KeyName::Home}).line;
    typed.Write(ShowLine(t));
    typed.Write(LineEnd(t));
    EXPECT_EQ(typed.Rows()[1], "qrstu");
    EXPECT_EQ(typed.y, 2u);
    EXPECT_EQ(typed.x, 0u);
    EXPECT_EQ(LineEnd(t), "");

    // After output that stopped within its row; nothing after a whole row.
    TerminalLine output;
    EXPECT_EQ(ShowOutput(output, "Введите X = "), "Введите X = ");
    EXPECT_EQ(LineEnd(output), "\r\n");
    EXPECT_EQ(ShowOutput(output, "done\r\n"), "done\r\n");
    EXPECT_EQ(LineEnd(output), "");
}

TEST(TerminalLine, AfterAnotherUsedTheScreenItsLastRowAndTheLineAreDrawnAgain)
{
    ScreenModel screen(20, 10);
    TerminalLine t = Typed(screen, "Введите X = ", "12");
    t.line = Press(std::move(t.line), {KeyName::Left}).line;
    t.line = Press(std::move(t.line), {KeyName::Insert}).line;
    screen.Write(ShowLine(t));
    // A shell's lines about the stop and the continue, on a window made
    // narrower meanwhile, which a terminal that does not rewrap cuts.
    screen.Write("\r\n[1]+ Stopped\r\n$ fg\r\nrelay\r\n");
    ScreenModel narrow = Narrowed(screen, 10);
    const std::string again = DrawAgain(t, 10);
    narrow.Write(again);
    const std::vector<std::string> rows = narrow.Rows();
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 3, rows.begin() + 7),
              (std::vector<std::string>{"relay", "Введите X", "= 12", ""}));
    EXPECT_EQ(narrow.y, 5u);
    EXPECT_EQ(narrow.x, 3u);
    // The block cursor of overwriting again, as the terminal's own shape
    // was given back for the stop.
    EXPECT_NE(again.find("\x1b[2 q"), std::string::npos) << again;
}

}  // namespace
