// A coordinate system's text bounded before PROJ parses it, and the texts read from files checked
// before any other reader of PROJ's (GDAL's) parses them.
//
// PROJ's parsers take any length and any depth: a PROJJSON of 114 KB nesting 2,600 objects made
// it take 1.5 GB. The longest WKT2 of the EPSG dataset's systems in PROJ 9.1 is 4.5 KB and its
// PROJJSON 6.3 KB, nesting 8 deep; its longest concatenated operation takes 17 KB of WKT2 and
// 32 KB of PROJJSON, nesting 10 deep. A text is read up to kMostSystemText bytes and
// kMostSystemDepth levels of brackets ('[', '(' and '{' outside quoted strings), eight times and
// three times as much as those need, and refused beyond them, never cut.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace geodesy {

inline constexpr std::size_t kMostSystemText = 262144; // bytes
inline constexpr int kMostSystemDepth = 32;

// Throws CommandError when the text is longer or nests deeper than that: "The coordinate system's
// text is longer than 262144 bytes, the most read (real ones take under 50000)", "The coordinate
// system's text nests brackets more than 32 deep, the most read (real ones nest at most 10)".
void CheckSystemText(std::string_view text);

// For a system text read from a file, before a reader that keeps to no bounds and to no folders
// (GDAL's PROJ) is given it: why it may not be, a sentence without its full stop: its length or
// depth (as CheckSystemText says), or a file it names that PROJ may not read (projaccess.h,
// TakeRefusedFile's reason: a file outside PROJ's data folders, a FIFO, a device, a folder). None
// when it may, a text PROJ does not read at all included. Loads PROJ.
std::optional<std::string> SystemTextFault(std::string_view text);

} // namespace geodesy
