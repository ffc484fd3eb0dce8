#include "os.h"
#include "os_descriptors.h"

#include <cerrno>
#include <csignal>
#include <climits>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

extern "C" char __executable_start[];

void OsPrepare()
{
    // A write to a closed pipe then fails with EPIPE, and one past the
    // file-size limit with EFBIG, and each is reported like any other
    // failed write.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

int ReportedErrorNumber(int error)
{
    return error;
}

bool OsIsCharDevice(StdHandle handle)
{
    struct stat st;
    return fstat(FileOf(handle), &st) == 0 && S_ISCHR(st.st_mode);
}

std::string OsModuleName()
{
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0)
        return "unknown";
    std::string full(path, static_cast<std::size_t>(n));
    std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

std::uintptr_t OsImageBase()
{
    return reinterpret_cast<std::uintptr_t>(__executable_start);
}

std::string OsAnsiToOem(const std::string& text)
{
    // Linux has no ANSI and OEM code pages; the report's text is ASCII.
    return text;
}

namespace {

void (*faultHandler)(HardwareFault, const void*);

// The handler's own stack: after a stack overflow the program's is spent.
alignas(64) char faultStack[64 * 1024];

// How near the interrupted stack pointer a faulting address must lie to
// count as running off the stack's end: a frame is seldom larger.
constexpr std::uintptr_t kStackReach = 1 << 20;

bool NearStack(const void* address, std::uintptr_t stackPointer)
{
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
    return at + kStackReach >= stackPointer && at <= stackPointer + kStackReach;
}

// The interrupted program counter and stack pointer, from the registers the
// kernel saved for the handler.
#if defined(__x86_64__)
std::uintptr_t ProgramCounter(const mcontext_t& registers)
{
    return static_cast<std::uintptr_t>(registers.gregs[REG_RIP]);
}
std::uintptr_t StackPointer(const mcontext_t& registers)
{
    return static_cast<std::uintptr_t>(registers.gregs[REG_RSP]);
}
#elif defined(__aarch64__)
std::uintptr_t ProgramCounter(const mcontext_t& registers)
{
    return static_cast<std::uintptr_t>(registers.pc);
}
std::uintptr_t StackPointer(const mcontext_t& registers)
{
    return static_cast<std::uintptr_t>(registers.sp);
}
#else
#error "the fault handler knows the registers of x86-64 and aarch64 only"
#endif

// aarch64 has no trap for an integer division by zero (the quotient is 0),
// so IntegerDivide comes from x86-64 alone.
HardwareFault KindOf(int signal, const siginfo_t* info, const ucontext_t* context)
{
    switch (signal) {
    case SIGFPE:
        if (info->si_code == FPE_INTDIV)
            return HardwareFault::IntegerDivide;
        return info->si_code == FPE_INTOVF ? HardwareFault::IntegerOverflow : HardwareFault::Other;
    case SIGILL:
        return info->si_code == ILL_PRVOPC ? HardwareFault::PrivilegedInstruction : HardwareFault::Other;
    case SIGSEGV:
    case SIGBUS:
        if (NearStack(info->si_addr, StackPointer(context->uc_mcontext)))
            return HardwareFault::StackOverflow;
        return HardwareFault::AccessViolation;
    }
    return HardwareFault::Other;
}

void OnSignal(int signal, siginfo_t* info, void* raw)
{
    const ucontext_t* context = static_cast<const ucontext_t*>(raw);
    const void* site = reinterpret_cast<const void*>(ProgramCounter(context->uc_mcontext));
    faultHandler(KindOf(signal, info, context), site);
}

}  // namespace

void OsCatchHardwareFaults(void (*onFault)(HardwareFault fault, const void* site))
{
    faultHandler = onFault;
    stack_t alternate{};
    alternate.ss_sp = faultStack;
    alternate.ss_size = sizeof faultStack;
    sigaltstack(&alternate, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    // A fault inside the report itself ends the process by the signal
    // rather than looping.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGFPE, SIGILL, SIGSEGV, SIGBUS})
        sigaction(signal, &action, nullptr);
}
