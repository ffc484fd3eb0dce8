// Whole programs run inside the calling process over the hosted seam
// (os_hosted.h): how the native tests and the fuzz targets run a program's
// dialogue without starting a process for it. Each program's main and the
// form of the report it links are taken in under names of their own
// (cmake/in_process.cmake), so that all five live in one executable.
#pragma once

#include <string_view>

#include "failure.h"
#include "os_hosted.h"

struct InProcessProgram {
    const char* name;
    int (*main)();
    // The program's own form of RunError.
    void (*report)(Failure failure, int ioCode, const void* site);
};

// The program of that name, or null.
const InProcessProgram* FindInProcessProgram(std::string_view name);

// One whole run of `program` over `files`, from the layer's clean start to
// its end, normal or through the report; gives the exit code.
int RunInProcess(const InProcessProgram& program, HostedFiles& files);
