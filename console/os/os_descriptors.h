// What the POSIX and the WASI seams share: the three standard descriptors,
// read and written with the same loops, and the error numbers the reports
// give, which are Linux's on both.
#pragma once

#include "os.h"

int FileOf(StdHandle handle);

// The system's error number as the reports give it.
int ReportedErrorNumber(int error);
