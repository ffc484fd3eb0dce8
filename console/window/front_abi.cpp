// The C functions of front_abi.h over the C++ front: each takes the bytes
// as a view and leaves the pieces in the front's queue.
#include "front_abi.h"

#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "cp866.h"
#include "front.h"
#include "key_names.h"

// `taken` is the one buffer for handed-out bytes: front_take, front_recode, front_line,
// front_key_names and front_encode each overwrite what the one before left there.
struct FrontState {
    Front front;
    std::string taken;
};

namespace {

std::string_view Bytes(const uint8_t* bytes, uint32_t size)
{
    // With size 0 the pointer is not looked at, so it may be null. The view owns nothing and must
    // not outlive the call.
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace

uint8_t* front_alloc(uint32_t size)
{
    // malloc(0) may give null; asking for 1 byte keeps null as the sign of failure alone.
    return static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
}

void front_free(uint8_t* bytes)
{
    std::free(bytes);
}

FrontState* front_create(uint32_t width, uint32_t flags)
{
    FrontState* state = new (std::nothrow) FrontState;
    // MakeFront makes a width below 2 into 80, so 1 counts as 80 just as 0 does.
    if (state != nullptr)
        state->front = MakeFront(width, (flags & FRONT_HOLD_UNTIL_READ) != 0,
                                 (flags & FRONT_PROGRAM_TERMINAL) != 0);
    return state;
}

void front_destroy(FrontState* state)
{
    delete state;
}

// A negative character matches no byte, and a negative end_of_file also stops long lines being cut
// into pieces. The call replaces the -1 values that MakeFront sets for a front without a program
// terminal.
void front_set_terminal(FrontState* state, int32_t interrupt, int32_t quit, int32_t end_of_file, int32_t canonical)
{
    ProgramSetting& s = state->front.setting;
    s.interrupt = interrupt;
    s.quit = quit;
    s.endOfFile = end_of_file;
    s.canonical = canonical != 0;
}

void front_input(FrontState* state, const uint8_t* utf8, uint32_t size, double now_ms)
{
    TakeInput(state->front, Bytes(utf8, size), now_ms);
}

void front_tick(FrontState* state, double now_ms)
{
    TakeTime(state->front, now_ms);
}

double front_next_tick(const FrontState* state)
{
    return TimeDue(state->front);
}

void front_output(FrontState* state, const uint8_t* cp866, uint32_t size, int32_t stream)
{
    // Only stream 2 gets the colour; any other number is shown as standard output.
    TakeOutput(state->front, Bytes(cp866, size), stream);
}

void front_show(FrontState* state, const uint8_t* utf8, uint32_t size)
{
    // This text skips ToScreen, so its escape sequences act on the terminal and its LF gets no CR.
    TakeShown(state->front, Bytes(utf8, size));
}

void front_resize(FrontState* state, uint32_t width)
{
    TakeWidth(state->front, width);
}

void front_reading(FrontState* state)
{
    TakeRead(state->front);
}

void front_take_back_escape(FrontState* state)
{
    TakeBackEscape(state->front);
}

void front_end_input(FrontState* state)
{
    TakeEndOfInput(state->front);
}

int32_t front_take(FrontState* state)
{
    std::deque<Piece>& pieces = state->front.pieces;
    if (pieces.empty()) {
        // Cleared so that the bytes of the last piece are not read again as those of FRONT_NONE.
        state->taken.clear();
        return FRONT_NONE;
    }
    // The number is passed on as it is, so PieceKind and the FRONT_ constants must keep equal
    // values.
    const auto kind = static_cast<int32_t>(pieces.front().kind);
    // The bytes are moved out before the pop destroys the piece, which keeps them readable after
    // it has left the queue.
    state->taken = std::move(pieces.front().bytes);
    pieces.pop_front();
    return kind;
}

const uint8_t* front_taken_data(const FrontState* state)
{
    return reinterpret_cast<const uint8_t*>(state->taken.data());
}

uint32_t front_taken_size(const FrontState* state)
{
    return static_cast<uint32_t>(state->taken.size());
}

void front_recode(FrontState* state, const uint8_t* cp866, uint32_t size)
{
    state->taken = ShownText(Bytes(cp866, size));
}

uint32_t front_line(FrontState* state)
{
    const TerminalLine& typed = state->front.typed;
    const ShownLine shown = ShowLine(typed.line, 0, typed.width);
    state->taken = Cp866ToUtf8(shown.cells);
    // Counts cells, not bytes: after one Cyrillic letter the cursor is in cell 1, though the
    // letter fills 2 bytes of `taken`.
    return static_cast<uint32_t>(shown.cursor);
}

int32_t front_line_overwrite(const FrontState* state)
{
    return state->front.typed.line.overwrite ? 1 : 0;
}

uint32_t front_key_names(FrontState* state, const uint8_t* utf8, uint32_t size)
{
    // Reads with no use of the state's KeyReader, so a sequence half read by front_input is not
    // disturbed.
    const std::vector<Key> keys = KeysOfText(Bytes(utf8, size));
    state->taken.clear();
    for (const Key& key : keys)
        state->taken += NameOfKey(key) + "\n";
    return static_cast<uint32_t>(keys.size());
}

uint32_t front_encode(FrontState* state, const uint8_t* utf8, uint32_t size)
{
    // A character cut off at the end of the input is left out: the `unfinished` part is dropped,
    // where TakeInput would carry it to the next call.
    state->taken = Utf8ToCp866(Bytes(utf8, size)).cp866;
    return static_cast<uint32_t>(state->taken.size());
}
