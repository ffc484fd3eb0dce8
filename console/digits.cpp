/*
 * Fills digits leftward from end, which itself stays unwritten, and returns the first; 255, base
 * 16, minDigits 4 gives 00FF.
 */
#include "digits.h"

char* WriteDigitsBackward(char* end, std::uint64_t value, unsigned base, int minDigits)
{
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
