// A stand-in of console/window's ABI over the relay's line code, while the
// core's bodies are stubs. Deleted once they are in.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include "cp866.h"
#include "front_abi.h"
#include "line_keys.h"
#include "terminal_line.h"

// State behind one front. Keys collect in queued, Edit turns them into screen and program pieces
// while a read is open, and front_take hands the pieces out in the order they were added.
struct FrontState {
    std::string queued;  // code page 866 keys not yet edited
    // Tail of a UTF-8 character cut off by the end of one front_input call, put before the next
    // call's bytes.
    std::string carried;
    // Set by front_reading and cleared by Enter, so one read takes one line.
    bool reading = false;
    TerminalLine typed;
    std::deque<std::pair<int, std::string>> pieces;
    // Backs the pointer from front_taken_data; the next front_take or front_recode overwrites it,
    // so copy the bytes before then.
    std::string taken;
};

namespace {
void Screen(FrontState* s, std::string text)
{
    // Empty text adds no piece, so callers can pass on whatever the line code returns.
    if (!text.empty())
        s->pieces.emplace_back(FRONT_SCREEN, std::move(text));
}

// Works through queued one line at a time. With "a\rb" waiting, a read consumes "a\r" and stops;
// "b" stays queued until front_reading is called again.
void Edit(FrontState* s)
{
    while (s->reading && !s->queued.empty()) {
        std::size_t end = s->queued.find_first_of("\r\n");
        std::size_t used = end == std::string::npos ? s->queued.size() : end + 1;
        // CR LF counts as one Enter: in "ab\r\ncd" end is 2 and used goes from 3 to 4, leaving
        // "cd".
        if (end != std::string::npos && s->queued[end] == '\r' && used < s->queued.size() && s->queued[used] == '\n')
            ++used;
        std::string screen;
        for (const Key& key : SplitKeys(s->queued.substr(0, used))) {
            if (key.name == KeyName::Enter) {
                // Must come before Press, which moves the typed line away.
                screen += EndLine(s->typed, "\r\n");
                Pressed pressed = Press(std::move(s->typed.line), key);
                s->typed.line = std::move(pressed.line);
                Screen(s, std::move(screen));
                // The string was just moved from, so it is cleared before being appended to again.
                screen.clear();
                s->pieces.emplace_back(FRONT_PROGRAM, pressed.sent + "\r\n");
                s->reading = false;
            } else {
                s->typed.line = Press(std::move(s->typed.line), key).line;
            }
        }
        s->queued.erase(0, used);
        if (s->reading)
            screen += ShowLine(s->typed);
        Screen(s, std::move(screen));
    }
}

std::string Shown(const uint8_t* cp866, uint32_t size)
{
    std::string text;
    for (uint32_t i = 0; i < size; ++i) {
        unsigned char b = cp866[i];
        // Indexed by the byte itself; the leading blank fills index 0, so byte 1 gives ☺.
        static const char32_t pictures[] = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
        // Bell, backspace, tab, LF and CR get no picture and stay control characters.
        char32_t c = b == 0x7f ? U'⌂' : (b < 0x20 && b != 7 && b != 8 && b != 9 && b != 10 && b != 13) ? pictures[b] : 0;
        if (c != 0) {
            char u[4] = {static_cast<char>(0xe0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3f)),
                         static_cast<char>(0x80 | (c & 0x3f)), 0};
            text += u;
        } else
            text += Cp866ToUtf8(std::string(1, static_cast<char>(b)));
    }
    return text;
}
}  // namespace

// malloc(0) may return null, so an empty request still asks for one byte.
uint8_t* front_alloc(uint32_t size) { return static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size)); }
void front_free(uint8_t* bytes) { std::free(bytes); }
FrontState* front_create(uint32_t width, uint32_t)
{
    auto* s = new FrontState;
    s->typed.width = width == 0 ? 80 : width;
    return s;
}
void front_destroy(FrontState* state) { delete state; }
void front_set_terminal(FrontState*, int32_t, int32_t, int32_t, int32_t) {}
void front_input(FrontState* s, const uint8_t* utf8, uint32_t size, double)
{
    Utf8Recoded r = Utf8ToCp866(s->carried + std::string(reinterpret_cast<const char*>(utf8), size));
    s->carried = r.unfinished;
    // Ctrl-C skips editing: this call's keys and those already queued are dropped.
    if (r.cp866.find('\x03') != std::string::npos) {
        Screen(s, EndLine(s->typed, "^C"));
        s->pieces.emplace_back(FRONT_INTERRUPT, "\x03");
        s->queued.clear();
        return;
    }
    s->queued += r.cp866;
    Edit(s);
}
void front_tick(FrontState*, double) {}
double front_next_tick(const FrontState*) { return -1; }
void front_output(FrontState* s, const uint8_t* cp866, uint32_t size, int32_t stream)
{
    std::string text;
    for (char c : Shown(cp866, size)) {
        // A bare LF gains a CR so the next line starts at the left edge; an existing CR LF is left
        // alone.
        if (c == '\n' && (text.empty() || text.back() != '\r'))
            text += '\r';
        text += c;
    }
    std::string out = ShowOutput(s->typed, stream == 2 ? "\x1b[91m" + text + "\x1b[0m" : text);
    Screen(s, out);
}
void front_show(FrontState* s, const uint8_t* utf8, uint32_t size)
{
    Screen(s, ShowOutput(s->typed, std::string(reinterpret_cast<const char*>(utf8), size)));
}
void front_resize(FrontState* s, uint32_t width) { Screen(s, Resize(s->typed, width)); }
void front_reading(FrontState* s)
{
    // Set before Edit, whose loop does nothing without it; keys typed ahead are then used at once.
    s->reading = true;
    Edit(s);
    Screen(s, ShowLine(s->typed));
}
void front_end_input(FrontState*) {}
int32_t front_take(FrontState* s)
{
    if (s->pieces.empty())
        return FRONT_NONE;
    int kind = s->pieces.front().first;
    s->taken = std::move(s->pieces.front().second);
    s->pieces.pop_front();
    return kind;
}
const uint8_t* front_taken_data(const FrontState* s) { return reinterpret_cast<const uint8_t*>(s->taken.data()); }
uint32_t front_taken_size(const FrontState* s) { return static_cast<uint32_t>(s->taken.size()); }
void front_recode(FrontState* s, const uint8_t* cp866, uint32_t size) { s->taken = Shown(cp866, size); }
