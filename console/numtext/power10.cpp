#include "power10.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "extended_parts.h"

namespace {

// A magnitude as 32-bit limbs, the lowest first: a product of two limbs
// and a carry still fit in 64 bits.
using Limb = std::uint32_t;
using Big = std::vector<Limb>;

constexpr int kLimbBits = 32;

// 10^9900 exceeds 2^32887, more than the span from the smallest denormal
// (2^-16445) to the top of the range (2^16384): from there on every finite
// nonzero m gives an infinity or a zero, so larger k are taken as this one.
constexpr int kPowerMax = 9900;

// 5^13 is the largest power of five in a limb.
constexpr int kLimbPower = 13;
constexpr Limb kFivePowerInLimb = 1220703125;

// The table holds 5^(52 j); a power between two rows is a row times at most
// four limbs. About 280 KB, made at the first use.
constexpr int kRowStep = 4 * kLimbPower;

void MultiplyBy(Big& x, Limb factor)
{
    std::uint64_t carry = 0;
    for (Limb& limb : x) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<Limb>(product);
        carry = product >> kLimbBits;
    }
    if (carry != 0) {
        x.push_back(static_cast<Limb>(carry));
    }
}

const std::vector<Big>& PowersOfFiveTable()
{
    static const std::vector<Big> table = [] {
        std::vector<Big> rows;
        Big power{1};
        for (int k = 0; k <= kPowerMax; k += kRowStep) {
            rows.push_back(power);
            for (int i = 0; i < kRowStep / kLimbPower; ++i) {
                MultiplyBy(power, kFivePowerInLimb);
            }
        }
        return rows;
    }();
    return table;
}

Big PowerOfFive(int k)
{
    Big power = PowersOfFiveTable()[static_cast<std::size_t>(k / kRowStep)];
    int rest = k % kRowStep;
    for (; rest >= kLimbPower; rest -= kLimbPower) {
        MultiplyBy(power, kFivePowerInLimb);
    }
    Limb factor = 1;
    for (; rest > 0; --rest) {
        factor *= 5;
    }
    if (factor != 1) {
        MultiplyBy(power, factor);
    }
    return power;
}

// x * m for a 64-bit m: the two halves of m one after the other.
Big TimesSignificand(const Big& x, std::uint64_t m)
{
    Big product(x.size() + 2, 0);
    for (int half = 0; half < 2; ++half) {
        const std::uint64_t factor = static_cast<Limb>(m >> (half * kLimbBits));
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const std::uint64_t sum = product[i + half] + factor * x[i] + carry;
            product[i + half] = static_cast<Limb>(sum);
            carry = sum >> kLimbBits;
        }
        for (std::size_t i = x.size() + half; carry != 0; ++i) {
            const std::uint64_t sum = product[i] + carry;
            product[i] = static_cast<Limb>(sum);
            carry = sum >> kLimbBits;
        }
    }
    while (product.size() > 1 && product.back() == 0) {
        product.pop_back();
    }
    return product;
}

int BitLength(const Big& x)
{
    return static_cast<int>(x.size() - 1) * kLimbBits + std::bit_width(x.back());
}

Limb LimbAt(const Big& x, long index)
{
    return index >= 0 && index < static_cast<long>(x.size()) ? x[static_cast<std::size_t>(index)] : 0;
}

// The 64 bits of x from bit `from` up, zeros taken below bit 0.
std::uint64_t BitsFrom(const Big& x, long from)
{
    if (from < 0) {
        return from <= -64 ? 0 : BitsFrom(x, 0) << -from;
    }
    const long index = from / kLimbBits;
    const int shift = static_cast<int>(from % kLimbBits);
    const std::uint64_t low = LimbAt(x, index) | std::uint64_t{LimbAt(x, index + 1)} << kLimbBits;
    if (shift == 0) {
        return low;
    }
    return low >> shift | std::uint64_t{LimbAt(x, index + 2)} << (64 - shift);
}

// Whether a bit below bit `below` is set.
bool AnyBitBelow(const Big& x, long below)
{
    if (below <= 0) {
        return false;
    }
    const long index = below / kLimbBits;
    const int shift = static_cast<int>(below % kLimbBits);
    for (long i = 0; i < index && i < static_cast<long>(x.size()); ++i) {
        if (x[static_cast<std::size_t>(i)] != 0) {
            return true;
        }
    }
    return shift != 0 && (LimbAt(x, index) & ((Limb{1} << shift) - 1)) != 0;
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

// x shifted left by `shift` bits.
Big Shifted(std::uint64_t x, int shift)
{
    Big result(static_cast<std::size_t>(shift / kLimbBits + 3), 0);
    const int bits = shift % kLimbBits;
    const std::size_t index = static_cast<std::size_t>(shift / kLimbBits);
    result[index] = static_cast<Limb>(x << bits);
    result[index + 1] = static_cast<Limb>(x >> (kLimbBits - bits));
    result[index + 2] = bits == 0 ? 0 : static_cast<Limb>(x >> (2 * kLimbBits - bits));
    return result;
}

void ShiftLeftInPlace(Big& x, int bits)
{
    if (bits == 0) {
        return;
    }
    for (std::size_t i = x.size(); i-- > 0;) {
        const Limb below = i == 0 ? 0 : x[i - 1];
        x[i] = x[i] << bits | below >> (kLimbBits - bits);
    }
}

// u / v by schoolbook long division on limbs, v's top bit set: the quotient
// goes to q, and u keeps the remainder in its low limbs.
void LongDivide(Big& u, const Big& v, Big& q)
{
    const std::size_t n = v.size();
    u.push_back(0);
    const std::size_t m = u.size() - n - 1;
    q.assign(m + 1, 0);
    if (n == 1) {
        std::uint64_t remainder = 0;
        for (std::size_t j = u.size(); j-- > 0;) {
            const std::uint64_t part = remainder << kLimbBits | u[j];
            if (j <= m) {
                q[j] = static_cast<Limb>(part / v[0]);
            }
            remainder = part % v[0];
            u[j] = 0;
        }
        u[0] = static_cast<Limb>(remainder);
        return;
    }
    const std::uint64_t base = std::uint64_t{1} << kLimbBits;
    for (std::size_t j = m + 1; j-- > 0;) {
        // The estimate from the top two limbs is at most two too large.
        const std::uint64_t top = std::uint64_t{u[j + n]} << kLimbBits | u[j + n - 1];
        std::uint64_t digit = top / v[n - 1];
        std::uint64_t rest = top % v[n - 1];
        while (digit >= base || digit * v[n - 2] > (rest << kLimbBits | u[j + n - 2])) {
            --digit;
            rest += v[n - 1];
            if (rest >= base) {
                break;
            }
        }
        std::int64_t borrow = 0;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t product = digit * v[i] + carry;
            carry = product >> kLimbBits;
            const std::int64_t difference = static_cast<std::int64_t>(u[i + j]) -
                                            static_cast<std::int64_t>(product & (base - 1)) + borrow;
            u[i + j] = static_cast<Limb>(difference);
            borrow = difference >> kLimbBits;
        }
        const std::int64_t last = static_cast<std::int64_t>(u[j + n]) - static_cast<std::int64_t>(carry) + borrow;
        u[j + n] = static_cast<Limb>(last);
        if (last < 0) {
            // One too large after all: add v back.
            --digit;
            std::uint64_t sum = 0;
            for (std::size_t i = 0; i < n; ++i) {
                sum = std::uint64_t{u[i + j]} + v[i] + (sum >> kLimbBits);
                u[i + j] = static_cast<Limb>(sum);
            }
            u[j + n] = static_cast<Limb>(u[j + n] + (sum >> kLimbBits));
        }
        q[j] = static_cast<Limb>(digit);
    }
}

bool IsZero(const Big& x)
{
    for (Limb limb : x) {
        if (limb != 0) {
            return false;
        }
    }
    return true;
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
    const Big product = TimesSignificand(PowerOfFive(k), x.significand);
    const int length = BitLength(product);
    const std::uint64_t high = BitsFrom(product, length - 64);
    std::uint64_t low = BitsFrom(product, length - 128);
    if (AnyBitBelow(product, length - 128)) {
        low |= 1;
    }
    return Rounded(m.sign, length - 1 + x.exponent + k, high, low);
}

// m / 10^k = (m / 5^k) / 2^k: the significand, shifted so that the integer
// quotient by 5^k has 127 or 128 bits, is divided exactly; a remainder
// becomes the sticky bit.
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
    const int divisorLength = BitLength(divisor);
    // With 2^63 <= significand < 2^64 and 2^(L-1) <= 5^k < 2^L, the
    // significand * 2^(L + 63) / 5^k lies between 2^126 and 2^128.
    const int normalize = std::countl_zero(divisor.back());
    ShiftLeftInPlace(divisor, normalize);
    Big dividend = Shifted(x.significand, divisorLength + 63 + normalize);
    Big quotient;
    LongDivide(dividend, divisor, quotient);

    std::uint64_t high = BitsFrom(quotient, 64);
    std::uint64_t low = BitsFrom(quotient, 0);
    int exponent = 64 - divisorLength + x.exponent - k;
    if ((high & Extended::kIntegerBit) == 0) {
        high = high << 1 | low >> 63;
        low <<= 1;
        --exponent;
    }
    if (!IsZero(dividend)) {
        low |= 1;
    }
    return Rounded(m.sign, exponent, high, low);
}
