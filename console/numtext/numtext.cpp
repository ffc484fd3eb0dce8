#include "numtext.h"

#include "digits.h"
#include "extended_parts.h"
#include "power10.h"

constexpr int kWidthMax = 255;
constexpr int kDecimalsMax = 216;

// The exponent of the integer bit of a normal value; far below -1 for
// zeros and denormals.
static int ExponentOf(Extended x)
{
    return x.exponent - Extended::kBias;
}

// For 0 <= t < 2^62; a tie goes to the even neighbour.
static std::uint64_t RoundedToInteger(Extended t)
{
    const int exponent = ExponentOf(t);
    if (exponent < -1) {
        return 0;
    }
    if (exponent == -1) {
        return t.significand > Extended::kIntegerBit ? 1 : 0;
    }
    const int shift = 63 - exponent;
    const std::uint64_t whole = t.significand >> shift;
    const std::uint64_t fraction = t.significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (fraction > half || (fraction == half && whole % 2 != 0)) {
        return whole + 1;
    }
    return whole;
}

// a as m * 10^d: from 10 on with 1 <= m < 16, below 10 m is a itself.
// Each step divides by the exact power with one rounding.
static Extended ReducedByPowersOf10(Extended a, int& d)
{
    d = 0;
    if (a < Extended(10)) {
        return a;
    }
    for (;;) {
        const int k = ExponentOf(a) * 19728 / 65536;
        if (k == 0) {
            return a;
        }
        a = DividedByPower10(a, k);
        d += k;
    }
}

// 10^17 is exact in the format (5^17 has 40 bits), so the type's multiply
// rounds m * 10^17 once.
constexpr std::int64_t kTenTo17 = 100000000000000000;

ScaledDigits ScaledDigitsOf(Extended magnitude)
{
    ScaledDigits result;
    // A NaN, an infinity or an encoding the unit refuses would never leave
    // the scaling loop: it has no digits.
    if (IsNaN(magnitude) || IsInfinite(magnitude)) {
        return result;
    }
    const Extended m = ReducedByPowersOf10(Abs(magnitude), result.d);
    char digits[19];
    WriteDigitsBackward(digits + sizeof digits, RoundedToInteger(m * Extended(kTenTo17)), 10, sizeof digits);
    result.digits.assign(digits, sizeof digits);
    return result;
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
    char exponent[4];
    WriteDigitsBackward(exponent + sizeof exponent, static_cast<unsigned>(d), 10, sizeof exponent);
    return text.append(exponent, sizeof exponent);
}

std::string RealText(Extended value, int width, int decimals)
{
    width = Clamped(width, 0, kWidthMax);
    decimals = Clamped(decimals, 0, kDecimalsMax);
    // The encodings the unit refuses would never leave the scaling loop:
    // they are written as the NaNs they stand for.
    switch (extended_parts::Unpack(value).kind) {
    case extended_parts::Kind::kInfinity:
        return Padded(value.sign ? "-Inf" : "+Inf", width);
    case extended_parts::Kind::kQuietNaN:
    case extended_parts::Kind::kSignalingNaN:
    case extended_parts::Kind::kUnsupported:
        return Padded("Nan", width);
    case extended_parts::Kind::kZero:
    case extended_parts::Kind::kFinite:
        break;
    }
    const ScaledDigits scaled = ScaledDigitsOf(Abs(value));
    if (scaled.d > 35) {
        return Padded(FloatingText(value.sign, scaled.digits, scaled.d, width), width);
    }
    return Padded(FixedText(value.sign, scaled.digits, scaled.d, decimals), width);
}

std::string IntegerText(std::int32_t value)
{
    char text[kIntegerTextMax];
    return std::string(text, WriteIntegerText(text, value));
}
