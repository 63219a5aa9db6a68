// A folder made beside an output path for a GIS file to be written in, under the file's own name
// (GDAL's drivers name a Shapefile's sidecar files after it), and moved over the path when it is
// complete. Until then the path and its sidecars keep what they had.
#pragma once

#include <string>

namespace gis {

class TemporaryFolder {
public:
    // Makes the folder "<path>.XXXXXX". Throws std::runtime_error with the system's reason.
    explicit TemporaryFolder(const std::string& path);
    // Removes the folder and what is in it, unless it was moved.
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The file of that path's name in the folder.
    std::string fileFor(const std::string& path) const;
    // Syncs every file of the folder and renames each beside `path` (the one named as the path
    // last), then removes the folder. For a Shapefile, the sidecars the old one had and the new
    // one has not (a spatial index, a .prj, a .cpg) are removed too, so they do not describe the
    // new file. Throws std::runtime_error with the system's reason.
    void moveInto(const std::string& path, bool shapefile);
    // Removes the folder and what is in it.
    void remove();
    // Removes the folder when the process is ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE.
    void removeOnSignals();

private:
    std::string folder_;
    bool live_ = false, signals_ = false;
};

} // namespace gis
