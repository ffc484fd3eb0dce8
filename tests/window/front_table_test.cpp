// The table of line editing cases, which both fronts are held to, run
// through the C functions that the page calls, so that it runs the table
// the same way: the keys of every terminal's sequences, the line after the
// keys, the lines the program gets, what is drawn, and the output.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cp866.h"
#include "front_abi.h"
#include "json.h"

namespace {

// Plays the cases of a JSON table through the C functions of the front and compares what comes out
// with what the table expects. For a line editing case, Step feeds one entry at a time to a
// FrontRun, which drains the front after each and sorts the results into drawn text, program input
// and events. Time is a number moved on by TickUntil, so nothing really waits. Two further tests
// check key sequences by name, and the last one checks the program's output as shown and as
// logged.
const Json& Table()
{
    // Read once, at the first call; references into it stay good for the rest of the run.
    static const Json table = ReadJsonFile(LABS_CASES_DIR "/line_editing.json");
    return table;
}

// Makes control bytes readable in a failure message: byte 0x1b becomes \x1b, its high half giving
// the 1 and its low half the b. The cast to unsigned keeps the bytes of UTF-8 letters, negative
// where char is signed, from counting as control bytes.
std::string Quoted(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            out += "\\x" + std::string(1, "0123456789abcdef"[(c >> 4) & 15]) + "0123456789abcdef"[c & 15];
        else
            out += c;
    }
    return out;
}

// A view, not a copy: good only while the string lives unchanged.
const uint8_t* Data(const std::string& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

uint32_t Size(const std::string& bytes)
{
    return static_cast<uint32_t>(bytes.size());
}

// Copies what the last call left to be taken, by its size, so zero bytes are kept. Call it right
// after the function whose result is wanted.
std::string Taken(const FrontState* s)
{
    return std::string(reinterpret_cast<const char*>(front_taken_data(s)), front_taken_size(s));
}

// One state, and everything it gave, by kind.
struct FrontRun {
    // Owned: made in the constructor and destroyed with the run, which is why copying is deleted.
    FrontState* s;
    std::string drawn;
    std::string program;
    std::vector<std::string> events;
    // The run's own clock, handed to front_input; TickUntil alone moves it.
    double now = 0;

    FrontRun(uint32_t width, uint32_t flags) : s(front_create(width, flags)) {}
    ~FrontRun() { front_destroy(s); }
    FrontRun(const FrontRun&) = delete;
    FrontRun& operator=(const FrontRun&) = delete;

    // Takes until nothing is left. Order is kept within each kind, but not between kinds.
    void Drain()
    {
        for (int32_t kind; (kind = front_take(s)) != FRONT_NONE;) {
            if (kind == FRONT_SCREEN)
                drawn += Taken(s);
            else if (kind == FRONT_PROGRAM)
                program += Taken(s);
            else
                events.push_back(kind == FRONT_INTERRUPT ? "interrupt" : "end");
        }
    }

    // What a front's timer does: each tick that is due by `until`.
    void TickUntil(double until)
    {
        // A negative time means that no tick is due. The front is given the tick's own time rather
        // than `until`, and is asked again after each, since one tick may set the next.
        for (double due; (due = front_next_tick(s)) >= 0 && due <= until;) {
            front_tick(s, due);
            Drain();
        }
        now = until;
    }

    // The table is written in UTF-8 while front_output takes code page bytes, so output passes
    // through here first.
    std::string Encoded(const std::string& utf8)
    {
        front_encode(s, Data(utf8), Size(utf8));
        return Taken(s);
    }
};

// A key's name gives the first of its sequences; text that names no key is typed as it stands. The
// other sequences are covered by EverySequenceOfANamedKeyIsThatKey.
std::string BytesOf(const std::string& entry)
{
    const Json& named = Table()["keys"][entry];
    return named.kind == Json::Array ? named.items.at(0).text : entry;
}

void Step(FrontRun& run, const Json& entry)
{
    if (entry.kind == Json::String) {
        // A plain entry comes 1000 after the one before, so ticks due in between are run first and
        // it is not taken together with earlier input.
        run.TickUntil(run.now + 1000);
        const std::string bytes = BytesOf(entry.text);
        front_input(run.s, Data(bytes), Size(bytes), run.now);
    } else if (entry.Has("read")) {
        // Here the case sets the gap itself, and the bytes go in as written, without a look-up of
        // key names.
        run.TickUntil(run.now + static_cast<double>(entry["after"].number));
        const std::string& bytes = entry["read"].text;
        front_input(run.s, Data(bytes), Size(bytes), run.now);
    } else if (entry.Has("output")) {
        const std::string cp866 = run.Encoded(entry["output"].text);
        front_output(run.s, Data(cp866), Size(cp866), 1);
    } else if (entry.Has("show")) {
        // Already UTF-8, so it is not encoded as "output" is.
        const std::string& utf8 = entry["show"].text;
        front_show(run.s, Data(utf8), Size(utf8));
    } else if (entry.Has("resize")) {
        front_resize(run.s, static_cast<uint32_t>(entry["resize"].number));
    } else if (entry.Has("reading")) {
        front_reading(run.s);
    } else if (entry.Has("end")) {
        front_end_input(run.s);
    } else if (entry.Has("takeBack")) {
        run.TickUntil(run.now + static_cast<double>(entry["after"].number));
        front_take_back_escape(run.s);
    } else {
        ADD_FAILURE() << "an entry of no known kind";
    }
    // Emptied after each entry, whatever its kind, so results gather in the order of the entries.
    run.Drain();
}

// The program's lines, each ended by `lineEnd`, in UTF-8; what follows the
// last line end is no line yet.
std::vector<std::string> Lines(const std::string& cp866, const std::string& lineEnd)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    // With CR LF as the line end, "3\r\n\r\nN" gives "3" and an empty line; the N is left out.
    for (std::size_t at; (at = cp866.find(lineEnd, from)) != std::string::npos; from = at + lineEnd.size())
        lines.push_back(Cp866ToUtf8(cp866.substr(from, at - from)));
    return lines;
}

std::vector<std::string> Texts(const Json& list)
{
    std::vector<std::string> texts;
    for (const Json& item : list.items)
        texts.push_back(item.text);
    return texts;
}

uint32_t FlagsOf(const Json& c)
{
    const std::string front = c["front"].text;
    if (front == "console")
        return FRONT_HOLD_UNTIL_READ;
    if (front == "terminal")
        return FRONT_PROGRAM_TERMINAL;
    // An unknown name fails the test, but the case still runs, with no flags.
    EXPECT_TRUE(front.empty() || front == "line") << front;
    return 0;
}

TEST(FrontTable, EveryCase)
{
    const Json& cases = Table()["cases"];
    // A table that came out empty or cut short would otherwise pass with little or nothing
    // checked.
    ASSERT_GT(cases.items.size(), 60u);
    for (const Json& c : cases.items) {
        const std::string what = c["what"].text;
        const uint32_t flags = FlagsOf(c);
        FrontRun run(c.Has("width") ? static_cast<uint32_t>(c["width"].number) : 80, flags);
        // Has to come before the first key; a case that does not say "canonical": false keeps the
        // settings the front was created with.
        if (c.Has("canonical") && !c["canonical"].boolean)
            front_set_terminal(run.s, 3, 28, 4, 0);
        for (const Json& entry : c["keys"].items)
            Step(run, entry);
        // Lets ticks still due after the last entry give their results before anything is
        // compared.
        run.TickUntil(run.now + 1000);
        const std::string lineEnd = flags == FRONT_PROGRAM_TERMINAL ? "\n" : "\r\n";
        // Most expectations are checked only where the case states them. "sent" compares finished
        // lines, while "program" below compares all the bytes, an unfinished line included.
        if (c.Has("sent")) {
            EXPECT_EQ(Lines(run.program, lineEnd), Texts(c["sent"])) << what;
        }
        if (c.Has("program")) {
            EXPECT_EQ(Quoted(Cp866ToUtf8(run.program)), Quoted(c["program"].text)) << what;
        }
        if (c.Has("events")) {
            EXPECT_EQ(run.events, Texts(c["events"])) << what;
        }
        if (c.Has("cursor")) {
            // One call gives both: the cursor is returned and the line is left for Taken, which
            // must follow directly.
            const uint32_t cursor = front_line(run.s);
            EXPECT_EQ(Quoted(Taken(run.s)), Quoted(c["line"].text)) << what;
            EXPECT_EQ(static_cast<long long>(cursor), c["cursor"].number) << what;
        }
        // Checked for every case, whether or not it names the field.
        EXPECT_EQ(front_line_overwrite(run.s) == 1, c["overwrite"].boolean) << what;
        if (c.Has("drawn")) {
            EXPECT_EQ(Quoted(run.drawn), Quoted(c["drawn"].text)) << what;
        }
    }
}

// The names come back in one text, each ended by a line feed: "a\nb\n" gives a and b. A name
// without its line feed would be missed, and the count would then differ.
std::vector<std::string> NamesOf(const std::string& bytes)
{
    FrontRun run(80, 0);
    const uint32_t count = front_key_names(run.s, Data(bytes), Size(bytes));
    std::vector<std::string> names;
    const std::string all = Taken(run.s);
    for (std::size_t from = 0, at; (at = all.find('\n', from)) != std::string::npos; from = at + 1)
        names.push_back(all.substr(from, at - from));
    EXPECT_EQ(names.size(), count);
    return names;
}

TEST(FrontTable, EverySequenceOfANamedKeyIsThatKey)
{
    for (const auto& [name, sequences] : Table()["keys"].members) {
        for (const Json& s : sequences.items)
            EXPECT_EQ(NamesOf(s.text), std::vector<std::string>{name}) << name << " " << Quoted(s.text);
    }
}

TEST(FrontTable, TheSequencesOfOtherKeysAreDropped)
{
    // Dropped means that no name at all comes back, not an unknown one.
    for (const Json& s : Table()["dropped"].items)
        EXPECT_EQ(NamesOf(s.text), std::vector<std::string>{}) << Quoted(s.text);
}

TEST(FrontTable, OutputAsAConsoleWindowShowsIt)
{
    const Json& cases = Table()["output"];
    ASSERT_GT(cases.items.size(), 4u);
    for (const Json& c : cases.items) {
        FrontRun run(80, 0);
        // A copy, so the same bytes can be used again for the log below.
        const std::string cp866 = run.Encoded(c["output"].text);
        front_output(run.s, Data(cp866), Size(cp866),
                     c.Has("stream") ? static_cast<int32_t>(c["stream"].number) : 1);
        run.Drain();
        EXPECT_EQ(Quoted(run.drawn), Quoted(c["shown"].text)) << c["what"].text;
        if (c.Has("log")) {
            // The same bytes recoded for a log, with an expected text of their own beside the one
            // drawn on the screen.
            front_recode(run.s, Data(cp866), Size(cp866));
            EXPECT_EQ(Quoted(Taken(run.s)), Quoted(c["log"].text)) << c["what"].text;
        }
    }
}

}  // namespace
