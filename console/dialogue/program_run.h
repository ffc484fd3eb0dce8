// A program's run as the layer keeps it. A process runs its program once:
// the layer starts clean with the process, and the normal end comes after
// main, from the destructor of a static object. The hosted build runs many
// programs in one process, one after the other (in_process.h), and calls
// both for each run.
#pragma once

// Empties both buffers and clears the I/O result, the end of input, the
// floating-point flags and what the last number read met.
void StartProgramRun();

// The normal end: the pending output is written out; if it cannot be, the
// program has not ended well and says so through the report.
void EndProgramRun();
