#include "digits.h"

#include <cassert>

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
    for (; written < minDigits; ++written)
        *--at = '0';
    return at;
}
