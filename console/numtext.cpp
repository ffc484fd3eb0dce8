#include "numtext.h"

#include "power10.h"

#include <cstring>

constexpr int kWidthMax = 255;
constexpr int kDecimalsMax = 216;
constexpr int kExponentBias = 16383;
constexpr int kExponentAll = 0x7FFF;

// The x87 extended format in memory: the 64-bit significand with its
// explicit integer bit, then 15 bits of exponent under the sign bit.
static std::uint64_t SignificandOf(long double x)
{
    std::uint64_t significand;
    std::memcpy(&significand, &x, sizeof significand);
    return significand;
}

static unsigned SignAndExponentOf(long double x)
{
    unsigned char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    return bytes[8] | bytes[9] << 8;
}

static int ExponentOf(long double x)
{
    return static_cast<int>(SignAndExponentOf(x) & kExponentAll) - kExponentBias;
}

// For 0 <= t < 2^62; a tie goes to the even neighbour.
static std::uint64_t RoundedToInteger(long double t)
{
    const std::uint64_t significand = SignificandOf(t);
    const int exponent = ExponentOf(t);
    if (exponent < -1) {
        return 0;
    }
    if (exponent == -1) {
        return significand > std::uint64_t{1} << 63 ? 1 : 0;
    }
    const int shift = 63 - exponent;
    const std::uint64_t whole = significand >> shift;
    const std::uint64_t fraction = significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (fraction > half || (fraction == half && whole % 2 != 0)) {
        return whole + 1;
    }
    return whole;
}

// a as m * 10^d: from 10 on with 1 <= m < 16, below 10 m is a itself.
static long double Scaled(long double a, int& d)
{
    d = 0;
    if (a < 10) {
        return a;
    }
    for (;;) {
        const int k = ExponentOf(a) * 19728 / 65536;
        if (k == 0) {
            return a;
        }
        a /= Power10(k);
        d += k;
    }
}

// m * 10^17 as 19 digits; the first is 1 when m is 10 or more.
static std::string DigitsOf(long double m)
{
    std::uint64_t n = RoundedToInteger(m * Power10(17));
    std::string digits(19, '0');
    for (int i = 18; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    return digits;
}

// `count` digits from `first` on, zeros past the end of `digits`, rounded
// half up on the digit that follows; one digit longer when the carry runs
// out of the first.
static std::string Kept(const std::string& digits, int first, int count)
{
    std::string kept(count, '0');
    const int size = static_cast<int>(digits.size());
    for (int i = 0; i < count && first + i < size; ++i) {
        kept[i] = digits[first + i];
    }
    const int next = first + count;
    if (next < size && digits[next] >= '5') {
        int i = count - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++kept[i];
        } else {
            kept.insert(kept.begin(), '1');
        }
    }
    return kept;
}

static std::string Padded(std::string text, int width)
{
    if (width > static_cast<int>(text.size())) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

static int Clamped(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

static std::string FixedText(bool negative, const std::string& digits, int d, int decimals)
{
    const int first = digits[0] == '1' ? 0 : 1;
    int n = first == 0 ? d + 2 : d + 1;
    const std::string kept = Kept(digits, first, n + decimals);
    if (static_cast<int>(kept.size()) > n + decimals) {
        ++n;
    }
    std::string text = negative ? "-" : "";
    text.append(kept, 0, n);
    if (decimals > 0) {
        text += '.';
        text.append(kept, n);
    }
    return text;
}

static std::string FloatingText(bool negative, const std::string& digits, int d, int width)
{
    const int p = Clamped(width - 8, 2, 18);
    const int first = digits[0] == '1' ? 0 : 1;
    if (first == 0) {
        ++d;
    }
    std::string kept = Kept(digits, first, p);
    if (static_cast<int>(kept.size()) > p) {
        kept.pop_back();
        ++d;
    }
    std::string text = negative ? "-" : " ";
    text += kept[0];
    text += '.';
    text.append(kept, 1);
    text += "E+";  // only magnitudes beyond 10^35 come here
    for (int unit = 1000; unit > 0; unit /= 10) {
        text += static_cast<char>('0' + d / unit % 10);
    }
    return text;
}

std::string RealText(long double value, int width, int decimals)
{
    width = Clamped(width, 0, kWidthMax);
    decimals = Clamped(decimals, 0, kDecimalsMax);
    const unsigned signAndExponent = SignAndExponentOf(value);
    const bool negative = (signAndExponent & 0x8000) != 0;
    const unsigned exponent = signAndExponent & kExponentAll;
    const std::uint64_t significand = SignificandOf(value);
    const std::uint64_t integerBit = std::uint64_t{1} << 63;
    if (exponent == kExponentAll) {
        return Padded(significand != integerBit ? "Nan" : negative ? "-Inf" : "+Inf", width);
    }
    // The unit refuses a nonzero exponent without the integer bit as an
    // invalid operand; it would never leave the scaling loop.
    if (exponent != 0 && (significand & integerBit) == 0) {
        return Padded("Nan", width);
    }
    int d;
    const long double m = Scaled(negative ? -value : value, d);
    const std::string digits = DigitsOf(m);
    if (d > 35) {
        return Padded(FloatingText(negative, digits, d, width), width);
    }
    return Padded(FixedText(negative, digits, d, decimals), width);
}

std::string IntegerText(std::int32_t value)
{
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                        : static_cast<std::uint32_t>(value);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text = value < 0 ? "-" : "";
    while (count > 0) {
        text += digits[--count];
    }
    return text;
}
