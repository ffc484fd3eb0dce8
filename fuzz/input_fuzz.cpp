// The dialogue operations over the buffered standard files, fed random bytes
// in random pieces and driven by a random sequence of reads and writes, next
// to a plain model of the same input and output streams: every value read,
// the I/O result, the end of input and the bytes written must agree.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "dialogue.h"
#include "extended.h"
#include "extended_fields.h"
#include "failure.h"
#include "numtext.h"
#include "stdfiles.h"
#include "tokens.h"

namespace {

constexpr std::size_t kBuffer = 128;
constexpr int kReadError = 21;
constexpr int kWriteError = 28;

// A report would end the process; here it ends the run.
struct Ended {
    Failure failure;
};

// What the system gives and takes under the two buffers.
struct System {
    std::string_view input;
    std::size_t position = 0;
    unsigned chunk = kBuffer;
    bool alternate = false;  // every other read gives a single byte
    bool readFails = false;  // the read at the end fails instead of giving nothing
    int reads = 0;
    int readsAtEnd = 0;

    bool device = false;
    int writes = 0;
    int failingWrite = -1;  // this write and all later ones fail
    std::string written;
} sys;

int SystemRead(char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    ++sys.reads;
    if (sys.position == sys.input.size()) {
        ++sys.readsAtEnd;
        return sys.readFails ? kReadError : 0;
    }
    std::size_t n = sys.alternate && sys.reads % 2 == 0 ? 1 : sys.chunk;
    n = std::min({n, size, sys.input.size() - sys.position});
    std::memcpy(buffer, sys.input.data() + sys.position, n);
    sys.position += n;
    got = n;
    return 0;
}

int SystemWrite(const char* bytes, std::size_t size)
{
    if (size == 0 || size > kBuffer)
        std::abort();
    if (sys.failingWrite >= 0 && sys.writes++ >= sys.failingWrite)
        return kWriteError;
    sys.written.append(bytes, size);
    return 0;
}

bool SystemIsDevice()
{
    return sys.device;
}

int Discard(const char*, std::size_t)
{
    return 0;
}

// The streams as the dialogue describes them, byte by byte.
struct Model {
    std::string_view input;  // up to the first Ctrl-Z
    bool ctrlZ = false;
    std::size_t position = 0;
    bool ended = false;
    bool readFails = false;
    int io = 0;

    bool device = false;
    int writes = 0;
    int failingWrite = -1;
    std::string pending;
    std::string written;

    int Peek()
    {
        if (position == input.size()) {
            if (!ended && readFails && !ctrlZ)
                io = kReadError;
            ended = true;
            return -1;
        }
        return static_cast<unsigned char>(input[position]);
    }
    void Take() { ++position; }

    std::string Token(std::size_t limit)
    {
        while (Peek() >= 0 && Peek() <= ' ')
            Take();
        std::string token;
        while (token.size() < limit && Peek() > ' ') {
            token += static_cast<char>(Peek());
            Take();
        }
        return token;
    }
    std::string Answer()
    {
        std::string answer;
        for (;;) {
            int c = Peek();
            if (c < 0 || c == '\n')
                return answer;
            Take();
            if (c == '\r' && Peek() == '\n')
                return answer;
            if (c != '\r')
                answer += static_cast<char>(c);
        }
    }
    void SkipLine()
    {
        for (int c = Peek(); c >= 0; c = Peek()) {
            Take();
            if (c == '\n')
                return;
        }
    }

    void WriteOut()
    {
        if (pending.empty())
            return;
        if (failingWrite >= 0 && writes++ >= failingWrite)
            io = kWriteError;
        else
            written += pending;
        pending.clear();
    }
    void Put(const std::string& bytes)
    {
        for (char c : bytes) {
            pending += c;
            if (pending.size() == kBuffer)
                WriteOut();
        }
    }
    void Flush()
    {
        if (device)
            WriteOut();
    }
} model;

[[noreturn]] void Fail(const char* what, int op)
{
    std::fprintf(stderr, "%s at operation %d; input byte %zu of %zu, model at %zu\n", what, op, sys.position,
                 sys.input.size(), model.position);
    std::abort();
}

void Agree(int op)
{
    if (InOutRes != model.io)
        Fail("the I/O result differs", op);
    if (EndOfInput() != model.ended)
        Fail("the end of input differs", op);
    if (sys.readsAtEnd > 1)
        Fail("the system was read again after the end of input", op);
    // Reading is lazy: never a buffer beyond the byte the model stands at.
    if (sys.position > model.position + kBuffer)
        Fail("read ahead of the input's use", op);
}

// One operation; false when the program would have ended there.
bool Step(unsigned code, int op, Extended& real, std::int32_t& integer, std::string& answer)
{
    switch (code) {
    case 0:
    case 1: {
        const std::string token = model.Token(kRealTokenMax);
        const RealToken want = token.empty() ? RealToken{true, Extended(0)} : ConvertReal(token);
        if (!want.valid)
            model.io = 106;
        const bool overflows = want.valid && IsInfinite(want.value);
        try {
            real = ReadReal();
        } catch (const Ended& e) {
            if (!overflows || e.failure != Failure::Overflow)
                Fail("ReadReal ended the program", op);
            return false;
        }
        if (overflows)
            Fail("ReadReal let a value beyond the extended range through", op);
        if (!SameBits(real, want.valid ? want.value : Extended(0)))
            Fail("ReadReal gave another value", op);
        break;
    }
    case 2:
    case 3: {
        const std::string token = model.Token(kIntegerTokenMax);
        const IntegerToken want = token.empty() ? IntegerToken{true, 0} : ConvertInteger(token);
        if (!want.valid)
            model.io = 106;
        integer = ReadInteger();
        if (integer != (want.valid ? want.value : 0))
            Fail("ReadInteger gave another value", op);
        break;
    }
    case 4:
    case 5: {
        const std::string want = model.Answer();
        answer = ReadAnswer();
        if (answer != want)
            Fail("ReadAnswer gave another text", op);
        break;
    }
    case 6:
    case 7:
        model.SkipLine();
        SkipLine();
        break;
    case 8:
        model.Put(answer);
        WriteText(answer);
        break;
    case 9: {
        const int w = static_cast<int>(op * 7 % 40);
        const int d = static_cast<int>(op * 13 % 30);
        model.Put(RealText(real, w, d));
        WriteReal(real, w, d);
        break;
    }
    case 10:
        model.Put(IntegerText(integer));
        WriteInteger(integer);
        break;
    case 11:
        model.Put(std::string(1, static_cast<char>(integer)));
        WriteChar(static_cast<char>(integer));
        break;
    case 12:
    case 13:
        model.Put("\r\n");
        model.Flush();
        WriteNewLine();
        break;
    case 14:
        model.Flush();
        FlushOutput();
        break;
    default:
        // What CheckIO would have ended the program for is done with.
        model.io = InOutRes = 0;
        break;
    }
    Agree(op);
    return true;
}

}  // namespace

[[noreturn]] void RunError(Failure failure, int, const void*)
{
    throw Ended{failure};
}

// Bytes: the piece size of the reads, flags (a failing read at the end, a
// device, failing writes), the first failing write, 8 bytes of operations
// (4 bits each, repeated), then the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 11;
    if (size < kHeader)
        return 0;
    sys = System();
    sys.input = std::string_view(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);
    sys.chunk = 1 + data[0] % kBuffer;
    sys.alternate = (data[0] & 0x80) != 0;
    sys.readFails = (data[1] & 1) != 0;
    sys.device = (data[1] & 2) != 0;
    sys.failingWrite = (data[1] & 4) != 0 ? data[2] % 16 : -1;

    model = Model();
    const std::size_t ctrlZ = sys.input.find('\x1A');
    model.ctrlZ = ctrlZ != std::string_view::npos;
    model.input = sys.input.substr(0, ctrlZ);
    model.readFails = sys.readFails;
    model.device = sys.device;
    model.failingWrite = sys.failingWrite;

    ResetStandardFiles({SystemRead, SystemWrite, SystemIsDevice});
    Extended real = 0;
    std::int32_t integer = 0;
    std::string answer;
    // Each operation reads at most a line; a few more after the end show
    // that it stays the end.
    const int limit = static_cast<int>(2 * sys.input.size()) + 64;
    int afterEnd = 0;
    for (int op = 0; op < limit && afterEnd < 16; ++op) {
        const unsigned code = data[3 + op % 16 / 2] >> (op % 2 * 4) & 0xF;
        if (!Step(code, op, real, integer, answer))
            break;
        if (model.ended)
            ++afterEnd;
    }
    model.WriteOut();
    WritePending();
    if (sys.written != model.written)
        Fail("the bytes written differ", -1);
    // Nothing of this run may be left to write out at the process's end.
    ResetStandardFiles({SystemRead, Discard, SystemIsDevice});
    return 0;
}
