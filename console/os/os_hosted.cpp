// The hosted seam. Every function of os.h is here, so that no member of
// console_os is linked beside it. The program's end unwinds back to
// OsRunHosted as an exception, so that the locals of every frame on the way
// are destroyed as they are at a return; nothing in the layer catches it.
#include "os.h"
#include "os_hosted.h"

#include <algorithm>
#include <cstring>

namespace {

struct ProgramEnd {
    int code;
};

HostedFiles* files = nullptr;
std::string moduleName;
std::size_t inputTaken = 0;

}  // namespace

int OsRunHosted(int (*body)(), const std::string& module, HostedFiles& run)
{
    files = &run;
    moduleName = module;
    inputTaken = 0;
    int code;
    try {
        code = body();
    } catch (const ProgramEnd& end) {
        code = end.code;
    }
    files = nullptr;
    return code;
}

void OsPrepare()
{
    // Nothing here writes to a pipe.
}

int OsRead(char* buffer, std::size_t size, std::size_t& got)
{
    got = std::min(size, files->input.size() - inputTaken);
    std::memcpy(buffer, files->input.data() + inputTaken, got);
    inputTaken += got;
    return 0;
}

int OsWrite(StdHandle handle, const char* bytes, std::size_t size)
{
    if (handle != StdHandle::Output) {
        files->err.append(bytes, size);
        return 0;
    }
    const std::size_t room = files->outputRoom - std::min(files->outputRoom, files->out.size());
    files->out.append(bytes, std::min(size, room));
    if (size <= room)
        return 0;
    files->outputRefused = true;
    return files->outputFailure;
}

bool OsIsCharDevice(StdHandle handle)
{
    return handle == StdHandle::Output && files->outputIsDevice;
}

void OsExit(int code)
{
    throw ProgramEnd{code};
}

std::string OsModuleName()
{
    return moduleName;
}

std::uintptr_t OsImageBase()
{
    // The reports' addresses are the sites' own, cut to 32 bits.
    return 0;
}

std::string OsAnsiToOem(const std::string& text)
{
    return text;
}

void OsCatchHardwareFaults(void (*)(HardwareFault fault, const void* site))
{
    // A fault in a run is the test's to catch: the sanitizers of the fuzz
    // build report it, and a test fails by it.
}
