#include "front.h"

#include <utility>

#include "cp866.h"

namespace {

// Standard error is shown in bright red, as the page has always shown it.
constexpr std::string_view kErrorColour = "\x1b[91m";
constexpr std::string_view kPlainColour = "\x1b[0m";

void Put(Front& front, PieceKind kind, std::string_view bytes)
{
    if (bytes.empty() && (kind == PieceKind::Screen || kind == PieceKind::Program))
        return;
    // Pieces of one kind in a row are one piece: a front writes them once.
    if (!front.pieces.empty() && front.pieces.back().kind == kind &&
        (kind == PieceKind::Screen || kind == PieceKind::Program)) {
        front.pieces.back().bytes += bytes;
        return;
    }
    front.pieces.push_back({kind, std::string(bytes)});
}

bool Is(char byte, int special)
{
    return special >= 0 && static_cast<unsigned char>(byte) == special;
}

// A terminal's line discipline keeps 4095 bytes of the line being read and
// drops what comes after them. A longer line reaches the program's terminal
// in pieces of at most this many bytes, each but the last followed by the
// end-of-file character, which in a started line hands the program what the
// terminal holds without ending its input; the program's reads, which go on
// to the line end, join the pieces again.
constexpr std::size_t kLinePiece = 4000;

bool EndsTerminalLine(const Front& front, char byte)
{
    const ProgramSetting& s = front.setting;
    return byte == '\n' || byte == '\r' || Is(byte, s.endOfFile) || Is(byte, s.interrupt) || Is(byte, s.quit);
}

// The bytes for the program's terminal, a long line cut into pieces.
std::string InPieces(Front& front, std::string_view cp866)
{
    std::string out;
    out.reserve(cp866.size() + cp866.size() / kLinePiece);
    for (char byte : cp866) {
        if (EndsTerminalLine(front, byte)) {
            front.lineBytes = 0;
        } else {
            if (front.lineBytes == kLinePiece) {
                out += static_cast<char>(front.setting.endOfFile);
                front.lineBytes = 0;
            }
            ++front.lineBytes;
        }
        out += byte;
    }
    return out;
}

void Send(Front& front, std::string_view cp866)
{
    if (cp866.empty())
        return;
    if (front.programTerminal && front.setting.canonical && front.setting.endOfFile >= 0)
        Put(front, PieceKind::Program, InPieces(front, cp866));
    else
        Put(front, PieceKind::Program, cp866);
    const char last = cp866.back();
    front.atLineStart = last == '\n' || last == '\r' ||
                        (front.programTerminal && Is(last, front.setting.endOfFile));
}

// Ctrl-C (and the quit key) takes the line off with "^C" shown after it,
// as a console window does, and interrupts the program: through the
// program's terminal when it has one. The end-of-file key at the start of
// a line ends the input, as on a Linux terminal. The others do nothing.
// True for an interrupt.
bool ControlKey(Front& front, char byte)
{
    const ProgramSetting& s = front.setting;
    if (Is(byte, s.interrupt) || Is(byte, s.quit)) {
        const char echo[] = {'^', static_cast<char>(byte ^ 0x40), '\0'};
        Put(front, PieceKind::Screen, EndLine(front.typed, echo));
        front.typed.line = NextLine(std::move(front.typed.line.history));
        if (front.programTerminal)
            Send(front, std::string_view(&byte, 1));
        Put(front, PieceKind::Interrupt, std::string_view(&byte, 1));
        return true;
    }
    if (Is(byte, s.endOfFile) && front.typed.line.text.empty()) {
        if (front.programTerminal)
            Send(front, std::string_view(&byte, 1));
        Put(front, PieceKind::EndOfInput, {});
    }
    return false;
}

bool Interrupts(const Front& front, const Key& key)
{
    return key.name == KeyName::Control &&
           (Is(key.byte, front.setting.interrupt) || Is(key.byte, front.setting.quit));
}

struct Edited {
    std::size_t taken = 0;  // the keys taken
    bool ended = false;     // an Enter or an interrupt ended the line
};

// The line the keys make, up to the end of `keys` or, when `oneLine`, the
// Enter (or interrupt) that ends a line. A run of typed characters goes in
// at once, so that a paste takes time linear in the line's length.
template <typename Keys>
Edited Edit(Front& front, const Keys& keys, bool oneLine)
{
    Edited edited;
    std::string run;
    std::size_t& i = edited.taken;
    while (i < keys.size() && !(oneLine && edited.ended)) {
        const Key& key = keys[i];
        front.escapeLast = key.name == KeyName::Escape;
        if (front.escapeLast)
            front.beforeEscape = front.typed.line;
        if (key.name == KeyName::Text) {
            run.clear();
            while (i < keys.size() && keys[i].name == KeyName::Text)
                run += keys[i++].byte;
            front.typed.line = TypeText(std::move(front.typed.line), run);
            continue;
        }
        ++i;
        if (key.name == KeyName::Control) {
            edited.ended = ControlKey(front, key.byte);
        } else if (key.name == KeyName::Enter) {
            front.typed.line.awaiting = KeyName::Text;  // F2 or F4 given up
            Put(front, PieceKind::Screen, EndLine(front.typed, "\r\n"));
            Pressed pressed = Press(std::move(front.typed.line), key);
            front.typed.line = std::move(pressed.line);
            Send(front, pressed.sent + (front.programTerminal ? "\n" : "\r\n"));
            edited.ended = true;
        } else {
            front.typed.line = Press(std::move(front.typed.line), key).line;
        }
    }
    Put(front, PieceKind::Screen, ShowLine(front.typed));
    return edited;
}

// With holdUntilRead: the held keys up to one line, while the program reads.
void EditHeld(Front& front)
{
    if (!front.reading || front.held.empty())
        return;
    const Edited edited = Edit(front, front.held, true);
    front.held.erase(front.held.begin(), front.held.begin() + static_cast<std::ptrdiff_t>(edited.taken));
    if (edited.ended)
        front.reading = false;
}

void TakeKeys(Front& front, const std::vector<Key>& keys)
{
    if (!front.holdUntilRead) {
        Edit(front, keys, false);
        return;
    }
    for (const Key& key : keys) {
        // The interrupt acts at once, whatever is typed ahead of it; what
        // came before it in a read the program waits in is edited first.
        if (Interrupts(front, key)) {
            EditHeld(front);
            front.escapeLast = false;
            ControlKey(front, key.byte);
            front.held.clear();
            front.reading = false;
        } else {
            front.held.push_back(key);
        }
    }
    EditHeld(front);
}

bool EditsKeys(const Front& front)
{
    return front.editing && front.setting.canonical;
}

}  // namespace

Front MakeFront(std::size_t width, bool holdUntilRead, bool programTerminal)
{
    Front front;
    front.holdUntilRead = holdUntilRead;
    front.programTerminal = programTerminal;
    front.typed.width = width < 2 ? 80 : width;
    if (!programTerminal) {
        // A console window's line input knows Ctrl-C alone.
        front.setting.quit = -1;
        front.setting.endOfFile = -1;
    }
    return front;
}

void TakeInput(Front& front, std::string_view utf8, double nowMs)
{
    Utf8Recoded recoded = Utf8ToCp866(front.carried.empty() ? utf8 : front.carried + std::string(utf8));
    front.carried = std::move(recoded.unfinished);
    if (!EditsKeys(front)) {
        // Key by key: the bytes go as they come, an unfinished sequence
        // held from an edited line with them.
        Send(front, front.reader.held + recoded.cp866);
        front.reader = {};
        front.escapeLast = false;
        return;
    }
    KeysRead read = ReadKeys(std::move(front.reader), recoded.cp866, nowMs);
    front.reader = std::move(read.reader);
    TakeKeys(front, read.keys);
}

void TakeTime(Front& front, double nowMs)
{
    KeysRead read = WaitedKeys(std::move(front.reader), nowMs);
    front.reader = std::move(read.reader);
    if (!read.keys.empty())
        TakeKeys(front, read.keys);
}

double TimeDue(const Front& front)
{
    return WaitEnds(front.reader);
}

void TakeOutput(Front& front, std::string_view cp866, int stream)
{
    ScreenText screen = ToScreen(cp866, front.afterCr);
    front.afterCr = screen.afterCr;
    if (stream == 2)
        screen.utf8 = std::string(kErrorColour) + screen.utf8 + std::string(kPlainColour);
    Put(front, PieceKind::Screen, ShowOutput(front.typed, screen.utf8));
}

void TakeShown(Front& front, std::string_view utf8)
{
    Put(front, PieceKind::Screen, ShowOutput(front.typed, utf8));
}

void TakeWidth(Front& front, std::size_t width)
{
    if (width >= 2)
        Put(front, PieceKind::Screen, Resize(front.typed, width));
}

void TakeRead(Front& front)
{
    if (!front.holdUntilRead)
        return;
    front.reading = true;
    EditHeld(front);
}

void TakeBackEscape(Front& front)
{
    if (front.reader.held == "\x1b") {
        front.reader.held.clear();
        return;
    }
    if (!front.held.empty()) {
        if (front.held.back().name == KeyName::Escape)
            front.held.pop_back();
        return;
    }
    if (!front.escapeLast)
        return;
    front.escapeLast = false;
    front.typed.line = std::move(front.beforeEscape);
    front.typed.line.changedFrom = 0;
    Put(front, PieceKind::Screen, ShowLine(front.typed));
}

void TakeEndOfInput(Front& front)
{
    // A sequence cut off by the end is given up; the held keys are edited.
    TakeTime(front, TimeDue(front));
    if (front.holdUntilRead) {
        front.reading = true;
        while (!front.held.empty()) {
            front.reading = true;
            EditHeld(front);
        }
    }
    // What was typed of the last line goes as it stands, a character cut
    // off by the end as "?".
    std::string last = std::move(front.typed.line.text);
    if (!front.carried.empty())
        last += '?';
    front.typed.line = NextLine(std::move(front.typed.line.history));
    front.escapeLast = false;
    front.carried.clear();
    Send(front, last);
    // The first end character only ends a started line; at a line start the
    // program's read gives 0 bytes.
    if (front.programTerminal && front.setting.endOfFile >= 0)
        Send(front, std::string(front.atLineStart ? 1 : 2, static_cast<char>(front.setting.endOfFile)));
    Put(front, PieceKind::EndOfInput, {});
}

void TakeLeave(Front& front)
{
    Put(front, PieceKind::Screen, RestoreCursor(front.typed));
    front.typed.overwriteShown = false;
}

void TakeLineEnd(Front& front)
{
    Put(front, PieceKind::Screen, LineEnd(front.typed));
}

void TakeBack(Front& front, std::size_t width)
{
    Put(front, PieceKind::Screen, DrawAgain(front.typed, width));
}
