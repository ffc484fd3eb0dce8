#include "parity_sort.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

// The program draws its values from 0 to 999.
constexpr std::int32_t kCountedValues = 1000;

// The members of a class are a[first], a[first + 2], ...; `idx` counts them.
std::size_t At(std::size_t first, std::size_t idx)
{
    return first + 2 * idx;
}

// Whether x belongs after y.
bool After(std::int32_t x, std::int32_t y, bool descending)
{
    return descending ? x < y : x > y;
}

void SiftDown(std::span<std::int32_t> a, std::size_t first, std::size_t root, std::size_t count, bool descending)
{
    for (;;) {
        std::size_t child = 2 * root + 1;
        if (child >= count)
            return;
        if (child + 1 < count && After(a[At(first, child + 1)], a[At(first, child)], descending))
            ++child;
        if (!After(a[At(first, child)], a[At(first, root)], descending))
            return;
        std::swap(a[At(first, root)], a[At(first, child)]);
        root = child;
    }
}

void HeapSortClass(std::span<std::int32_t> a, std::size_t first, std::size_t count, bool descending)
{
    for (std::size_t root = count / 2; root-- > 0;)
        SiftDown(a, first, root, count, descending);
    for (std::size_t end = count; end-- > 1;) {
        std::swap(a[At(first, 0)], a[At(first, end)]);
        SiftDown(a, first, 0, end, descending);
    }
}

// False, with the class untouched, when a value lies outside the counted range.
bool CountingSortClass(std::span<std::int32_t> a, std::size_t first, std::size_t count, bool descending)
{
    // A class has fewer than 2^31 members, so a 32-bit count cannot overflow.
    std::array<std::uint32_t, kCountedValues> counts{};
    for (std::size_t idx = 0; idx < count; ++idx) {
        std::int32_t value = a[At(first, idx)];
        if (value < 0 || value >= kCountedValues)
            return false;
        ++counts[static_cast<std::size_t>(value)];
    }
    std::size_t idx = 0;
    for (std::int32_t step = 0; step < kCountedValues; ++step) {
        std::int32_t value = descending ? kCountedValues - 1 - step : step;
        for (std::uint32_t c = counts[static_cast<std::size_t>(value)]; c > 0; --c)
            a[At(first, idx++)] = value;
    }
    return true;
}

void SortClass(std::span<std::int32_t> a, std::size_t first, bool descending)
{
    std::size_t count = a.size() > first ? (a.size() - first + 1) / 2 : 0;
    if (!CountingSortClass(a, first, count, descending))
        HeapSortClass(a, first, count, descending);
}

}  // namespace

void SortParityClasses(std::span<std::int32_t> a)
{
    if (a.empty())
        return;
    std::size_t lastClass = (a.size() - 1) % 2;
    SortClass(a, lastClass, true);
    SortClass(a, 1 - lastClass, false);
}
