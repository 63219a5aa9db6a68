// terravue-convert: a whole file of points through one of the calculator's commands.
//
// The main thread reads the input in chunks of rows and writes the converted chunks in their
// order; worker threads, one per core, convert the chunks (ChunkWorkers).
#include "cli/exitstatus.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "pointlist/chunks.h"
#include "pointlist/columns.h"
#include "pointlist/convert.h"
#include "pointlist/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace pointlist;

constexpr const char* kProgram = "terravue-convert";
constexpr std::size_t kChunkLines = 4096;
constexpr std::size_t kChunkBytes = 1 << 20;

// Writes a text that may hold NUL bytes (from a field) to standard error whole.
void printError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

int run(int argc, char** argv) {
    const cli::Options options = cli::ParseOptions(argc, argv);
    const commands::Command& command = *options.parameters.command;

    std::unique_ptr<RowConverter> converter;
    try {
        converter = std::make_unique<RowConverter>(options.parameters);
    } catch (const ParameterError& e) {
        cli::UsageError(cli::Describe(e, command));
    }

    const std::string inputName = options.input.empty() || options.input == "-"
                                      ? std::string("standard input")
                                      : "'" + options.input + "'";
    std::FILE* input = stdin;
    if (!options.input.empty() && options.input != "-") {
        input = std::fopen(options.input.c_str(), "rb");
        if (!input)
            cli::UsageError("cannot read " + inputName + ": " + std::strerror(errno));
    }
    std::size_t inputSize = 0;
    struct stat st {};
    if (::fstat(::fileno(input), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            cli::UsageError("cannot read " + inputName + ": it is a directory");
        if (S_ISREG(st.st_mode))
            inputSize = static_cast<std::size_t>(st.st_size);
    }
    cli::Progress progress(!options.quiet && ::isatty(2), inputSize);

    ChunkReader reader(input);
    std::unique_ptr<OutputFile> output;
    try {
        output = std::make_unique<OutputFile>(options.output);
    } catch (const std::runtime_error& e) {
        cli::UsageError(e.what());
    }
    output->removeOnSignals();
    std::vector<char> outBuffer(1 << 20);
    std::setvbuf(output->file(), outBuffer.data(), _IOFBF, outBuffer.size());
    // A failed write ends the run: the workers are stopped first, then it is told (writeError).
    std::string writeError;
    const auto write = [&](std::string_view s) {
        if (!writeError.empty())
            return false;
        try {
            output->write(s);
        } catch (const std::runtime_error& e) {
            writeError = e.what();
            return false;
        }
        return true;
    };
    const auto fail = [&](const std::string& message) {
        output->abandon();
        cli::UsageError(message);
    };

    // The lines up to the first one that carries a row decide the delimiter and the header.
    std::unique_ptr<Chunk> first = reader.readUntilLayout();
    Layout layout = reader.layout();
    if (reader.hasLayout()) {
        try {
            layout.columns = findColumns(*converter, layout.headerLine ? &reader.header() : nullptr,
                                         options.columns);
        } catch (const ColumnError& e) {
            fail(cli::Describe(e, command));
        }
    }
    if (reader.failed())
        fail("cannot read " + inputName);
    if (reader.hadByteOrderMark())
        write("\xef\xbb\xbf");

    // Workers convert chunks as they come; the main thread writes them in order.
    ChunkWorkers workers(*converter, layout, kProgram);
    bool anyFailed = false, stoppedAtFailure = false;
    // Writes a converted chunk; false when --strict or a failed write ends the run.
    const auto writeChunk = [&](std::unique_ptr<Chunk> chunk) -> bool {
        if (!chunk->failures.empty()) {
            anyFailed = true;
            if (options.strict) {
                const std::size_t firstFailure = chunk->failures.front();
                const std::size_t upTo = firstFailure == 0 ? 0 : chunk->outEnds[firstFailure - 1];
                write(std::string_view(chunk->out).substr(0, upTo));
                const std::size_t nl = chunk->messages.find('\n');
                printError(std::string_view(chunk->messages).substr(0, nl + 1));
                stoppedAtFailure = true;
                return false;
            }
            printError(chunk->messages);
        }
        if (!write(chunk->out))
            return false;
        progress.update(reader.consumed());
        return true;
    };

    bool ok = true;
    try {
        ok = workers.submit(std::move(first), writeChunk);
        while (ok) {
            std::unique_ptr<Chunk> chunk = reader.read(kChunkLines, kChunkBytes);
            if (!chunk)
                break;
            ok = workers.submit(std::move(chunk), writeChunk);
        }
        if (ok)
            ok = workers.finish(writeChunk);
    } catch (const std::bad_alloc&) {
        workers.stop();
        progress.finish();
        fail("out of memory");
    }
    workers.stop();
    progress.finish();

    if (!writeError.empty())
        fail(writeError);
    if (reader.failed())
        fail("cannot read " + inputName);
    try {
        if (stoppedAtFailure) {
            // --strict: the run stopped at a bad row; a file it would have replaced stays as it
            // was.
            if (options.output.empty() || options.output == "-")
                output->commit();
            else
                output->abandon();
            return cli::kSomeRowFailed;
        }
        output->commit();
    } catch (const std::runtime_error& e) {
        cli::UsageError(e.what());
    }
    return anyFailed ? cli::kSomeRowFailed : cli::kEveryRowConverted;
}

} // namespace

int main(int argc, char** argv) {
    // Chunks of a megabyte or so are made and freed all the time: keep the freed memory for the
    // next ones instead of giving it back and faulting fresh pages in again.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 128 << 20);
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Whatever was made of an output file is removed as the stack unwinds.
        cli::UsageError("out of memory");
    }
}
