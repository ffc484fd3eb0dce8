/*
 * Gathers output in one 128-byte buffer and serves input from another, reaching the outside
 * through a replaceable set of hooks. Output opens on first use and leaves when its buffer fills,
 * on a flush to a device, or through WritePending. PeekByte refills the input once it is used up,
 * and TakeByte steps past the byte shown. Both directions leave a failure's code in InOutRes.
 */
#include "stdfiles.h"

#include <cstring>

#include "os.h"

int InOutRes = 0;

namespace {

constexpr std::size_t kBufferSize = 128;
constexpr unsigned char kCtrlZ = 26;

constexpr StdFileHooks kStandardHandles = {
    OsRead, [](const char* bytes, std::size_t size) { return OsWrite(StdHandle::Output, bytes, size); }, nullptr};

StdFileHooks hooks = kStandardHandles;

char outBuffer[kBufferSize];
std::size_t outLength = 0;
bool outOpen = false;
bool outIsDevice = false;

char inBuffer[kBufferSize];
std::size_t inPosition = 0;
std::size_t inLength = 0;
bool inEnded = false;

void Prepare()
{
    static bool prepared = false;
    if (!prepared) {
        OsPrepare();
        prepared = true;
    }
}

void OpenOutput()
{
    if (outOpen)
        return;
    Prepare();
    outIsDevice = hooks.isDevice ? hooks.isDevice() : OsIsCharDevice(StdHandle::Output);
    outOpen = true;
}

int WriteOut()
{
    if (outLength == 0)
        return 0;
    int code = hooks.write(outBuffer, outLength);
    // Emptied even when the write failed: those bytes are not tried again, and the buffer has room
    // for more.
    outLength = 0;
    if (code != 0)
        InOutRes = code;
    return code;
}

bool Refill()
{
    if (inEnded)
        return false;
    Prepare();
    std::size_t got = 0;
    int code = hooks.read(inBuffer, kBufferSize, got);
    inPosition = 0;
    inLength = got;
    if (code != 0)
        InOutRes = code;
    // A failed read ends the input as an empty one does, dropping any bytes it delivered.
    if (code != 0 || got == 0) {
        inEnded = true;
        inLength = 0;
        return false;
    }
    return true;
}

// The long way of PutBytes: the output opened, the buffer filled up and
// written out, maybe more than once.
[[gnu::noinline]] void PutBytesAcross(const char* bytes, std::size_t size)
{
    OpenOutput();
    // With 100 bytes buffered and 200 coming, 28 fill the buffer, 128 fill it again and 44 stay.
    while (size > 0) {
        std::size_t take = kBufferSize - outLength;
        if (take > size)
            take = size;
        std::memcpy(outBuffer + outLength, bytes, take);
        outLength += take;
        bytes += take;
        size -= take;
        if (outLength == kBufferSize)
            WriteOut();
    }
}

}  // namespace

// An exact fit takes the long way, which writes the full buffer out, so none is left full here.
void PutBytes(const char* bytes, std::size_t size)
{
    // A short write that leaves room behind it, the common one.
    if (outOpen && size < kBufferSize - outLength) {
        std::memcpy(outBuffer + outLength, bytes, size);
        outLength += size;
        return;
    }
    PutBytesAcross(bytes, size);
}

char* OutputRoom(std::size_t size)
{
    OpenOutput();
    return size <= kBufferSize - outLength ? outBuffer + outLength : nullptr;
}

void TakeOutput(std::size_t used)
{
    outLength += used;
    if (outLength == kBufferSize)
        WriteOut();
}

void FlushToDevice()
{
    OpenOutput();
    if (outIsDevice)
        WriteOut();
}

int WritePending()
{
    return outOpen ? WriteOut() : 0;
}

int PeekByte()
{
    if (inPosition == inLength && !Refill())
        return -1;
    // Unsigned, so that byte 255 stays apart from the -1 of the end.
    unsigned char b = static_cast<unsigned char>(inBuffer[inPosition]);
    if (b == kCtrlZ) {
        inEnded = true;
        inPosition = inLength = 0;
        return -1;
    }
    return b;
}

void TakeByte()
{
    if (inPosition < inLength)
        ++inPosition;
}

bool EndOfInput()
{
    return inEnded;
}

void ResetStandardFiles(const StdFileHooks& replacement)
{
    hooks = replacement;
    InOutRes = 0;
    outLength = 0;
    // The next output then asks the new hooks whether they are a device.
    outOpen = false;
    inPosition = inLength = 0;
    inEnded = false;
}

void ResetStandardFiles()
{
    ResetStandardFiles(kStandardHandles);
}
