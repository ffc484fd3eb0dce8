// The digits of a number, written into the caller's buffer: no heap and no
// library, so that a failure report written from a fault handler may use
// them as well as the text forms of numbers.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the digits of `value` in `base` (2 to 16; upper-case letters above
// 9) so that the last one lands just before `end`, at least `minDigits` of
// them with zeros in front, and returns where the first one is. The buffer
// before `end` must hold them all: 20 for any value in base 10, 16 in base
// 16. With char b[8], WriteDigitsBackward(b + 8, 205) writes "205" into
// b[5], b[6] and b[7] and returns b + 5; WriteDigitsBackward(b + 8, 0xA3F1,
// 16, 8) fills b with "0000A3F1" and returns b. The base and the room are
// the caller's to get right; debug builds check the base.
char* WriteDigitsBackward(char* end, std::uint64_t value, unsigned base = 10, int minDigits = 1);

// The decimal digits of `value` written forwards from `at`, which has room
// for 10; returns the end. Pairs of digits come from a table, so there is
// no divide but by the constant 100: WriteDecimal(b, 205) writes "205" into
// b[0], b[1] and b[2] and returns b + 3.
char* WriteDecimal(char* at, std::uint32_t value);

// The longest text of WriteIntegerText: "-2147483648".
constexpr std::size_t kIntegerTextMax = 11;

// The decimal digits of `value`, "-" in front when negative, written
// forwards from `at`, which has room for kIntegerTextMax; returns the end.
char* WriteIntegerText(char* at, std::int32_t value);
