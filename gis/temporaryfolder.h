// A folder made beside an output file for a GIS file to be written in, under the file's own name
// (GDAL's drivers name a Shapefile's sidecar files after it), and moved over the file when it is
// complete. Until then the file and its sidecars keep what they had. The output is taken as
// pointlist::OutputTarget finds it: a symbolic link's target is what is replaced, and the files
// put in place keep the permissions and group of those they replace. The folder is held as a
// live run's, and a set of files is put in place whole, as pointlist/replacement.h tells.
#pragma once

#include "pointlist/output.h"

#include <string>

namespace gis {

class TemporaryFolder {
public:
    // Makes the folder ".terravue-XXXXXX" beside the target (a short name, so that a file's name
    // near the file system's limit still fits), after removing what dead runs left there. Throws
    // std::runtime_error with the system's reason.
    explicit TemporaryFolder(const pointlist::OutputTarget& target);
    // Removes the folder and what is in it, unless it was moved.
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The target's file in the folder, under the target's name.
    std::string file() const;
    // Syncs every file of the folder and, with the folder beside the target locked, renames each
    // beside the target (the target's own last) as one set (pointlist::putInPlace), then removes
    // the folder. Each keeps the permissions and group of the file it replaces, or else those of
    // the target. For a Shapefile, the sidecars the old one had and the new one has not (a
    // spatial index, a .prj, a .cpg) are removed too, so they do not describe the new file.
    // Throws std::runtime_error with the system's reason.
    void moveInto(bool shapefile);
    // Removes the folder and what is in it.
    void remove();
    // Removes the folder when the process is ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE.
    void removeOnSignals();

private:
    pointlist::OutputTarget target_;
    std::string folder_;
    int fd_ = -1; // the folder, held as live
    bool live_ = false, signals_ = false;
};

} // namespace gis
