#include "geodesy/fpfault.h"

#include <cfenv>
#include <cmath>

namespace geodesy::fp {

void Clear() {
    // Reading the status words is far cheaper than writing the environment back.
    if (Faulted())
        std::feclearexcept(FE_ALL_EXCEPT);
}

void Check() {
    if (!Faulted())
        return;
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0)
        return;
    Clear();
    if (raised & FE_DIVBYZERO)
        throw CommandError(kDivisionByZero);
    if (raised & FE_OVERFLOW)
        throw CommandError(kOverflow);
    throw CommandError(kInvalidOperation);
}

double Store(long double v) {
    volatile double stored = static_cast<double>(v);
    Check();
    return stored;
}

long double Int(long double v) {
    // 2^63: the first magnitude that no longer fits a signed 64-bit integer.
    constexpr long double kLimit = 9223372036854775808.0L;
    if (!(std::fabs(v) < kLimit)) {
        Clear();
        throw CommandError(kInvalidOperation);
    }
    return std::trunc(v);
}

} // namespace geodesy::fp
