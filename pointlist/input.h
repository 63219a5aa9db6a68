// A list's file opened for reading, for every reader of lists (terravue-convert, the Point List
// window): a regular file, a FIFO or a device, or standard input; a directory is refused. A
// reading may be watched (ReadWatch): stopped when asked, however slowly the file comes, refused
// past a size, its bytes counted for a progress bar.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <string>

namespace pointlist {

// The reason of a reading refused past its limit.
inline constexpr const char* kTooLarge = "it is larger than the reading takes";

// Why a list cannot be read: "cannot read 'name': reason".
class ReadError : public std::runtime_error {
public:
    enum class Kind {
        System,    // the system's reason (strerror), or a reader's own
        Directory, // the name is a directory's
        TooLarge,  // past the reading's limit (ReadWatch::limit)
        Stopped,   // stopped when asked
    };
    ReadError(const std::string& name, Kind kind, const std::string& reason);
    Kind kind() const { return kind_; }
    // The reason alone ("it is a directory, not a file").
    const std::string& reason() const { return reason_; }

private:
    Kind kind_;
    std::string reason_;
};

// How a reading is watched: asked to stop through `stop`; refused past `limit` bytes; its bytes
// counted into `bytes`, from any thread.
struct ReadWatch {
    std::stop_token stop;
    std::size_t limit = SIZE_MAX;
    std::atomic<std::size_t>* bytes = nullptr;

    bool watches() const { return stop.stop_possible() || limit != SIZE_MAX || bytes != nullptr; }
};

class InputFile {
public:
    // Opens a list's file; an empty name or "-" reads standard input. Refuses a directory. A FIFO
    // is opened as the shell's < opens it, waiting for a writer, unless the reading is watched:
    // then it is opened at once, and the reading waits a tenth of a second at a time, so that a
    // stop is seen however slowly the file comes. Throws ReadError.
    explicit InputFile(const std::string& name, ReadWatch watch = {});
    // Reads the text another reader makes (a GIS file's features), watched.
    InputFile(std::FILE* text, const std::string& name, ReadWatch watch);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::FILE* file() const { return file_; }
    // A regular file, and its size (0 for anything else).
    bool regular() const { return regular_; }
    std::size_t size() const { return size_; }
    // The name as a message quotes it ('points.csv', or standard input).
    const std::string& quotedName() const { return quoted_; }
    // Whether the reading ended because it was stopped or passed the limit: a read error of the
    // file, as the readers of lists see it (LineReader::failed()), with this reason.
    bool stopped() const;
    bool tooLarge() const;
    // The error that ended the reading, for a reading that failed: stopped, too large, or the
    // system's reason.
    ReadError failure() const;

    // The state of a watched reading, which the stream's functions keep.
    struct Watched;

private:
    std::string quoted_;
    std::FILE* file_ = nullptr;
    bool regular_ = false;
    bool ownsFile_ = true;
    std::size_t size_ = 0;
    std::unique_ptr<Watched> watched_;
};

} // namespace pointlist
