#include "power10.h"

// A power above 10^27 is a product of the exact 10^(k mod 16) and of the
// squares 10^32, 10^64, ..., 10^4096 picked by the bits of k. Each square
// and each product is carried as a head and a tail whose sum holds about
// 128 bits, so that only the final head is rounded: squaring a rounded
// power would double its error at every step, a few hundred ulps by 10^4096.
struct Wide {
    long double head;
    long double tail;
};

// Veltkamp's split into two halves of 32 bits, whose products are exact.
static void Split(long double x, long double& high, long double& low)
{
    const long double spread = x * 4294967297.0L;  // 2^32 + 1
    high = spread - (spread - x);
    low = x - high;
}

static Wide Product(Wide x, Wide y)
{
    long double xh, xl, yh, yl;
    Split(x.head, xh, xl);
    Split(y.head, yh, yl);
    const long double head = x.head * y.head;
    const long double error = ((xh * yh - head) + xh * yl + xl * yh) + xl * yl;
    const long double tail = error + (x.head * y.tail + x.tail * y.head);
    const long double sum = head + tail;
    return {sum, tail - (sum - head)};
}

static long double ExactPower10(int k)
{
    long double power = 1;
    for (int i = 0; i < k; ++i) {
        power *= 10;
    }
    return power;
}

long double Power10(int k)
{
    if (k <= 27) {
        return ExactPower10(k);
    }
    // Smallest factors first: the running product stays far below the top of
    // the range, where the split of a factor would overflow.
    Wide power = {ExactPower10(k % 16), 0};
    Wide square = {ExactPower10(16), 0};
    for (int rest = k / 16; rest != 0; rest /= 2) {
        if (rest % 2 != 0) {
            power = Product(power, square);
        }
        if (rest > 1) {
            square = Product(square, square);
        }
    }
    return power.head;
}
