// The console shows code page 866 while every text of the programs is held
// in Windows-1251; this unit turns the one into the other at the moment of
// writing. It keeps no state.
#pragma once

#include <string>

// Returns the code page 866 form of a Windows-1251 text of the same length.
// The basic Russian letters move (C0..EF by -64, F0..FF by -16); every other
// byte, Ё and ё included, stays as it is. The argument is a copy, so the
// caller's text is never touched. Not idempotent: recode a text exactly once.
std::string ToConsoleText(std::string text);
