#include "multiword.h"

namespace multiword {

void ShiftRightJam(std::uint64_t* m, int n, long d)
{
    if (d <= 0)
        return;
    bool sticky = false;
    if (d >= 64L * n) {
        for (int i = 0; i < n; ++i) {
            sticky |= m[i] != 0;
            m[i] = 0;
        }
        m[n - 1] = sticky;
        return;
    }
    int words = static_cast<int>(d / 64), bits = static_cast<int>(d % 64);
    for (int i = n - words; i < n; ++i)
        sticky |= m[i] != 0;
    for (int i = n - 1; i >= 0; --i)
        m[i] = i >= words ? m[i - words] : 0;
    if (bits != 0) {
        sticky |= (m[n - 1] << (64 - bits)) != 0;
        for (int i = n - 1; i > 0; --i)
            m[i] = (m[i] >> bits) | (m[i - 1] << (64 - bits));
        m[0] >>= bits;
    }
    if (sticky)
        m[n - 1] |= 1;
}

}  // namespace multiword
