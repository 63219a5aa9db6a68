// A whole list read into memory, as the Point List window shows it: its file opened (a text
// list, or a file another reader turns into one, a GIS file's features), read on a thread of its
// own (ListReading) with its progress known, stopped at once when asked however slowly the file
// comes, and refused past a size, so that memory stays bounded.
#pragma once

#include "pointlist/chunks.h"
#include "pointlist/input.h"
#include "pointlist/task.h"

#include <any>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace pointlist {

// A list read whole: its records (with their line ends) in one text, its delimiter and header
// found.
struct WholeList {
    std::string text;
    std::vector<std::size_t> lineEnds;    // where each record (with its line end) ends
    std::vector<std::size_t> lineNumbers; // each record's line, when one spans several lines
    std::vector<std::uint32_t> tooLong;   // records longer than the longest line, ascending
    Layout layout;
    std::vector<std::string> header;
    // The columns to show: the header's, or as many as the first rows have.
    std::size_t columns = 0;
    bool byteOrderMark = false;
    // Made by another reader (ListSource): a GIS file's features, in its coordinate system.
    bool fromSource = false;
    std::string system;
};

// Reads a whole list with the choices given (a source's longest record); none when the file
// cannot be read to its end (a read error, a stop). `sizeHint`, the file's size where it is
// known, spares growing the text as it is read.
std::optional<WholeList> ReadWholeList(std::FILE* file, const ReadChoices& choices = {},
                                       std::size_t sizeHint = 0);

// A file that another reader turns into a list (a GIS file's features through GDAL): its text,
// and why it stopped early.
class ListSource {
public:
    virtual ~ListSource() = default;
    virtual std::FILE* file() = 0;
    // Why the text ended early (the reader's message); empty when it did not.
    virtual std::string error() const = 0;
    // The coordinate system of its points ("EPSG:27700", or a WKT), empty for none.
    virtual std::string system() const = 0;
    // What its text is read with (a GIS file's features take a longest record of their own).
    virtual ReadChoices choices() const { return {}; }
    // What else it tells of its list once the text is read whole, for the one who reads it (a
    // GIS file's columns): ReadOutcome::details. Made on the reading's thread.
    virtual std::any details() const { return {}; }
};
// Opens a file as such a source; none where it is not one (it is read as a text list). Throws
// std::runtime_error with the reader's message when it is one that cannot be read.
using OpenListSource =
    std::function<std::unique_ptr<ListSource>(const std::string& name, bool regular)>;

// What reading a list came to: the list, or why there is none.
struct ReadOutcome {
    enum class Status { Read, Stopped, Failed };
    Status status = Status::Failed;
    std::optional<WholeList> list;
    // A source's details of the list read (ListSource::details); empty for a text list.
    std::any details;
    // A failure's kind and reason (ReadError::Kind::System for a reader's own message).
    ReadError::Kind failure = ReadError::Kind::System;
    std::string reason;
};

// How a list is read: the largest list taken (bytes of text), and the readers of files that are
// not text lists.
struct ReadOptions {
    std::size_t limit = SIZE_MAX;
    OpenListSource openSource;
};

// The progress of a reading, from any thread: the bytes read, and the file's size where it is
// known (0 for a FIFO, a device, a source's text).
struct ReadProgress {
    std::atomic<std::size_t> bytes{0};
    std::atomic<std::size_t> size{0};
};

// For the tests: a pause the opening of every source (ReadOptions::openSource) takes first, given
// the file's name, standing for a library call that does not return soon and cannot be stopped
// (GDAL waiting inside its own opening of a file), until the pause returns. Lifted by nullptr;
// nothing pauses otherwise.
void setSourcePauseForTests(std::function<void(const std::string& name)> pause);

// Reads a whole list on the calling thread, as ListReading does on its own; `stop` ends it at
// once (Status::Stopped).
ReadOutcome ReadList(const std::string& name, const ReadOptions& options, std::stop_token stop,
                     ReadProgress& progress);

// A list read on a thread of its own.
class ListReading {
public:
    // Starts reading. `done` is called on the reading's thread once the outcome is ready, unless
    // the reading was given up before (ListReading's destructor).
    ListReading(std::string name, ReadOptions options, std::function<void()> done);
    // Gives the reading up unless it has ended: stopped (a FIFO let go within kGrace), or
    // where a call it is in cannot be stopped (a library opening a file, a read of a slow file
    // system), left to end by itself, what it read dropped.
    ~ListReading() = default;
    static constexpr std::chrono::milliseconds kGrace{300};

    void stop() { task_.stop(); }
    bool finished() const { return task_.finished(); }
    // The outcome, once finished (taken once).
    ReadOutcome take() { return task_.take(); }
    std::size_t bytesRead() const { return progress_->bytes; }
    std::size_t size() const { return progress_->size; }

private:
    std::shared_ptr<ReadProgress> progress_;
    Task<ReadOutcome> task_;
};

} // namespace pointlist
