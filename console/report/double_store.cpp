#include "double_store.h"

#include "failure.h"
#include "os.h"

namespace {

// The faults in the order the report names them when several are raised.
void CheckFlagsAt(const void* site)
{
    const unsigned flags = ExtendedFlags;
    ExtendedFlags = 0;
    if (flags & fpflag::kInvalid)
        RunError(Failure::InvalidOp, 0, site);
    if (flags & fpflag::kZeroDivide)
        RunError(Failure::ZeroDivide, 0, site);
    if (flags & fpflag::kOverflow)
        RunError(Failure::Overflow, 0, site);
}

}  // namespace

REPORTS_CALLER double StoreDouble(Extended value)
{
    // The rounding comes first: a value beyond the double range raises the
    // overflow flag in it.
    const double stored = ToDouble(value);
    CheckFlagsAt(OS_CALLER_SITE());
    return stored;
}
