#include "tokens.h"

#include "power10.h"

// Far beyond any exponent that can still give a finite non-zero value, and
// far from the int range, so a 20-digit exponent saturates harmlessly.
constexpr int kExponentCap = 100000;

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

static int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An optional "+" or "-" at `i`; true for "-".
static bool TakeSign(std::string_view token, std::size_t& i)
{
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        return token[i++] == '-';
    return false;
}

RealToken ConvertReal(std::string_view token)
{
    RealToken result;
    std::size_t i = 0;
    std::size_t n = token.size();
    bool negative = TakeSign(token, i);
    if (i == n)
        return result;

    // Exact up to 19 digits; each digit beyond rounds once.
    Extended mantissa;
    int decimals = 0;
    for (; i < n && IsDigit(token[i]); ++i)
        mantissa = mantissa * Extended(10) + Extended(token[i] - '0');
    if (i < n && token[i] == '.') {
        for (++i; i < n && IsDigit(token[i]); ++i) {
            mantissa = mantissa * Extended(10) + Extended(token[i] - '0');
            ++decimals;
        }
    }

    int exponent = 0;
    if (i < n && (token[i] == 'E' || token[i] == 'e')) {
        ++i;
        bool exponentNegative = TakeSign(token, i);
        if (i == n || !IsDigit(token[i]))
            return result;
        for (; i < n && IsDigit(token[i]); ++i) {
            exponent = exponent * 10 + (token[i] - '0');
            if (exponent > kExponentCap)
                exponent = kExponentCap;
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != n)
        return result;

    // One rounding of mantissa * 10^(exponent - decimals), a zero staying
    // +0: the power is exact, so every spelling of one number gives one
    // value, and a denormal is rounded once.
    Extended value = TimesPower10(mantissa, exponent - decimals);
    result.valid = true;
    result.value = negative ? -value : value;
    return result;
}

IntegerToken ConvertInteger(std::string_view token)
{
    IntegerToken result;
    std::size_t i = 0;
    std::size_t n = token.size();
    bool negative = TakeSign(token, i);

    bool hex = false;
    if (i < n && (token[i] == '$' || token[i] == 'x' || token[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return result;

    // Accumulation stops growing once the magnitude is out of range, so a
    // long run of digits cannot wrap back into it.
    std::uint64_t limit = hex ? 0xFFFFFFFFull : 0x80000000ull;
    std::uint64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < n; ++i) {
        int digit = hex ? HexDigit(token[i]) : (IsDigit(token[i]) ? token[i] - '0' : -1);
        if (digit < 0)
            return result;
        if (!tooLarge) {
            magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(digit);
            tooLarge = magnitude > limit;
        }
    }
    if (tooLarge || (!hex && !negative && magnitude == limit))
        return result;

    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative)
        bits = 0u - bits;
    result.valid = true;
    result.value = static_cast<std::int32_t>(bits);
    return result;
}
