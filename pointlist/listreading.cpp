#include "pointlist/listreading.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <stdexcept>

namespace pointlist {

std::optional<WholeList> ReadWholeList(std::FILE* file, const ReadChoices& choices,
                                       std::size_t sizeHint) {
    WholeList list;
    ChunkReader reader(file, choices);
    if (auto all = reader.read(SIZE_MAX, SIZE_MAX, sizeHint)) {
        list.text = std::move(all->text);
        list.lineEnds = std::move(all->lineEnds);
        list.lineNumbers = std::move(all->lineNumbers);
        list.tooLong = std::move(all->tooLong);
    }
    if (reader.failed())
        return std::nullopt;
    list.layout = reader.layout();
    list.header = reader.header();
    list.byteOrderMark = reader.hadByteOrderMark();
    list.columns = list.header.size();
    // Without a header, as many columns as the first rows have.
    std::vector<std::string> fields;
    for (std::size_t k = 0; k < list.lineEnds.size() && k < 1000; ++k) {
        const std::string_view line = lineAt(list.text, list.lineEnds, k);
        if (!carriesNoRow(line) && splitFields(line, list.layout.delimiter, fields))
            list.columns = std::max(list.columns, fields.size());
    }
    // The room the text grew into given back, unless it is little (that would copy it all).
    if (list.text.capacity() - list.text.size() > list.text.size() / 8)
        list.text.shrink_to_fit();
    if (list.lineEnds.capacity() - list.lineEnds.size() > list.lineEnds.size() / 8)
        list.lineEnds.shrink_to_fit();
    return list;
}

namespace {

// The outcome of a list read from a file that failed or stopped.
ReadOutcome Ended(const InputFile& file, const std::string& reason) {
    ReadOutcome outcome;
    if (file.stopped()) {
        outcome.status = ReadOutcome::Status::Stopped;
        return outcome;
    }
    const ReadError failure = file.failure();
    outcome.failure = failure.kind();
    outcome.reason =
        failure.kind() == ReadError::Kind::System && !reason.empty() ? reason : failure.reason();
    return outcome;
}

std::mutex sourcePauseLock;
std::function<void(const std::string&)> sourcePause;

void PauseBeforeASource(const std::string& name) {
    std::function<void(const std::string&)> pause;
    {
        const std::scoped_lock lock(sourcePauseLock);
        pause = sourcePause;
    }
    if (pause)
        pause(name);
}

} // namespace

void setSourcePauseForTests(std::function<void(const std::string& name)> pause) {
    const std::scoped_lock lock(sourcePauseLock);
    sourcePause = std::move(pause);
}

ReadOutcome ReadList(const std::string& name, const ReadOptions& options, std::stop_token stop,
                     ReadProgress& progress) {
    ReadOutcome outcome;
    try {
        // Opened first as a file: a folder is refused, a FIFO opened without waiting for a
        // writer. A file another reader reads (GIS) is limited by the text it makes.
        const InputFile input(name, {stop, options.limit, &progress.bytes});
        progress.size = input.size();
        std::unique_ptr<ListSource> source;
        if (options.openSource) {
            PauseBeforeASource(name);
            source = options.openSource(name, input.regular());
        }
        if (stop.stop_requested()) {
            outcome.status = ReadOutcome::Status::Stopped;
            return outcome;
        }
        if (source) {
            progress.size = 0;
            const InputFile text(source->file(), name, {stop, options.limit, &progress.bytes});
            outcome.list = ReadWholeList(text.file(), source->choices());
            if (!outcome.list) {
                const std::string error = source->error();
                return Ended(text, error.empty() ? "the file could not be read" : error);
            }
            outcome.list->fromSource = true;
            outcome.list->system = source->system();
            outcome.details = source->details();
        } else {
            // A file larger than the limit is refused before anything of it is read.
            if (input.size() > options.limit)
                throw ReadError(input.quotedName(), ReadError::Kind::TooLarge, kTooLarge);
            outcome.list = ReadWholeList(input.file(), {}, input.size());
            if (!outcome.list)
                return Ended(input, "the file could not be read");
        }
        outcome.status = ReadOutcome::Status::Read;
    } catch (const ReadError& e) {
        outcome = {};
        outcome.failure = e.kind();
        outcome.reason = e.reason();
    } catch (const std::bad_alloc&) {
        outcome = {};
        outcome.reason = "there is not enough memory for it";
    } catch (const std::runtime_error& e) {
        // The other reader's own message.
        outcome = {};
        outcome.reason = e.what();
    }
    return outcome;
}

ListReading::ListReading(std::string name, ReadOptions options, std::function<void()> done)
    : progress_(std::make_shared<ReadProgress>()),
      task_([name = std::move(name), options = std::move(options), progress = progress_](
                std::stop_token stop) { return ReadList(name, options, stop, *progress); },
            std::move(done)) {
    task_.setGrace(kGrace);
}

} // namespace pointlist
