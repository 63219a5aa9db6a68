// A file that replaces its path only when it is complete: written to a temporary file beside it
// and renamed over the path at the end, so whatever was there stays as it was when the writing
// fails or stops. As careful tools do:
// - a symbolic link is followed: the file it points to is replaced, the link stays a link;
// - a device, a FIFO or a socket is written straight into (no temporary file, nothing renamed);
// - a file the user may not write is refused (by its permission bits, for root too), and so is a
//   directory;
// - the file replaced keeps its permissions and its group (and, for root, its owner);
// - the temporary file has a short name of its own in the same folder, so that a name near the
//   file system's limit works, and is held as a live run's while it is written, so that what a
//   killed run left is removed by the next writer in the folder and a live one's never
//   (pointlist/replacement.h).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace pointlist {

// Where an output name really leads, and what replacing the file there must keep: the one answer
// for every writer of files (OutputFile's lists, GDAL's GIS files).
struct OutputTarget {
    std::string path;     // the name, or where its symbolic links lead
    bool exists = false;  // a file is there, to be replaced (or written into)
    bool special = false; // a device, a FIFO or a socket: written into, never replaced
    mode_t mode = 0;      // the file replaced: its permissions, owner and group
    uid_t owner = 0;
    gid_t group = 0;

    // Follows the name's symbolic links and refuses what may not be written: a name ending in
    // '/', a directory, a file the user may not write (by its permission bits, for root too),
    // too many links. Throws std::runtime_error ("cannot write 'name': reason").
    static OutputTarget Resolve(const std::string& name);
    // Gives a file newly written (open as fd) the permissions and group of the file it replaces
    // (and, for root, its owner); with nothing to replace, a new file's permissions under the
    // umask.
    void keepModeAndGroup(int fd) const;
    // The folder the target is in.
    std::string folder() const;
};

class OutputFile {
public:
    // Whether opening a FIFO waits for a program to read it (as the shell's > does), or fails
    // at once when none does (for a window, which must not freeze).
    enum class Wait { ForReader, Never };

    // Creates the temporary file (or opens the device); an empty path or "-" writes standard
    // output instead. Throws std::runtime_error with a one-line message ("cannot write 'path':
    // reason").
    explicit OutputFile(const std::string& path, Wait wait = Wait::ForReader);
    // Abandons the file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* file() const { return file_; }
    // Throws std::runtime_error, abandoning the file.
    void write(std::string_view s);
    // Flushes, syncs and puts the file in place. Throws std::runtime_error, abandoning the file.
    void commit();
    // Closes and removes the temporary file; the path keeps what it had.
    void abandon();
    // Throws the error of the last failed call (errno), abandoning the file.
    [[noreturn]] void fail();

    // Removes the temporary file when the process is ended by SIGINT, SIGTERM, SIGHUP or
    // SIGPIPE, for a program that writes one output file at a time.
    void removeOnSignals();

    // The path a message quotes: shortened when it is long.
    static std::string quoted(std::string_view path);

private:
    [[noreturn]] void refuse(const std::string& reason) const;

    std::string path_;
    OutputTarget target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    bool live_ = false;   // the temporary file exists
    bool direct_ = false; // a device or FIFO written straight into
    bool signals_ = false;
};

} // namespace pointlist
