// ConvertReal and ConvertInteger against a reading of the token grammar of
// their own: the verdict must agree; a real must agree with strtold (to an
// ulp where one rounding on each side is all there is), an integer exactly.
#include <algorithm>
#include <cctype>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "tokens.h"

namespace {

void PrintToken(std::string_view token)
{
    std::fputc('"', stderr);
    for (unsigned char c : token) {
        if (c > ' ' && c < 127 && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", c);
    }
    std::fputs("\"\n", stderr);
}

[[noreturn]] void Fail(const char* what, std::string_view token)
{
    std::fprintf(stderr, "%s: ", what);
    PrintToken(token);
    std::abort();
}

[[noreturn]] void FailValue(const char* what, std::string_view token, long double got, long double want)
{
    std::fprintf(stderr, "got %.21Lg (%La), want %.21Lg (%La)\n", got, got, want, want);
    Fail(what, token);
}

bool IsRealToken(const std::string& token)
{
    static const std::regex grammar("[+-]?[0-9]*(\\.[0-9]*)?([Ee][+-]?[0-9]+)?");
    return !token.empty() && token != "+" && token != "-" && std::regex_match(token, grammar);
}

bool IsIntegerToken(const std::string& token)
{
    static const std::regex grammar("[+-]?([0-9]+|(\\$|x|X|0x|0X)[0-9a-fA-F]+)");
    return std::regex_match(token, grammar);
}

// A real token taken apart: the significant digits and the power of ten
// that belongs to the last of them.
struct Decimal {
    bool negative = false;
    std::string digits;
    long long exponent = 0;
};

Decimal DecimalOf(const std::string& token)
{
    Decimal d;
    std::size_t i = 0;
    if (token[i] == '+' || token[i] == '-')
        d.negative = token[i++] == '-';
    for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
        d.digits += token[i];
    if (i < token.size() && token[i] == '.') {
        for (++i; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i) {
            d.digits += token[i];
            --d.exponent;
        }
    }
    if (i < token.size()) {
        ++i;  // E or e
        bool negative = false;
        if (token[i] == '+' || token[i] == '-')
            negative = token[i++] == '-';
        long long written = 0;
        for (; i < token.size(); ++i)
            written = std::min(written * 10 + (token[i] - '0'), 1000000000LL);
        d.exponent += negative ? -written : written;
    }
    d.digits.erase(0, d.digits.find_first_not_of('0'));
    return d;
}

long double Ulp(long double x)
{
    x = std::fabs(x);
    return std::nextafter(x, static_cast<long double>(INFINITY)) - x;
}

void CheckReal(const std::string& token)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    const RealToken got = ConvertReal(token);
    const bool invalidRaised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO) != 0;
    const bool overflowRaised = std::fetestexcept(FE_OVERFLOW) != 0;
    const bool valid = IsRealToken(token);
    if (got.valid != valid)
        Fail(valid ? "a real token refused" : "not a real token, but accepted", token);
    // The programs find their faults in these flags later on.
    if (invalidRaised)
        Fail("conversion raised invalid operation or division by zero", token);
    if (!valid)
        return;
    if (overflowRaised && !std::isinf(got.value))
        Fail("overflow raised for a value in range", token);

    const Decimal d = DecimalOf(token);
    if (d.digits.empty()) {
        if (got.value != 0)
            FailValue("a zero mantissa gives a nonzero value", token, got.value, 0);
        return;
    }
    const std::string plain = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
    const long double want = std::strtold(plain.c_str(), nullptr);
    if (std::signbit(got.value) != d.negative)
        FailValue("wrong sign", token, got.value, want);

    if (d.digits.size() <= 19 && std::llabs(d.exponent) <= 27) {
        // An exact mantissa and an exact power: one rounding here, one in strtold.
        if (!(std::fabs(got.value - want) <= Ulp(want)))
            FailValue("more than an ulp from strtold", token, got.value, want);
        return;
    }

    // Beyond that, digits past the 19th are accumulated with a rounding
    // each, and the large powers are within an ulp: far less than 2^-50.
    if (std::isinf(want) || std::isinf(got.value)) {
        const long double finite = std::isinf(want) ? got.value : want;
        if (!std::isinf(finite) && std::fabs(finite) < LDBL_MAX * (1 - 0x1p-50L))
            FailValue("overflow far below the top of the range", token, got.value, want);
        return;
    }
    const long double tolerance = std::fabs(want) * 0x1p-50L + 2 * LDBL_TRUE_MIN;
    if (!(std::fabs(got.value - want) <= tolerance))
        FailValue("far from strtold", token, got.value, want);
}

void CheckInteger(const std::string& token)
{
    const IntegerToken got = ConvertInteger(token);
    bool valid = IsIntegerToken(token);
    std::int32_t want = 0;
    if (valid) {
        std::size_t i = 0;
        const bool negative = token[0] == '-';
        if (token[0] == '+' || token[0] == '-')
            ++i;
        const bool hex = token[i] == '$' || token[i] == 'x' || token[i] == 'X' ||
                         (token[i] == '0' && i + 1 < token.size() && (token[i + 1] | 0x20) == 'x');
        if (hex)
            i += token[i] == '0' ? 2 : 1;
        std::string digits = token.substr(i);
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        if (hex) {
            valid = digits.size() <= 8;
            if (valid) {
                std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
                want = static_cast<std::int32_t>(negative ? 0u - bits : bits);
            }
        } else {
            valid = digits.size() <= 10;
            if (valid) {
                long long value = std::stoll(digits);
                value = negative ? -value : value;
                valid = value >= INT32_MIN && value <= INT32_MAX;
                want = static_cast<std::int32_t>(value);
            }
        }
    }
    if (got.valid != valid)
        Fail(valid ? "an integer token refused" : "not an integer token, but accepted", token);
    if (valid && got.value != want) {
        std::fprintf(stderr, "got %d, want %d\n", got.value, want);
        Fail("wrong integer", token);
    }
}

}  // namespace

// The dialogue cuts a token at the first byte of code 32 or less and after
// 64 characters for a real, 32 for an integer; the fuzzer's bytes are
// taken as such a token.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t length = 0;
    while (length < size && data[length] > ' ')
        ++length;
    const std::string_view bytes(reinterpret_cast<const char*>(data), length);
    if (bytes.empty())
        return 0;
    CheckReal(std::string(bytes.substr(0, kRealTokenMax)));
    CheckInteger(std::string(bytes.substr(0, kIntegerTokenMax)));
    return 0;
}
