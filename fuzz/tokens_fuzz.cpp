// ConvertReal and ConvertInteger against a reading of the token grammar of
// their own: the verdict must agree; a real must agree bit for bit with the
// MPFR model of its reading (digits accumulated with a rounding each, one
// rounding by the exact power), and with the correctly rounded value where
// the digits are exact; an integer exactly.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "mpfr_oracle.h"
#include "tokens.h"

#if !LABS_HAVE_MPFR
#error "the token fuzz target checks against MPFR"
#endif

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

[[noreturn]] void FailValue(const char* what, std::string_view token, Extended got, Extended want)
{
    std::fprintf(stderr, "got %s, want %s\n", FieldsOf(got).c_str(), FieldsOf(want).c_str());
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

void CheckReal(const std::string& token)
{
    ExtendedFlags = 0;
    const RealToken got = ConvertReal(token);
    const bool invalidRaised = (ExtendedFlags & (fpflag::kInvalid | fpflag::kZeroDivide)) != 0;
    const bool overflowRaised = (ExtendedFlags & fpflag::kOverflow) != 0;
    const bool valid = IsRealToken(token);
    if (got.valid != valid)
        Fail(valid ? "a real token refused" : "not a real token, but accepted", token);
    // The programs find their faults in these flags later on.
    if (invalidRaised)
        Fail("conversion raised invalid operation or division by zero", token);
    if (!valid)
        return;
    if (overflowRaised != IsInfinite(got.value))
        Fail(overflowRaised ? "overflow raised for a value in range" : "an infinity without the overflow flag",
             token);

    const Decimal d = DecimalOf(token);
    if (d.digits.empty()) {
        if (!(got.value == Extended(0)))
            FailValue("a zero mantissa gives a nonzero value", token, got.value, Extended(0));
        return;
    }
    if (got.value.sign != d.negative)
        FailValue("wrong sign", token, got.value, oracle::TokenValue(token));
    const Extended model = oracle::TokenValue(token);
    if (!SameBits(got.value, model))
        FailValue("not the value of the model", token, got.value, model);
    if (d.digits.size() <= 19) {
        // An exact mantissa and an exact power: one rounding in all.
        const std::string plain = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
        const Extended want = oracle::DecimalValue(plain);
        if (!SameBits(got.value, want))
            FailValue("not the correctly rounded value", token, got.value, want);
    }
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
