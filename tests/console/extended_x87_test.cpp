// The software extended type against the hardware it replaces: every
// operation is run on the x87 unit (64-bit significand, rounding to nearest,
// every exception masked) and in software on the same operands, and the
// results must agree bit for bit, with the same invalid, division-by-zero
// and overflow flags. The operands lean toward the edges: ties, cancellation,
// denormals, the ends of the range, NaNs and the encodings the x87 rejects.
//
// EXTENDED_X87_COUNT sets the number of operations per operation (default
// one million).
#include "extended.h"
#include "extended_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace {

constexpr unsigned kFlagMask = fpflag::kInvalid | fpflag::kZeroDivide | fpflag::kOverflow;
constexpr std::uint16_t kAll = Extended::kExponentAll;
constexpr std::uint64_t kTop = Extended::kIntegerBit;
constexpr int kMaxReported = 8;

__extension__ typedef unsigned __int128 Wide;

// ---- The x87 side -------------------------------------------------------

// Extended precision, rounding to nearest, all exceptions masked, for the
// life of one test; the programs' own setting is put back after it.
class MaskedX87 {
public:
    MaskedX87()
    {
        asm volatile("fnstcw %0" : "=m"(saved_));
        const std::uint16_t masked = 0x037F;
        asm volatile("fnclex\n\tfldcw %0" : : "m"(masked));
    }
    ~MaskedX87() { asm volatile("fnclex\n\tfldcw %0" : : "m"(saved_)); }
    MaskedX87(const MaskedX87&) = delete;
    MaskedX87& operator=(const MaskedX87&) = delete;

private:
    std::uint16_t saved_ = 0;
};

// The ten bytes of an x87 register as it lies in memory: the significand,
// then the sign and the exponent.
long double ToLongDouble(Extended a)
{
    unsigned char bytes[10];
    const std::uint16_t signExponent = static_cast<std::uint16_t>((a.sign ? 0x8000 : 0) | a.exponent);
    std::memcpy(bytes, &a.significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double value = 0;
    std::memcpy(&value, bytes, 10);
    return value;
}

Extended FromLongDouble(long double value)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &value, 10);
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    return Extended::Bits((signExponent & 0x8000) != 0, signExponent & 0x7FFF, significand);
}

// Each x87 operation loads its operands from memory, computes, stores, and
// reads the status word; the stack is left as it was found. The non-popping
// forms with st(0) as destination are used, which the AT&T syntax does not
// reverse: st(0) = a op b.
#define X87_BINARY(name, instruction)                                                        \
    Extended name(Extended a, Extended b, unsigned& flags)                                   \
    {                                                                                        \
        const long double x = ToLongDouble(a);                                               \
        const long double y = ToLongDouble(b);                                               \
        long double r;                                                                       \
        std::uint16_t status;                                                                \
        asm volatile("fnclex\n\tfldt %[y]\n\tfldt %[x]\n\t" instruction " %%st(1), %%st\n\t" \
                     "fstpt %[r]\n\tfstp %%st(0)\n\tfnstsw %[s]"                             \
                     : [r] "=m"(r), [s] "=m"(status)                                         \
                     : [x] "m"(x), [y] "m"(y));                                              \
        flags = status & kFlagMask;                                                          \
        return FromLongDouble(r);                                                            \
    }

X87_BINARY(X87Add, "fadd")
X87_BINARY(X87Subtract, "fsub")
X87_BINARY(X87Multiply, "fmul")
X87_BINARY(X87Divide, "fdiv")

#define X87_UNARY(name, instruction)                                                       \
    Extended name(Extended a, unsigned& flags)                                             \
    {                                                                                      \
        const long double x = ToLongDouble(a);                                             \
        long double r;                                                                     \
        std::uint16_t status;                                                              \
        asm volatile("fnclex\n\tfldt %[x]\n\t" instruction "\n\tfstpt %[r]\n\tfnstsw %[s]" \
                     : [r] "=m"(r), [s] "=m"(status)                                       \
                     : [x] "m"(x));                                                        \
        flags = status & kFlagMask;                                                        \
        return FromLongDouble(r);                                                          \
    }

X87_UNARY(X87Negate, "fchs")
X87_UNARY(X87Abs, "fabs")

// What a comparison instruction leaves in the processor flags, taken inside
// the asm: clang 14 may move flag-clobbering work between an asm and the
// reading of its flag outputs.
struct X87Order {
    bool carry;      // below or unordered
    bool zero;       // equal or unordered
    bool parity;     // unordered
    unsigned flags;  // of the status word
};

#define X87_COMPARE(name, instruction)                                                                       \
    X87Order name(Extended a, Extended b)                                                                    \
    {                                                                                                        \
        const long double x = ToLongDouble(a);                                                               \
        const long double y = ToLongDouble(b);                                                               \
        X87Order order;                                                                                      \
        std::uint16_t status;                                                                                \
        asm volatile("fnclex\n\tfldt %[y]\n\tfldt %[x]\n\t" instruction " %%st(1), %%st\n\t"                 \
                     "setb %[c]\n\tsete %[z]\n\tsetp %[p]\n\tfstp %%st(0)\n\tfnstsw %[s]"                    \
                     : [c] "=q"(order.carry), [z] "=q"(order.zero), [p] "=q"(order.parity), [s] "=m"(status) \
                     : [x] "m"(x), [y] "m"(y));                                                              \
        order.flags = status & kFlagMask;                                                                    \
        return order;                                                                                        \
    }

X87_COMPARE(X87CompareOrdered, "fcomip")
X87_COMPARE(X87CompareQuiet, "fucomip")

Extended X87FromInt32(std::int32_t value, unsigned& flags)
{
    long double r;
    std::uint16_t status;
    asm volatile("fnclex\n\tfildl %[v]\n\tfstpt %[r]\n\tfnstsw %[s]"
                 : [r] "=m"(r), [s] "=m"(status)
                 : [v] "m"(value));
    flags = status & kFlagMask;
    return FromLongDouble(r);
}

Extended X87FromInt64(std::int64_t value, unsigned& flags)
{
    long double r;
    std::uint16_t status;
    asm volatile("fnclex\n\tfildll %[v]\n\tfstpt %[r]\n\tfnstsw %[s]"
                 : [r] "=m"(r), [s] "=m"(status)
                 : [v] "m"(value));
    flags = status & kFlagMask;
    return FromLongDouble(r);
}

Extended X87FromDouble(double value, unsigned& flags)
{
    long double r;
    std::uint16_t status;
    asm volatile("fnclex\n\tfldl %[v]\n\tfstpt %[r]\n\tfnstsw %[s]"
                 : [r] "=m"(r), [s] "=m"(status)
                 : [v] "m"(value));
    flags = status & kFlagMask;
    return FromLongDouble(r);
}

std::uint64_t X87ToDouble(Extended a, unsigned& flags)
{
    const long double x = ToLongDouble(a);
    double r;
    std::uint16_t status;
    asm volatile("fnclex\n\tfldt %[x]\n\tfstpl %[r]\n\tfnstsw %[s]"
                 : [r] "=m"(r), [s] "=m"(status)
                 : [x] "m"(x));
    flags = status & kFlagMask;
    return std::bit_cast<std::uint64_t>(r);
}

// ---- The operands --------------------------------------------------------

class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    std::uint64_t Bits() { return random_(); }
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    bool Coin() { return (random_() & 1) != 0; }

    // A significand with the integer bit, often with long runs of zeros or
    // ones, which carries, ties and near ties are made of.
    std::uint64_t Significand()
    {
        const std::uint64_t ones = ~std::uint64_t{0};
        std::uint64_t bits = random_();
        switch (Below(8)) {
        case 0:
            bits &= ones << Below(64);  // trailing zeros
            break;
        case 1:
            bits |= ones >> Below(64);  // trailing ones
            break;
        case 2:
            bits = ones << Below(64);  // leading ones
            break;
        case 3:
            bits >>= 57 + Below(7);  // the integer bit, zeros, then a small number
            break;
        case 4:
            bits = 0;  // a power of two
            break;
        default:
            break;
        }
        return bits | kTop;
    }

    Extended Canonical(int exponent)
    {
        return Extended::Bits(Coin(), static_cast<std::uint16_t>(exponent), Significand());
    }

    Extended Denormal()
    {
        std::uint64_t bits = random_() >> 1;
        if (Coin())
            bits >>= Below(63);
        return Extended::Bits(Coin(), 0, bits);
    }

    Extended Special()
    {
        const bool sign = Coin();
        const std::uint64_t payload = random_() >> 2;
        switch (Below(10)) {
        case 0:
            return Extended::Bits(sign, 0, 0);
        case 1:
            return Extended::Bits(sign, kAll, kTop);
        case 2:  // quiet NaN, the indefinite among them
            return Extended::Bits(sign, kAll, kTop | (std::uint64_t{1} << 62) | (Coin() ? payload : 0));
        case 3:  // signalling NaN
            return Extended::Bits(sign, kAll, kTop | (payload | 1));
        case 4:  // pseudo-infinity and pseudo-NaN
            return Extended::Bits(sign, kAll, Coin() ? 0 : random_() >> 1);
        case 5:  // unnormal
            return Extended::Bits(sign, static_cast<std::uint16_t>(1 + Below(kAll - 1)),
                                  (random_() >> 1) >> Below(64));
        case 6:  // pseudo-denormal
            return Extended::Bits(sign, 0, random_() | kTop);
        case 7:
            return Extended::Bits(sign, kAll - 1, ~std::uint64_t{0});
        case 8:
            return Extended::Bits(sign, 1, kTop);
        default:
            return Extended::Bits(sign, 0, 1);
        }
    }

    // One operand of no relation to any other.
    Extended Any()
    {
        switch (Below(8)) {
        case 0:
            return Extended::Bits(Coin(), static_cast<std::uint16_t>(random_() & kAll), random_());
        case 1:
            return Denormal();
        case 2:
            return Special();
        case 3:  // near the top of the range
            return Canonical(kAll - 1 - Below(70));
        case 4:  // near the bottom
            return Canonical(1 + Below(70));
        case 5:  // of ordinary size
            return Canonical(Extended::kBias - 40 + Below(80));
        default:
            return Canonical(1 + Below(kAll - 1));
        }
    }

    // A second operand for a sum: close to the first for cancellation, or
    // below it with its shifted-out bits exactly one half, or a little more
    // or less than one half.
    Extended Addend(Extended a)
    {
        switch (Below(6)) {
        case 0: {
            const int exponent = a.exponent + Below(5) - 2;
            if (exponent < 1 || exponent >= kAll)
                return Any();
            const std::uint64_t near = a.significand + ((Bits() >> 1) >> Below(64)) * (Coin() ? 1 : -1);
            return Extended::Bits(Coin(), static_cast<std::uint16_t>(exponent), near | kTop);
        }
        case 1:
        case 2: {
            const int distance = 1 + Below(135);
            const int exponent = a.exponent - distance;
            if (exponent < 1)
                return Any();
            std::uint64_t bits = Significand();
            if (distance <= 63 && Coin()) {
                const std::uint64_t below = (std::uint64_t{1} << distance) - 1;
                bits = (bits & ~below) | (std::uint64_t{1} << (distance - 1));
                if (Below(4) == 0)
                    bits ^= 1;
            }
            return Extended::Bits(Coin(), static_cast<std::uint16_t>(exponent), bits | kTop);
        }
        case 3:
            // Just below a power of two the difference loses one place, and
            // the smallest bits of an operand 64 to 66 places down decide a
            // near tie.
            if (a.exponent > 70 && a.exponent < kAll && (a.significand & kTop) != 0) {
                const auto exponent = static_cast<std::uint16_t>(a.exponent - 64 - Below(3));
                return Extended::Bits(Coin(), exponent, kTop | (Bits() >> (61 + Below(3))));
            }
            return Any();
        default:
            return Any();
        }
    }

    // Odd integers whose product has 64 to 66 bits, each placed at the top of
    // a significand: products that are exact ties or land next to them; and
    // pairs whose exponents add up to the ends of the range.
    void Factors(Extended& a, Extended& b)
    {
        a = Any();
        b = Any();
        switch (Below(5)) {
        case 0: {
            const int aBits = 1 + Below(64);
            const int bBits = std::min(64, std::max(1, 65 - aBits + Below(3) - 1));
            a.significand = OddOfBits(aBits) << (64 - aBits);
            b.significand = OddOfBits(bBits) << (64 - bBits);
            a.exponent = static_cast<std::uint16_t>(1 + Below(kAll - 1));
            b.exponent = Clamped(Extended::kBias * 2 - a.exponent + Below(200) - 100);
            break;
        }
        case 1:
            // The product's exponent at the overflow edge, or at the denormals.
            a = Canonical(1 + Below(kAll - 1));
            b = Canonical(Clamped(EdgeExponent() + Extended::kBias - a.exponent));
            if (Coin())
                b.significand = kTop;
            if (Below(4) == 0)  // all ones: the carry out of the denormals or into overflow
                a.significand = ~std::uint64_t{0} << Below(3);
            break;
        case 2:
            if (Coin())
                b = Canonical(Extended::kBias + Below(3) - 1);
            break;
        case 3:
            // Sparse factors whose product falls a few places into the
            // denormals, where the bits shifted out decide a near tie.
            a = Extended::Bits(Coin(), Clamped(1 + Below(kAll - 1)), kTop | (Bits() >> (40 + Below(24))));
            b = Extended::Bits(Coin(), Clamped(Extended::kBias - a.exponent - Below(70)),
                               kTop | (Bits() >> (40 + Below(24))));
            if (Coin()) {  // (1 + s 2^-63)(1 + (2^m - t) 2^-63): a tie but for s t
                a.significand = kTop | (Bits() >> (60 + Below(4)));
                b.significand = kTop | ((std::uint64_t{1} << Below(62)) - (Bits() >> (60 + Below(4))));
            }
            break;
        default:
            break;
        }
    }

    // A divisor for a quotient at the edges of the range; a power of two that
    // moves a dividend's bits exactly into the denormals; one that divides
    // the dividend; or one whose quotient lies a hair above a tie.
    void Quotient(Extended& a, Extended& b)
    {
        a = Any();
        switch (Below(6)) {
        case 0:
            b = Canonical(Clamped(a.exponent - EdgeExponent() + Extended::kBias));
            if (Coin())
                b.significand = kTop;
            break;
        case 1:
            b = Extended::Bits(Coin(), Clamped(Extended::kBias + Below(70)), kTop);
            break;
        case 2:
            b = Extended::Bits(Coin(), Clamped(1 + Below(kAll - 1)), OddOfBits(1 + Below(8)) << (56 + Below(8)));
            break;
        case 3:
            NearTieQuotient(a, b);
            break;
        default:
            b = Any();
            break;
        }
    }

    // An operand for a store into a double: around the double range, its
    // ends and its denormals, and ties at the 53rd bit.
    Extended ForDouble()
    {
        if (Below(6) == 0)
            return Any();
        const int exponents[] = {Extended::kBias + Below(80) - 40, Extended::kBias + 1023 + Below(5) - 2,
                                 Extended::kBias - 1022 + Below(5) - 3, Extended::kBias - 1074 + Below(70) - 35,
                                 Extended::kBias + Below(2300) - 1150};
        Extended a = Canonical(exponents[Below(5)]);
        if (Coin()) {
            const int dropped = 11 + Below(53);  // a tie at the last place the double keeps
            const std::uint64_t below = (std::uint64_t{1} << dropped) - 1;
            a.significand = (a.significand & ~below) | (std::uint64_t{1} << (dropped - 1));
        }
        if (Below(8) == 0)
            a.significand = ~std::uint64_t{0} << Below(12);
        return a;
    }

    std::int64_t Integer()
    {
        switch (Below(4)) {
        case 0:
            return static_cast<std::int64_t>(random_());
        case 1:
            return static_cast<std::int64_t>(random_() >> Below(64)) * (Coin() ? 1 : -1);
        case 2: {
            const std::int64_t edges[] = {0, -1, 1, INT64_MIN, INT64_MAX, INT32_MIN, INT32_MAX};
            return edges[Below(7)];
        }
        default:
            return static_cast<std::int64_t>(random_() << Below(64));
        }
    }

    double Double()
    {
        if (Coin())
            return std::bit_cast<double>(random_());
        constexpr std::uint64_t kExponentMask = std::uint64_t{0x7FF} << 52;
        std::uint64_t bits = random_();
        switch (Below(4)) {
        case 0:
            bits &= ~kExponentMask;  // zero or denormal
            if (Coin())
                bits &= ~(~std::uint64_t{0} << Below(53)) | (std::uint64_t{1} << 63);
            break;
        case 1:
            bits |= kExponentMask;  // infinity or NaN
            if (Coin())
                bits &= ~((std::uint64_t{1} << 51) - 1);
            break;
        default:
            break;
        }
        return std::bit_cast<double>(bits);
    }

private:
    // A biased exponent at the top of the range or near the denormals.
    int EdgeExponent() { return Coin() ? kAll - 1 + Below(3) - 1 : Below(130) - 66; }

    static std::uint16_t Clamped(int exponent)
    {
        return static_cast<std::uint16_t>(std::clamp(exponent, 1, kAll - 1));
    }

    // Significands with x * 2^64 = q * y + (y + 1) / 2 for an odd y: the
    // first 64 quotient bits are followed by a one, 63 zeros and a remainder,
    // which only a sticky remainder tells from a tie.
    void NearTieQuotient(Extended& a, Extended& b)
    {
        const Wide modulus = Wide{1} << 65;
        const std::uint64_t y = random_() | kTop | 1;
        Wide inverse = y;  // Newton's iteration for y^-1 modulo 2^65
        for (int i = 0; i < 7; ++i)
            inverse = (inverse * (2 - y * inverse)) % modulus;
        const Wide q = (modulus - inverse) % modulus;  // y * q = -1 modulo 2^65
        const Wide x = (y * q + 1) >> 65;
        if (x >> 63 != 1) {
            b = Any();
            return;
        }
        a = Extended::Bits(Coin(), Clamped(1 + Below(kAll - 1)), static_cast<std::uint64_t>(x));
        b = Extended::Bits(Coin(), Clamped(Extended::kBias + Below(5) - 2), y);
    }

    std::uint64_t OddOfBits(int n)
    {
        const std::uint64_t top = std::uint64_t{1} << (n - 1);
        return (n == 64 ? random_() : random_() & (top - 1)) | top | 1;
    }

    std::mt19937_64 random_;
};

long Count()
{
    static const long count = [] {
        const char* text = std::getenv("EXTENDED_X87_COUNT");
        return text != nullptr ? std::atol(text) : 1000000;
    }();
    return count;
}

// Counts one operation's agreements and reports its first mismatches.
class Tally {
public:
    explicit Tally(const char* name) : name_(name) {}
    ~Tally()
    {
        std::printf("[ x87      ] %-8s %9ld operations, %ld mismatches; x87 results: %ld invalid, %ld zero-divide, "
                    "%ld overflow, %ld denormal, %ld zero\n",
                    name_, count_, mismatches_, invalid_, zeroDivide_, overflow_, denormal_, zero_);
        EXPECT_EQ(mismatches_, 0) << name_;
    }
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    void Check(bool same, const std::function<std::string()>& describe)
    {
        ++count_;
        if (same)
            return;
        if (++mismatches_ <= kMaxReported)
            ADD_FAILURE() << name_ << ": " << describe();
    }

    // What the x87 gave, to show how often the operands reach the edges.
    void Note(unsigned flags, bool denormal, bool zero)
    {
        invalid_ += (flags & fpflag::kInvalid) != 0;
        zeroDivide_ += (flags & fpflag::kZeroDivide) != 0;
        overflow_ += (flags & fpflag::kOverflow) != 0;
        denormal_ += denormal;
        zero_ += zero;
    }

    void Note(unsigned flags, Extended result)
    {
        Note(flags, result.exponent == 0 && result.significand != 0,
             result.exponent == 0 && result.significand == 0);
    }

private:
    const char* name_;
    long count_ = 0;
    long mismatches_ = 0;
    long invalid_ = 0;
    long zeroDivide_ = 0;
    long overflow_ = 0;
    long denormal_ = 0;
    long zero_ = 0;
};

using Binary = Extended (*)(Extended, Extended);
using X87Binary = Extended (*)(Extended, Extended, unsigned&);

void CheckBinary(Tally& tally, Binary soft, X87Binary hard, Extended a, Extended b)
{
    unsigned hardFlags = 0;
    const Extended want = hard(a, b, hardFlags);
    ExtendedFlags = 0;
    const Extended got = soft(a, b);
    tally.Note(hardFlags, want);
    tally.Check(SameBits(got, want) && ExtendedFlags == hardFlags, [&] {
        return FieldsOf(a) + " , " + FieldsOf(b) + ": x87 " + FieldsOf(want) + " flags " +
               std::to_string(hardFlags) + ", software " + FieldsOf(got) + " flags " +
               std::to_string(ExtendedFlags);
    });
}

Extended Add(Extended a, Extended b)
{
    return a + b;
}
Extended Subtract(Extended a, Extended b)
{
    return a - b;
}
Extended Multiply(Extended a, Extended b)
{
    return a * b;
}
Extended Divide(Extended a, Extended b)
{
    return a / b;
}

TEST(ExtendedX87, AdditionAndSubtraction)
{
    MaskedX87 x87;
    Operands operands(1);
    Tally add("+");
    Tally subtract("-");
    for (long i = 0; i < Count(); ++i) {
        const Extended a = operands.Any();
        const Extended b = operands.Addend(a);
        CheckBinary(add, Add, X87Add, a, b);
        CheckBinary(add, Add, X87Add, b, a);
        CheckBinary(subtract, Subtract, X87Subtract, a, b);
        CheckBinary(subtract, Subtract, X87Subtract, b, a);
    }
}

TEST(ExtendedX87, Multiplication)
{
    MaskedX87 x87;
    Operands operands(2);
    Tally multiply("*");
    for (long i = 0; i < Count(); ++i) {
        Extended a, b;
        operands.Factors(a, b);
        CheckBinary(multiply, Multiply, X87Multiply, a, b);
    }
}

TEST(ExtendedX87, Division)
{
    MaskedX87 x87;
    Operands operands(3);
    Tally divide("/");
    for (long i = 0; i < Count(); ++i) {
        Extended a, b;
        operands.Quotient(a, b);
        CheckBinary(divide, Divide, X87Divide, a, b);
    }
}

TEST(ExtendedX87, Comparisons)
{
    MaskedX87 x87;
    Operands operands(4);
    Tally tallies[] = {Tally("=="), Tally("!="), Tally("<"), Tally("<="), Tally(">"), Tally(">=")};
    for (long i = 0; i < Count(); ++i) {
        const Extended a = operands.Any();
        Extended b = operands.Coin() ? operands.Addend(a) : operands.Any();
        if (operands.Below(8) == 0)
            b = a;
        const X87Order quiet = X87CompareQuiet(a, b);
        const X87Order ordered = X87CompareOrdered(a, b);
        const bool unordered = ordered.parity;
        const bool want[] = {
            !quiet.parity && quiet.zero,     quiet.parity || !quiet.zero,
            !unordered && ordered.carry,     !unordered && (ordered.carry || ordered.zero),
            !ordered.carry && !ordered.zero, !ordered.carry,
        };
        const unsigned wantFlags[] = {quiet.flags,   quiet.flags,   ordered.flags,
                                      ordered.flags, ordered.flags, ordered.flags};
        bool got[6];
        unsigned gotFlags[6];
        const std::function<bool(Extended, Extended)> soft[] = {
            [](Extended x, Extended y) { return x == y; }, [](Extended x, Extended y) { return x != y; },
            [](Extended x, Extended y) { return x < y; },  [](Extended x, Extended y) { return x <= y; },
            [](Extended x, Extended y) { return x > y; },  [](Extended x, Extended y) { return x >= y; },
        };
        for (int k = 0; k < 6; ++k) {
            ExtendedFlags = 0;
            got[k] = soft[k](a, b);
            gotFlags[k] = ExtendedFlags;
            tallies[k].Note(wantFlags[k], false, false);
            tallies[k].Check(got[k] == want[k] && gotFlags[k] == wantFlags[k], [&] {
                return FieldsOf(a) + " , " + FieldsOf(b) + ": x87 " + std::to_string(want[k]) + " flags " +
                       std::to_string(wantFlags[k]) + ", software " + std::to_string(got[k]) + " flags " +
                       std::to_string(gotFlags[k]);
            });
        }
    }
}

void CheckUnary(Tally& tally, Extended (*soft)(Extended), Extended (*hard)(Extended, unsigned&), Extended a)
{
    unsigned hardFlags = 0;
    const Extended want = hard(a, hardFlags);
    ExtendedFlags = 0;
    const Extended got = soft(a);
    tally.Note(hardFlags, want);
    tally.Check(SameBits(got, want) && ExtendedFlags == hardFlags, [&] {
        return FieldsOf(a) + ": x87 " + FieldsOf(want) + " flags " + std::to_string(hardFlags) + ", software " +
               FieldsOf(got) + " flags " + std::to_string(ExtendedFlags);
    });
}

TEST(ExtendedX87, NegationAndAbs)
{
    MaskedX87 x87;
    Operands operands(5);
    Tally negate("negate");
    Tally abs("abs");
    for (long i = 0; i < Count(); ++i) {
        const Extended a = operands.Any();
        CheckUnary(
            negate, [](Extended x) { return -x; }, X87Negate, a);
        CheckUnary(abs, Abs, X87Abs, a);
    }
}

TEST(ExtendedX87, FromIntegersAndDoubles)
{
    MaskedX87 x87;
    Operands operands(6);
    Tally int32("int32");
    Tally int64("int64");
    Tally fromDouble("double");
    for (long i = 0; i < Count(); ++i) {
        const std::int64_t wide = operands.Integer();
        const auto narrow = static_cast<std::int32_t>(operands.Coin() ? wide : wide >> 32);
        const double real = operands.Double();
        unsigned hardFlags = 0;

        Extended want = X87FromInt32(narrow, hardFlags);
        ExtendedFlags = 0;
        Extended got = Extended(narrow);
        int32.Note(hardFlags, want);
        int32.Check(SameBits(got, want) && ExtendedFlags == hardFlags, [&] {
            return std::to_string(narrow) + ": x87 " + FieldsOf(want) + ", software " + FieldsOf(got);
        });

        want = X87FromInt64(wide, hardFlags);
        ExtendedFlags = 0;
        got = Extended(wide);
        int64.Note(hardFlags, want);
        int64.Check(SameBits(got, want) && ExtendedFlags == hardFlags, [&] {
            return std::to_string(wide) + ": x87 " + FieldsOf(want) + ", software " + FieldsOf(got);
        });

        want = X87FromDouble(real, hardFlags);
        ExtendedFlags = 0;
        got = Extended(real);
        fromDouble.Note(hardFlags, want);
        fromDouble.Check(SameBits(got, want) && ExtendedFlags == hardFlags, [&] {
            return std::to_string(std::bit_cast<std::uint64_t>(real)) + ": x87 " + FieldsOf(want) + " flags " +
                   std::to_string(hardFlags) + ", software " + FieldsOf(got) + " flags " +
                   std::to_string(ExtendedFlags);
        });
    }
}

TEST(ExtendedX87, ToDouble)
{
    MaskedX87 x87;
    Operands operands(7);
    Tally toDouble("ToDouble");
    for (long i = 0; i < Count(); ++i) {
        const Extended a = operands.ForDouble();
        unsigned hardFlags = 0;
        const std::uint64_t want = X87ToDouble(a, hardFlags);
        ExtendedFlags = 0;
        const std::uint64_t got = std::bit_cast<std::uint64_t>(ToDouble(a));
        constexpr std::uint64_t kDoubleExponent = std::uint64_t{0x7FF} << 52;
        constexpr std::uint64_t kDoubleMagnitude = ~(std::uint64_t{1} << 63);
        toDouble.Note(hardFlags, (want & kDoubleExponent) == 0 && (want & kDoubleMagnitude) != 0,
                      (want & kDoubleMagnitude) == 0);
        toDouble.Check(got == want && ExtendedFlags == hardFlags, [&] {
            char text[100];
            std::snprintf(text, sizeof text, ": x87 %016llX flags %u, software %016llX flags %u",
                          static_cast<unsigned long long>(want), hardFlags,
                          static_cast<unsigned long long>(got), ExtendedFlags);
            return FieldsOf(a) + text;
        });
    }
}

}  // namespace
