// Internal to map/: how the program and terravue-mapreader talk, and what the map's tests ask of
// the helper beyond mapreader.h.
//
// The program runs `terravue-mapreader FILE WANTED...`, each WANTED a kind letter and a name
// ("i:Bin_size_in_minutes", "s:N_segments_in_a_bin", "b:Embedded_ANT_flag", "t:version"), with
// "?" before the letter for an optional variable. The helper writes to its standard output, in
// the machine's own byte order, the magic bytes, then for each WANTED in order a record: 'V', a
// 64-bit count and that many values (4, 2 or 1 bytes each; a text's bytes), or 'N' for an
// optional variable the file lacks. It ends with 'Z' and exits 0. On any failure it writes 'E',
// a 32-bit length and the message, and exits 1.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace worldmap::internal {

inline constexpr char kReaderMagic[4] = {'T', 'V', 'M', '1'};
inline constexpr char kValues = 'V', kAbsent = 'N', kFailed = 'E', kEnd = 'Z';

// The most data a reading may bring (1 GiB: GSHHG's full resolution, the largest, holds under
// 100 MB): a count beyond it is refused before anything is allocated for it.
inline constexpr std::uint64_t kMostBytes = std::uint64_t{1} << 30;

// The helper's path: terravue-mapreader in libexec/terravue beside the running program's folder
// (from /usr/bin, /usr/libexec/terravue; in a build, from any program's folder one level down,
// libexec/terravue at the top of the build). Empty when the running program cannot be found.
std::string MapReaderPath();

// How long a reading may take before the helper is stopped (30 s: the largest file takes well
// under a second). A test sets it shorter; zero or less puts the default back.
void SetReadingTimeLimit(std::chrono::milliseconds limit);

} // namespace worldmap::internal
