// terravue-convert: a whole file of points through one of the calculator's commands.
//
// The main thread reads the input in chunks of rows and writes the converted chunks in their
// order; worker threads, one per core, convert the chunks (ChunkWorkers).
#include "cli/exitstatus.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "gis/featurelist.h"
#include "gis/featurewriter.h"
#include "gis/formats.h"
#include "pointlist/chunks.h"
#include "pointlist/columns.h"
#include "pointlist/convert.h"
#include "pointlist/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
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

// A GIS input, read through GDAL as a list; none for a text list. The datum command takes the
// file's system as its source unless --from gives one.
std::unique_ptr<gis::FeatureList> OpenGisInput(cli::Options& options) {
    std::unique_ptr<gis::FeatureList> list;
    try {
        if (gis::MayBeVector(options.input))
            list = gis::FeatureList::Open(options.input, options.layer);
    } catch (const std::runtime_error& e) {
        cli::UsageError(e.what());
    }
    if (!list) {
        if (!options.layer.empty())
            cli::UsageError("--layer: " +
                            (options.input.empty() || options.input == "-"
                                 ? std::string("standard input")
                                 : "'" + options.input + "'") +
                            " is not a GIS file");
        return list;
    }
    pointlist::Parameters& p = options.parameters;
    if (p.command == &commands::kDatum && !p.given(commands::kSourceSystem) &&
        !list->system().empty())
        p.setText(commands::kSourceSystem, list->system());
    return list;
}

} // namespace

int main(int argc, char** argv) {
    // Chunks of a megabyte or so are made and freed all the time: keep the freed memory for the
    // next ones instead of giving it back and faulting fresh pages in again.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 128 << 20);
    cli::Options options = cli::ParseOptions(argc, argv);
    const commands::Command& command = *options.parameters.command;
    std::unique_ptr<gis::FeatureList> gisInput = OpenGisInput(options);

    std::unique_ptr<RowConverter> converter;
    try {
        converter = std::make_unique<RowConverter>(options.parameters);
    } catch (const ParameterError& e) {
        cli::UsageError(cli::Describe(e, command));
    }

    std::FILE* input = gisInput ? gisInput->file() : stdin;
    if (!gisInput && !options.input.empty() && options.input != "-") {
        input = std::fopen(options.input.c_str(), "rb");
        if (!input)
            cli::UsageError("cannot read '" + options.input + "': " + std::strerror(errno));
    }
    std::size_t inputSize = 0;
    struct stat st {};
    if (::fstat(::fileno(input), &st) == 0 && S_ISREG(st.st_mode))
        inputSize = static_cast<std::size_t>(st.st_size);
    cli::Progress progress(!options.quiet && ::isatty(2), inputSize);

    ChunkReader reader(input);
    std::unique_ptr<OutputFile> output;
    // A GIS output (by its extension or --format) is written through GDAL instead.
    std::unique_ptr<gis::FeatureWriter> gisOutput;
    try {
        if (const auto driver = gis::OutputDriver(options.output, options.format))
            gisOutput = std::make_unique<gis::FeatureWriter>(options.output, *driver, *converter);
        else
            output = std::make_unique<OutputFile>(options.output);
    } catch (const std::runtime_error& e) {
        cli::UsageError(e.what());
    }
    if (gisOutput)
        gisOutput->removeOnSignals();
    else
        output->removeOnSignals();
    // A GIS output gets no text: standard output stands in for the text file, untouched.
    if (!output)
        output = std::make_unique<OutputFile>("-");
    std::vector<char> outBuffer(1 << 20);
    std::setvbuf(output->file(), outBuffer.data(), _IOFBF, outBuffer.size());
    const auto write = [&](std::string_view s) {
        try {
            output->write(s);
        } catch (const std::runtime_error& e) {
            cli::UsageError(e.what());
        }
    };

    // The lines up to the first one that carries a row decide the delimiter and the header.
    std::unique_ptr<Chunk> first = reader.readUntilLayout();
    Layout layout = reader.layout();
    if (reader.hasLayout()) {
        try {
            layout.columns = findColumns(*converter, layout.headerLine ? &reader.header() : nullptr,
                                         options.columns);
        } catch (const ColumnError& e) {
            output->abandon();
            if (gisOutput)
                gisOutput->abandon();
            cli::UsageError(cli::Describe(e, command));
        }
    }
    if (reader.failed()) {
        output->abandon();
        if (gisOutput)
            gisOutput->abandon();
        cli::UsageError("cannot read '" + options.input + "'" +
                        (gisInput ? ": " + gisInput->error() : std::string()));
    }
    if (reader.hadByteOrderMark() && !gisOutput)
        write("\xef\xbb\xbf");
    if (gisOutput)
        gisOutput->setLayout(layout, reader.header());

    // Workers convert chunks as they come; the main thread writes them in order.
    ChunkWorkers workers(*converter, layout, kProgram);
    bool anyFailed = false;
    // Writes a converted chunk; false when --strict ends the run.
    const auto writeChunk = [&](std::unique_ptr<Chunk> chunk) -> bool {
        if (!chunk->failures.empty()) {
            anyFailed = true;
            if (options.strict && gisOutput) {
                std::fputs(chunk->messages.substr(0, chunk->messages.find('\n') + 1).c_str(),
                           stderr);
                return false;
            }
            if (options.strict) {
                const std::size_t firstFailure = chunk->failures.front();
                const std::size_t upTo = firstFailure == 0 ? 0 : chunk->outEnds[firstFailure - 1];
                write(std::string_view(chunk->out).substr(0, upTo));
                const std::size_t nl = chunk->messages.find('\n');
                std::fputs(chunk->messages.substr(0, nl + 1).c_str(), stderr);
                return false;
            }
            std::fputs(chunk->messages.c_str(), stderr);
        }
        if (gisOutput) {
            try {
                gisOutput->write(*chunk);
            } catch (const std::runtime_error& e) {
                cli::UsageError(e.what());
            }
        } else {
            write(chunk->out);
        }
        progress.update(reader.consumed());
        return true;
    };

    bool ok = workers.submit(std::move(first), writeChunk);
    while (ok) {
        std::unique_ptr<Chunk> chunk = reader.read(kChunkLines, kChunkBytes);
        if (!chunk)
            break;
        ok = workers.submit(std::move(chunk), writeChunk);
    }
    if (ok)
        ok = workers.finish(writeChunk);
    progress.finish();

    if (reader.failed()) {
        output->abandon();
        if (gisOutput)
            gisOutput->abandon();
        cli::UsageError("cannot read '" +
                        (options.input.empty() ? std::string("standard input") : options.input) +
                        "'" + (gisInput ? ": " + gisInput->error() : std::string()));
    }
    try {
        if (!ok) {
            // --strict: the run stopped at a bad row; a file it would have replaced stays as it
            // was.
            if (options.output.empty() || options.output == "-") {
                output->commit();
                if (gisOutput)
                    gisOutput->commit();
            } else {
                output->abandon();
                if (gisOutput)
                    gisOutput->abandon();
            }
            return cli::kSomeRowFailed;
        }
        output->commit();
        if (gisOutput) {
            gisOutput->commit();
            for (const std::string& warning : gisOutput->warnings())
                std::fprintf(stderr, "%s: %s\n", kProgram, warning.c_str());
            if (gisOutput->leftOut() > 0)
                std::fprintf(stderr,
                             "%s: %zu failed row%s left out of '%s': the format keeps no "
                             "feature without a point\n",
                             kProgram, gisOutput->leftOut(), gisOutput->leftOut() == 1 ? "" : "s",
                             options.output.c_str());
        }
    } catch (const std::runtime_error& e) {
        cli::UsageError(e.what());
    }
    return anyFailed ? cli::kSomeRowFailed : cli::kEveryRowConverted;
}
