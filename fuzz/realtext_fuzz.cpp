// RealText over extended values, from doubles, products and any fields,
// for widths and decimals from -20 to 300: the text must have the shape of
// its form, its digits must be those of the MPFR model of the scaling (one
// rounding by each exact power), and read back it must lie as close to the
// value as the form's digits allow.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mpfr_oracle.h"
#include "numtext.h"

#if !LABS_HAVE_MPFR
#error "the RealText fuzz target checks against MPFR"
#endif

namespace {

Extended value;
int width, decimals;
std::string text;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\nRealText(%s, %d, %d) = \"%s\"\n", what, FieldsOf(value).c_str(), width, decimals,
                 text.c_str());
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

// Read-back tolerances, in MPFR with room to spare.
constexpr mpfr_prec_t kWide = 320;

// x += 2^(e - 63), an ulp of the format at the value's exponent e.
void AddUlps(mpfr_t x, const mpfr_t of, int ulps)
{
    mpfr_t ulp;
    mpfr_init2(ulp, kWide);
    const long e = mpfr_zero_p(of) ? -16382 : std::max<long>(mpfr_get_exp(of) - 1, -16382);
    mpfr_set_ui_2exp(ulp, static_cast<unsigned long>(ulps), e - 63, MPFR_RNDN);
    mpfr_add(x, x, ulp, MPFR_RNDN);
    mpfr_clear(ulp);
}

// |back - exact| <= 10^-lastDecimal / 2 + relative * (|exact| or 1) + ulps.
bool Close(const mpfr_t back, const mpfr_t exact, int lastDecimal, bool relativeBelow10, int ulps)
{
    mpfr_t difference, tolerance, part;
    mpfr_inits2(kWide, difference, tolerance, part, static_cast<mpfr_ptr>(nullptr));
    mpfr_sub(difference, back, exact, MPFR_RNDN);
    mpfr_abs(difference, difference, MPFR_RNDN);
    mpfr_ui_pow_ui(part, 10, static_cast<unsigned long>(lastDecimal < 0 ? -lastDecimal : lastDecimal), MPFR_RNDN);
    if (lastDecimal > 0)
        mpfr_ui_div(tolerance, 1, part, MPFR_RNDN);
    else
        mpfr_set(tolerance, part, MPFR_RNDN);
    mpfr_div_2ui(tolerance, tolerance, 1, MPFR_RNDN);
    // Below 10 the value is carried to its 17th decimal, above to 18
    // significant digits; digits beyond those are zeros.
    mpfr_abs(part, exact, MPFR_RNDN);
    if (relativeBelow10 && mpfr_cmp_ui(part, 10) < 0)
        mpfr_set_ui(part, 1, MPFR_RNDN);
    mpfr_div_ui(part, part, 100000000000000000u, MPFR_RNDN);
    mpfr_add(tolerance, tolerance, part, MPFR_RNDN);
    AddUlps(tolerance, exact, ulps);
    const bool close = mpfr_cmp(difference, tolerance) <= 0;
    mpfr_clears(difference, tolerance, part, static_cast<mpfr_ptr>(nullptr));
    return close;
}

void CheckFixed(int d)
{
    const std::string form = FormOf(0, Clamped(width, 0, 255));
    const bool minus = !form.empty() && form[0] == '-';
    if (minus != value.sign)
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
    mpfr_t back, exact;
    mpfr_inits2(kWide, back, exact, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_str(back, form.c_str(), 10, MPFR_RNDN);
    oracle::SetExtended(exact, value);
    const bool close = Close(back, exact, d, true, 4);
    mpfr_clears(back, exact, static_cast<mpfr_ptr>(nullptr));
    if (!close)
        Fail("reads back too far from the value");
}

void CheckFloating()
{
    const int p = Clamped(Clamped(width, 0, 255) - 8, 2, 18);
    const std::string form = FormOf(static_cast<std::size_t>(p) + 8, Clamped(width, 0, 255));
    if (form[0] != (value.sign ? '-' : ' '))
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
    mpfr_t digits, scaled, power;
    mpfr_inits2(kWide, digits, scaled, power, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_str(digits, form.substr(0, e).c_str(), 10, MPFR_RNDN);
    oracle::SetExtended(scaled, value);
    oracle::SetPower10(power, exponent);
    mpfr_div(scaled, scaled, power, MPFR_RNDN);
    const bool close = Close(digits, scaled, p - 1, false, 16);
    mpfr_clears(digits, scaled, power, static_cast<mpfr_ptr>(nullptr));
    if (!close)
        Fail("reads back too far from the value");
}

// The digit string the forms round from is the model's.
void CheckDigits()
{
    const ScaledDigits got = ScaledDigitsOf(Abs(value));
    const oracle::Digits want = oracle::DigitsModel(Abs(value), false);
    if (got.digits != want.digits || got.d != want.d) {
        std::fprintf(stderr, "digits %s d %d, the model's %s d %d\n", got.digits.c_str(), got.d,
                     want.digits.c_str(), want.d);
        Fail("the digits are not those of the exact scaling");
    }
}

double DoubleAt(const std::uint8_t* bytes)
{
    double d;
    std::memcpy(&d, bytes, sizeof d);
    return d;
}

// An unnormal, a pseudo-denormal or a pseudo-infinity: fields that no
// operation of the type makes.
bool IsUnusual(Extended x)
{
    const bool integerBit = (x.significand & Extended::kIntegerBit) != 0;
    if (x.exponent == Extended::kExponentAll)
        return !integerBit;
    return x.exponent == 0 ? integerBit : !integerBit;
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
    std::uint64_t significand;
    std::memcpy(&significand, bytes + 5, sizeof significand);
    const unsigned signAndExponent = bytes[13] | bytes[14] << 8;
    const bool sign = (signAndExponent & 0x8000) != 0;
    const auto exponent = static_cast<std::uint16_t>(signAndExponent & Extended::kExponentAll);
    switch (bytes[0] % 4) {
    case 0:
        value = Extended(a);
        break;
    case 1:
        // Up to 106 significant bits, rounded to the full 64.
        value = Extended(a) * Extended(b);
        break;
    case 2:
        // The whole extended range, denormals included.
        value = Extended::Bits(sign, exponent % Extended::kExponentAll,
                               exponent % Extended::kExponentAll == 0 ? significand & ~Extended::kIntegerBit
                                                                      : significand | Extended::kIntegerBit);
        break;
    default:
        // Any fields, unnormals and pseudo-denormals too: only the shape counts.
        value = Extended::Bits(sign, exponent, significand);
        break;
    }
    text = RealText(value, width, decimals);

    const int w = Clamped(width, 0, 255);
    if (IsNaN(value) || IsUnusual(value)) {
        if (text.size() < static_cast<std::size_t>(w) || text.size() > static_cast<std::size_t>(w) + 300)
            Fail("the text's length is out of bounds");
        if (IsNaN(value) && FormOf(3, w) != "Nan")
            Fail("a NaN is not Nan");
        return 0;
    }
    if (IsInfinite(value)) {
        if (FormOf(4, w) != (value.sign ? "-Inf" : "+Inf"))
            Fail("an infinity is not +Inf or -Inf");
        return 0;
    }
    CheckDigits();
    if (Abs(value) >= Extended(0x1p120))
        CheckFloating();
    else
        CheckFixed(Clamped(decimals, 0, 216));
    return 0;
}
