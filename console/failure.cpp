/*
 * Formats an address as eight hex digits of its offset from the image base, without a terminator.
 */
#include "failure.h"

#include <cstdint>

#include "os.h"

void FailureAddressInto(const void* site, char (&hex)[8])
{
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(site);
    std::uintptr_t base = OsImageBase();
    // Null or an address below the base gives 00000000, not a wrapped difference.
    std::uint32_t offset = site != nullptr && at >= base ? static_cast<std::uint32_t>(at - base) : 0;
    for (int i = 7; i >= 0; --i, offset >>= 4)
        hex[i] = "0123456789ABCDEF"[offset & 0xF];
}

std::string FailureAddress(const void* site)
{
    char hex[8];
    FailureAddressInto(site, hex);
    return std::string(hex, sizeof hex);
}
