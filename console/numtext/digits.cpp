/*
 * Turns integers into characters in the caller's buffer, with no terminator: the returned pointer
 * tells where the text starts or ends. The backward writer divides by a base known only at run
 * time, while the decimal path copies two digits at a time from a table built at compile time.
 * Signed values take that path as a sign and an unsigned magnitude.
 */
#include "digits.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>

namespace {

// "00", "01", ..., "99" one after the other.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

int DecimalLength(std::uint32_t value)
{
    int length = 1;
    // The bound has 64 bits because for values from 10^9 up it reaches 10^10, which 32 bits cannot
    // hold.
    for (std::uint64_t bound = 10; value >= bound; bound *= 10)
        ++length;
    return length;
}

// Four digits or more, pair by pair from the right.
[[gnu::noinline]] char* WriteLongDecimal(char* at, std::uint32_t value)
{
    // The length comes first, so that the pairs laid down from the right end begin exactly at
    // `at`: 12345 gives 45, then 23, then the single 1.
    char* const end = at + DecimalLength(value);
    char* digit = end;
    while (value >= 100) {
        digit -= 2;
        std::memcpy(digit, &kDigitPairs[2 * (value % 100)], 2);
        value /= 100;
    }
    if (value >= 10) {
        std::memcpy(digit - 2, &kDigitPairs[2 * value], 2);
    } else {
        digit[-1] = static_cast<char>('0' + value);
    }
    return end;
}

}  // namespace

char* WriteDigitsBackward(char* end, std::uint64_t value, unsigned base, int minDigits)
{
    // A base of 0 would divide by zero and one of 1 never end.
    assert(base >= 2 && base <= 16 && end != nullptr);
    char* at = end;
    int written = 0;
    // Zero itself has one digit.
    do {
        *--at = "0123456789ABCDEF"[value % base];
        value /= base;
        ++written;
    } while (value != 0);
    // minDigits only pads; a longer number is not cut.
    for (; written < minDigits; ++written)
        *--at = '0';
    return at;
}

char* WriteDecimal(char* at, std::uint32_t value)
{
    // Most numbers written have three digits or fewer.
    if (value < 10) {
        at[0] = static_cast<char>('0' + value);
        return at + 1;
    }
    if (value < 100) {
        std::memcpy(at, &kDigitPairs[2 * value], 2);
        return at + 2;
    }
    if (value < 1000) {
        at[0] = static_cast<char>('0' + value / 100);
        std::memcpy(at + 1, &kDigitPairs[2 * (value % 100)], 2);
        return at + 3;
    }
    return WriteLongDecimal(at, value);
}

char* WriteIntegerText(char* at, std::int32_t value)
{
    if (value < 0)
        *at++ = '-';
    // Negating as unsigned is defined even for -2147483648, whose magnitude does not fit in an
    // int32_t.
    const std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                              : static_cast<std::uint32_t>(value);
    return WriteDecimal(at, magnitude);
}
