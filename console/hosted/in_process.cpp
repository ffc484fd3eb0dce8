#include "in_process.h"

#include "program_run.h"

namespace {

const InProcessProgram* running = nullptr;

// main, then the normal end that a process makes after it.
int WholeRun()
{
    const int code = running->main();
    EndProgramRun();
    return code;
}

}  // namespace

// The layer's failures in a run end through the running program's form of
// the report, which ends the run.
[[noreturn]] void RunError(Failure failure, int ioCode, const void* site)
{
    running->report(failure, ioCode, site);
    __builtin_unreachable();
}

int RunInProcess(const InProcessProgram& program, HostedFiles& files)
{
    running = &program;
    StartProgramRun();
    return OsRunHosted(WholeRun, program.name, files);
}
