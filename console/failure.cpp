#include "failure.h"

#include <cstdint>

#include "os.h"

std::string FailureAddress(const void* site)
{
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(site);
    std::uintptr_t base = OsImageBase();
    std::uint32_t offset = site != nullptr && at >= base ? static_cast<std::uint32_t>(at - base) : 0;
    std::string hex(8, '0');
    for (int i = 7; i >= 0; --i, offset >>= 4)
        hex[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[offset & 0xF];
    return hex;
}
