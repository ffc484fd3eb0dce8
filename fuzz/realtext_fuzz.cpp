// RealText over extended values made from doubles, for widths and decimals
// from -20 to 300: the text must have the shape of its form, and read back
// it must lie as close to the value as the form's digits allow.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numtext.h"

namespace {

long double value;
int width, decimals;
std::string text;

[[noreturn]] void Fail(const char* what)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &value, sizeof bytes);
    std::fprintf(stderr, "%s\nRealText(%.21Lg = %La, %d, %d) = \"%s\"\nbits:", what, value, value, width,
                 decimals, text.c_str());
    for (int i = 9; i >= 0; --i)
        std::fprintf(stderr, " %02X", bytes[i]);
    std::fputc('\n', stderr);
    std::abort();
}

int Clamped(int v, int low, int high)
{
    return v < low ? low : v > high ? high : v;
}

bool AllDigits(const std::string& s, std::size_t from, std::size_t count)
{
    if (from + count > s.size())
        return false;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
    }
    return true;
}

long double Ulp(long double x)
{
    x = std::fabs(x);
    return std::nextafter(x, static_cast<long double>(INFINITY)) - x;
}

// The text is its form padded in front to the width: the form is `size`
// characters, or, with `size` 0, whatever follows the blanks.
std::string FormOf(std::size_t size, int w)
{
    if (size == 0)
        size = text.size() - std::min(text.find_first_not_of(' '), text.size());
    if (text.size() != std::max<std::size_t>(size, static_cast<std::size_t>(w)))
        Fail("not padded to the width, or padded beyond it");
    if (text.find_first_not_of(' ') < text.size() - size)
        Fail("something other than blanks in front");
    return text.substr(text.size() - size);
}

void CheckReadBack(const std::string& form, long double lastUnit, long double precision)
{
    const long double back = std::strtold(form.c_str(), nullptr);
    const long double tolerance = lastUnit / 2 + precision + 4 * Ulp(value);
    if (!(std::fabs(back - value) <= tolerance))
        Fail("reads back too far from the value");
}

void CheckFixed(int d)
{
    const std::string form = FormOf(0, Clamped(width, 0, 255));
    const bool minus = !form.empty() && form[0] == '-';
    if (minus != static_cast<bool>(std::signbit(value)))
        Fail("a minus sign without the sign bit, or the sign bit without one");
    const std::size_t start = minus ? 1 : 0;
    const std::size_t point = form.find('.');
    const std::size_t whole = (point == std::string::npos ? form.size() : point) - start;
    if (whole == 0 || !AllDigits(form, start, whole))
        Fail("no digits before the point");
    if (whole > 1 && form[start] == '0')
        Fail("a leading zero");
    if (d == 0 ? point != std::string::npos
               : point == std::string::npos || form.size() - point - 1 != static_cast<std::size_t>(d) ||
                     !AllDigits(form, point + 1, static_cast<std::size_t>(d)))
        Fail("not exactly the clamped number of decimals");
    // Below 10 the value is carried to its 17th decimal, above to 18
    // significant digits; digits beyond those are zeros.
    const long double magnitude = std::fabs(value);
    const long double precision = magnitude < 10 ? 1e-17L : magnitude * 1e-17L;
    CheckReadBack(form, std::pow(10.0L, -d), precision);
}

void CheckFloating()
{
    const int p = Clamped(Clamped(width, 0, 255) - 8, 2, 18);
    const std::string form = FormOf(static_cast<std::size_t>(p) + 8, Clamped(width, 0, 255));
    if (form[0] != (std::signbit(value) ? '-' : ' '))
        Fail("the floating form's sign place is wrong");
    if (form[1] < '1' || form[1] > '9' || form[2] != '.' || !AllDigits(form, 3, static_cast<std::size_t>(p) - 1))
        Fail("the floating form's digits are malformed");
    const std::size_t e = static_cast<std::size_t>(p) + 2;
    if (form.compare(e, 2, "E+") != 0 || !AllDigits(form, e + 2, 4))
        Fail("the floating form's exponent is malformed");
    const int exponent = std::atoi(form.c_str() + e + 2);
    if (exponent < 36 || exponent > 4932)
        Fail("the floating form's exponent is out of its range");
    // Read back as digits and a power apart: near the top of the range the
    // rounded digits may stand for more than the largest extended value.
    const long double digits = std::strtold(form.substr(0, e).c_str(), nullptr);
    const long double scaled = value / std::pow(10.0L, exponent);
    const long double tolerance = std::pow(10.0L, 1 - p) / 2 + std::fabs(scaled) * 1e-17L + 16 * Ulp(scaled);
    if (!(std::fabs(digits - scaled) <= tolerance))
        Fail("reads back too far from the value");
}

double DoubleAt(const std::uint8_t* bytes)
{
    double d;
    std::memcpy(&d, bytes, sizeof d);
    return d;
}

}  // namespace

// Bytes: a mode, width and decimals as two 16-bit numbers, two doubles.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t bytes[21] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    width = (bytes[1] | bytes[2] << 8) % 321 - 20;
    decimals = (bytes[3] | bytes[4] << 8) % 321 - 20;
    const double a = DoubleAt(bytes + 5);
    const double b = DoubleAt(bytes + 13);
    switch (bytes[0] % 4) {
    case 0:
        value = a;
        break;
    case 1:
        // Up to 106 significant bits, rounded to the full 64.
        value = static_cast<long double>(a) * b;
        break;
    case 2: {
        // The whole extended range, denormals included.
        std::int16_t scale;
        std::memcpy(&scale, bytes + 13, sizeof scale);
        value = std::ldexp(static_cast<long double>(a) + static_cast<long double>(b) * 0x1p-60L, scale);
        break;
    }
    default:
        // Any ten bytes, unnormals and pseudo-denormals too: only the shape counts.
        std::memcpy(&value, bytes + 5, 10);
        break;
    }
    text = RealText(value, width, decimals);

    const int w = Clamped(width, 0, 255);
    if (std::isnan(value) || bytes[0] % 4 == 3) {
        if (text.size() < static_cast<std::size_t>(w) || text.size() > static_cast<std::size_t>(w) + 300)
            Fail("the text's length is out of bounds");
        if (std::isnan(value) && FormOf(3, w) != "Nan")
            Fail("a NaN is not Nan");
        return 0;
    }
    if (std::isinf(value)) {
        if (FormOf(4, w) != (value < 0 ? "-Inf" : "+Inf"))
            Fail("an infinity is not +Inf or -Inf");
        return 0;
    }
    if (std::fabs(value) >= 0x1p120L)
        CheckFloating();
    else
        CheckFixed(Clamped(decimals, 0, 216));
    return 0;
}
