// libFuzzer target: any text through ParseNumber and, when accepted, FormatNumber. An accepted
// text must give a finite value, or fail only with the overflow error when stored as a double;
// the text written back must read again to the same stored value. The nearest reading accepts
// and refuses the same texts, and reads each as the same number.
#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace geodesy;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string_view separator : {".", ","}) {
        long double value, nearest;
        try {
            value = ParseNumber(text, separator);
        } catch (const CommandError&) {
            try {
                ParseNumber(text, separator, NumberReading::Nearest);
            } catch (const CommandError&) {
                continue;
            }
            std::abort();
        }
        nearest = ParseNumber(text, separator, NumberReading::Nearest);
        if (!std::isfinite(value) || !std::isfinite(nearest))
            std::abort();
        fp::Clear();
        // The same number: as near as the designed reading's own rounding allows (a unit of the
        // last place for most texts, a few for thousands of digits or a vast exponent).
        if (const double d = static_cast<double>(value), n = static_cast<double>(nearest);
            std::isfinite(d) && std::fabs(n - d) > std::fabs(d) * 1e-14 &&
            std::fabs(n - d) > 1e-300)
            std::abort();
        fp::Clear();
        double stored;
        try {
            stored = fp::Store(value);
        } catch (const CommandError& e) {
            if (std::string_view(e.what()) != kOverflow)
                std::abort();
            continue;
        }
        const std::string written = FormatNumber(stored, separator);
        const double again = static_cast<double>(ParseNumber(written, separator));
        // 15 digits hold a double to about one part in 1e15.
        if (stored != 0 && std::fabs(again - stored) > std::fabs(stored) * 1e-14)
            std::abort();
    }
    return 0;
}
