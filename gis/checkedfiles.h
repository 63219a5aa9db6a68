// What GDAL writes for a GIS file, every byte checked.
//
// Many of GDAL's drivers (GeoJSON, KML, GML, GeoJSONSeq, PGDUMP among them) do not look at what
// writing, flushing and closing their files return: on a full disk they stop writing without a
// word and the file is cut short. GDAL's files of a GIS file written here go through a file
// system of the program's own in GDAL's (a VSI plugin, "/vsiterravue/" before the real name),
// which writes them with the C library and keeps the first failure of any write, flush,
// truncation, seek or close; standard output (/vsistdout/) is written the same way. The writer
// asks after each chunk and before it puts the file in place.
#pragma once

#include "gis/gdallibrary.h"

#include <memory>
#include <string>

namespace gis {

class CheckedWriting {
public:
    // Checks the files GDAL writes in `folder` by the names name() gives or, where `folder` is
    // empty, GDAL's standard output. Installs the file system in GDAL the first time.
    CheckedWriting(const GdalFunctions& gdal, const std::string& folder);
    ~CheckedWriting();
    CheckedWriting(const CheckedWriting&) = delete;
    CheckedWriting& operator=(const CheckedWriting&) = delete;

    // The name GDAL is given for a file (a path in the folder).
    static std::string name(const std::string& file);
    // The first failure (the system's reason: "No space left on device"); empty when there was
    // none. For standard output, flushes it first.
    std::string failure();

    struct Record;

private:
    std::shared_ptr<Record> record_;
    bool standardOutput_ = false;
};

} // namespace gis
