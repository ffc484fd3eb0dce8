// The two faults the probe makes in the processor's own instructions, one
// source for each processor: in assembly, so that no compiler or sanitizer
// stands between the program and the processor's fault.
#pragma once

// A store to an address no page holds.
void WriteNowhere();

// An integer division by zero; where the processor does not trap it, it
// gives 0 and the probe ends normally.
void DivideByZero();
