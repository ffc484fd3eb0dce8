/*
 * Formats a failure site as image-relative hex digits; the string form wraps the heap-free one.
 */
#include "failure.h"

#include <cstdint>

#include "digits.h"
#include "os.h"

void FailureAddressInto(const void* site, char (&hex)[8])
{
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(site);
    std::uintptr_t base = OsImageBase();
    // A site below the image base also gives 0, since the unsigned subtraction would wrap.
    std::uint32_t offset = site != nullptr && at >= base ? static_cast<std::uint32_t>(at - base) : 0;
    WriteDigitsBackward(hex + sizeof hex, offset, 16, sizeof hex);
}

std::string FailureAddress(const void* site)
{
    char hex[8];
    FailureAddressInto(site, hex);
    return std::string(hex, sizeof hex);
}
