#include "power10.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "extended_parts.h"
#include "multiword.h"

namespace {

// A magnitude as 64-bit words, the most significant first, as multiword.h
// takes them; no leading zero word.
using Big = std::vector<std::uint64_t>;

// 10^9900 exceeds 2^32887, more than the span from the smallest denormal
// (2^-16445) to the top of the range (2^16384): from there on every finite
// nonzero m gives an infinity or a zero, so larger k are taken as this one.
constexpr int kPowerMax = 9900;

// 5^27 is the largest power of five in a word.
constexpr int kWordPower = 27;
constexpr std::uint64_t kFivePowerInWord = 7450580596923828125;

// The table holds 5^(108 j); a power between two rows is a row times at
// most four words. Its rows are made as far as a conversion has needed
// them: the whole table would be about 130 KB, and most numbers need only
// its first row, 1.
constexpr int kRowStep = 4 * kWordPower;

// x * factor, exact.
Big Times(const Big& x, std::uint64_t factor)
{
    Big product(x.size() + 1);
    multiword::Multiply(x.data(), static_cast<int>(x.size()), &factor, 1, product.data());
    if (product.front() == 0) {
        product.erase(product.begin());
    }
    return product;
}

// The row 5^(108 row), the rows below it made first.
const Big& PowersOfFiveRow(std::size_t row)
{
    static std::vector<Big> rows{Big{1}};
    while (rows.size() <= row) {
        Big next = rows.back();
        for (int i = 0; i < kRowStep / kWordPower; ++i) {
            next = Times(next, kFivePowerInWord);
        }
        rows.push_back(std::move(next));
    }
    return rows[row];
}

Big PowerOfFive(int k)
{
    Big power = PowersOfFiveRow(static_cast<std::size_t>(k / kRowStep));
    int rest = k % kRowStep;
    for (; rest >= kWordPower; rest -= kWordPower) {
        power = Times(power, kFivePowerInWord);
    }
    std::uint64_t factor = 1;
    for (; rest > 0; --rest) {
        factor *= 5;
    }
    return factor != 1 ? Times(power, factor) : power;
}

// A finite nonzero m as significand * 2^exponent with an integer
// significand whose top bit is set: a denormal normalized.
struct Integral {
    std::uint64_t significand;
    int exponent;
};

Integral IntegralOf(Extended m)
{
    const extended_parts::Unpacked u = extended_parts::Unpack(m);
    return {u.significand, u.exponent - 63};
}

// The ones the big-integer paths leave to the type: zeros, infinities,
// NaNs and the encodings the unit refuses.
bool IsOrdinary(Extended m)
{
    return extended_parts::Unpack(m).kind == extended_parts::Kind::kFinite;
}

// The nonzero integer words[0..n), whose lowest bit has the weight
// 2^exponent, rounded once: its top 128 bits go to Rounded, with a sticky
// bit for the rest and for `inexact`.
Extended RoundedInteger(bool sign, std::uint64_t* words, int n, long exponent, bool inexact)
{
    const int zeros = multiword::LeadingZeros(words, n);
    multiword::ShiftLeft(words, n, zeros);
    return extended_parts::RoundedWords(sign, static_cast<int>(64L * n - 1 - zeros + exponent), words, n, inexact);
}

}  // namespace

// m * 10^k = m * 5^k * 2^k: the exact product of the significand and 5^k,
// whose top 128 bits, with a sticky bit for the rest, go to Rounded.
Extended TimesPower10(Extended m, int k)
{
    if (!IsOrdinary(m)) {
        return m * Extended(1);
    }
    if (k < 0) {
        return DividedByPower10(m, k < -kPowerMax ? kPowerMax : -k);
    }
    k = k < kPowerMax ? k : kPowerMax;
    const Integral x = IntegralOf(m);
    Big product = Times(PowerOfFive(k), x.significand);
    return RoundedInteger(m.sign, product.data(), static_cast<int>(product.size()), x.exponent + k, false);
}

// m / 10^k = (m / 5^k) / 2^k: the significand, shifted by as many words
// as 5^k has and one more, is divided by 5^k, normalized, which gives a
// quotient of 128 or 129 bits; a remainder becomes the sticky bit.
Extended DividedByPower10(Extended m, int k)
{
    if (!IsOrdinary(m)) {
        return m / Extended(1);
    }
    if (k < 0) {
        return TimesPower10(m, k < -kPowerMax ? kPowerMax : -k);
    }
    k = k < kPowerMax ? k : kPowerMax;
    const Integral x = IntegralOf(m);
    Big divisor = PowerOfFive(k);
    const int n = static_cast<int>(divisor.size());
    const int normalize = multiword::LeadingZeros(divisor.data(), n);
    multiword::ShiftLeft(divisor.data(), n, normalize);
    // 0, the significand, then n + 1 zero words: a quotient of three words.
    std::vector<std::uint64_t> dividend(static_cast<std::size_t>(n) + 3, 0);
    dividend[1] = x.significand;
    std::uint64_t quotient[3];
    multiword::Divide(dividend.data(), n + 3, divisor.data(), n, quotient);
    const bool inexact = !multiword::IsZero(dividend.data(), n + 3);
    return RoundedInteger(m.sign, quotient, 3, x.exponent + normalize - k - 64L * (n + 1), inexact);
}
