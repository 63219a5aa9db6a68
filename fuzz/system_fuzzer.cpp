// libFuzzer target: any text as a coordinate system through the bounds checked before PROJ
// parses it (geodesy/systemtext.h) and, within them, through DescribeSystem and the check of the
// files a text names (SystemTextFault). A text out of bounds must be refused by all three with
// the same message, whichever reads it first; one within them never with a bound's message; the
// failures are CommandError alone.
#include "geodesy/datum.h"
#include "geodesy/systemtext.h"
#include "geodesy/text.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace geodesy;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // DescribeSystem bounds the text as given, trimmed of spaces and line breaks.
    const std::string_view trimmed = Trimmed(text, IsSpace);
    std::optional<std::string> bound;
    try {
        CheckSystemText(trimmed);
    } catch (const CommandError& e) {
        bound = e.message();
    }
    std::optional<std::string> described;
    try {
        DescribeSystem(text);
    } catch (const CommandError& e) {
        described = e.message();
    }
    if (bound && described != bound)
        std::abort();
    const bool boundMessage =
        described && (described->starts_with("The coordinate system's text is longer") ||
                      described->starts_with("The coordinate system's text nests"));
    if (!bound && boundMessage)
        std::abort();
    const std::optional<std::string> fault = SystemTextFault(trimmed);
    if (bound && fault != bound)
        std::abort();
    return 0;
}
