// MPFR as the reference for the extended format: an extended value into
// MPFR and back, and the one rounding of an MPFR result to the format with
// its denormals and its overflow. For the tests and the fuzz targets only.
// Without MPFR (LABS_HAVE_MPFR unset) only the helpers at the end remain.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "extended.h"
#include "extended_fields.h"

#if LABS_HAVE_MPFR
#include <gmp.h>
#include <mpfr.h>

namespace oracle {

// MPFR writes x as f * 2^e with 1/2 <= f < 1: the smallest denormal,
// 2^-16445, has e = -16444, the largest finite value e = 16384.
constexpr mpfr_exp_t kEmin = -16444;
constexpr mpfr_exp_t kEmax = 16384;

// x = a exactly; x must have 64 bits or more.
inline void SetExtended(mpfr_t x, Extended a)
{
    if (a.exponent == Extended::kExponentAll) {
        if (a.significand == Extended::kIntegerBit) {
            mpfr_set_inf(x, a.sign ? -1 : 1);
        } else {
            mpfr_set_nan(x);
        }
        return;
    }
    mpz_t z;
    mpz_init(z);
    mpz_import(z, 1, 1, sizeof a.significand, 0, 0, &a.significand);
    const int biased = a.exponent == 0 ? 1 : a.exponent;
    mpfr_set_z_2exp(x, z, biased - Extended::kBias - 63, MPFR_RNDN);
    mpz_clear(z);
    if (a.sign) {
        mpfr_neg(x, x, MPFR_RNDN);
    }
}

// x, already a value of the format, as its fields.
inline Extended FieldsFrom(const mpfr_t x)
{
    const bool sign = mpfr_signbit(x) != 0;
    if (mpfr_nan_p(x)) {
        return Extended::Bits(sign, Extended::kExponentAll, 0xC000000000000000u);
    }
    if (mpfr_inf_p(x)) {
        return Extended::Bits(sign, Extended::kExponentAll, Extended::kIntegerBit);
    }
    if (mpfr_zero_p(x)) {
        return Extended::Bits(sign, 0, 0);
    }
    mpz_t z;
    mpz_init(z);
    long exponent = mpfr_get_z_2exp(z, x);
    mpz_abs(z, z);
    const int bits = static_cast<int>(mpz_sizeinbase(z, 2));
    std::uint64_t significand = 0;
    mpz_export(&significand, nullptr, 1, sizeof significand, 0, 0, z);
    mpz_clear(z);
    significand <<= 64 - bits;
    exponent -= 64 - bits;
    long biased = exponent + 63 + Extended::kBias;
    if (biased <= 0) {
        significand >>= 1 - biased;
        biased = 0;
    }
    return Extended::Bits(sign, static_cast<std::uint16_t>(biased), significand);
}

// r, a result rounded to 64 bits in MPFR's own wide exponent range with
// the ternary value t, rounded once into the format's range: a denormal
// keeps the bits the format has for it, with no second rounding.
inline Extended InFormat(mpfr_t r, int t)
{
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(kEmin);
    mpfr_set_emax(kEmax);
    t = mpfr_check_range(r, t, MPFR_RNDN);
    mpfr_subnormalize(r, t, MPFR_RNDN);
    const Extended result = FieldsFrom(r);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return result;
}

// p = 10^k exactly, p's precision set to what that takes.
inline void SetPower10(mpfr_t p, int k)
{
    mpz_t five;
    mpz_init(five);
    mpz_ui_pow_ui(five, 5, static_cast<unsigned long>(k));
    const mpfr_prec_t bits = static_cast<mpfr_prec_t>(mpz_sizeinbase(five, 2));
    mpfr_set_prec(p, bits < 64 ? 64 : bits);
    mpfr_set_z_2exp(p, five, k, MPFR_RNDN);
    mpz_clear(five);
}

// m * 10^k or m / 10^k, correctly rounded to the format.
inline Extended ScaledByPower10(Extended m, int k, bool divide)
{
    mpfr_t x, p, r;
    mpfr_inits2(64, x, p, r, static_cast<mpfr_ptr>(nullptr));
    SetExtended(x, m);
    SetPower10(p, k);
    const int t = divide ? mpfr_div(r, x, p, MPFR_RNDN) : mpfr_mul(r, x, p, MPFR_RNDN);
    const Extended result = InFormat(r, t);
    mpfr_clears(x, p, r, static_cast<mpfr_ptr>(nullptr));
    return result;
}

inline Extended TimesPower10(Extended m, int k)
{
    return ScaledByPower10(m, k, false);
}

inline Extended DividedByPower10(Extended m, int k)
{
    return ScaledByPower10(m, k, true);
}

// The value of a decimal text, correctly rounded to the format.
inline Extended DecimalValue(const std::string& text)
{
    mpfr_t r;
    mpfr_init2(r, 64);
    const int t = mpfr_strtofr(r, text.c_str(), nullptr, 10, MPFR_RNDN);
    const Extended result = InFormat(r, t);
    mpfr_clear(r);
    return result;
}

// A real token read as the dialogue reads it: all its digits accumulated
// as m * 10 + digit with a rounding to 64 bits at each step (exact up to
// 19 digits), then m times or divided by the exact power of ten that the
// exponent less the decimals calls for, rounded once. A zero mantissa is a
// zero of the token's sign. The token must be valid.
inline Extended TokenValue(const std::string& token)
{
    std::size_t i = 0;
    bool negative = false;
    if (token[i] == '+' || token[i] == '-') {
        negative = token[i++] == '-';
    }
    mpfr_t m;
    mpfr_init2(m, 64);
    mpfr_set_zero(m, 1);
    long exponent = 0;
    bool point = false;
    for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
        if (token[i] == '.') {
            point = true;
            continue;
        }
        mpfr_mul_ui(m, m, 10, MPFR_RNDN);
        mpfr_add_ui(m, m, static_cast<unsigned long>(token[i] - '0'), MPFR_RNDN);
        exponent -= point ? 1 : 0;
    }
    if (i < token.size()) {
        ++i;
        bool below = false;
        if (token[i] == '+' || token[i] == '-') {
            below = token[i++] == '-';
        }
        long written = 0;
        for (; i < token.size(); ++i) {
            // Past 20000 every nonzero mantissa gives an infinity or a zero.
            written = std::min(written * 10 + (token[i] - '0'), 20000L);
        }
        exponent += below ? -written : written;
    }
    Extended mantissa = FieldsFrom(m);
    mpfr_clear(m);
    mantissa.sign = negative;
    if (mantissa.significand == 0) {
        return mantissa;
    }
    const int k = static_cast<int>(exponent < 0 ? -exponent : exponent);
    return exponent < 0 ? oracle::DividedByPower10(mantissa, k) : oracle::TimesPower10(mantissa, k);
}

// The digits by the steps of the fixed form, in MPFR: each scaling step
// divides by the exact 10^k and rounds to 64 bits once, m * 10^17 is
// rounded to 64 bits, then to an integer with ties to even.
// With `roundedPower` each 10^k is first rounded to 64 bits, so that the
// quotient is rounded twice: the model of what the scaling must not do.
struct Digits {
    std::string digits;
    int d = 0;
};

inline Digits DigitsModel(Extended magnitude, bool roundedPower)
{
    Digits result;
    mpfr_t m, p;
    mpfr_inits2(64, m, p, static_cast<mpfr_ptr>(nullptr));
    SetExtended(m, magnitude);
    if (mpfr_cmp_ui(m, 10) >= 0) {
        for (;;) {
            const long e = mpfr_get_exp(m) - 1;  // 2^e <= m < 2^(e+1)
            const int k = static_cast<int>(e * 19728 / 65536);
            if (k == 0) {
                break;
            }
            SetPower10(p, k);
            if (roundedPower) {
                mpfr_prec_round(p, 64, MPFR_RNDN);
            }
            mpfr_div(m, m, p, MPFR_RNDN);
            result.d += k;
        }
    }
    mpfr_mul_ui(m, m, 100000000000000000u, MPFR_RNDN);
    mpz_t n;
    mpz_init(n);
    mpfr_get_z(n, m, MPFR_RNDN);
    char text[32];
    gmp_snprintf(text, sizeof text, "%019Zd", n);
    result.digits = text;
    mpz_clear(n);
    mpfr_clears(m, p, static_cast<mpfr_ptr>(nullptr));
    return result;
}

}  // namespace oracle
#endif
