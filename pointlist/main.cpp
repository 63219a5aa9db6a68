// terravue-convert: a whole file of points through one of the windows' commands.
//
// The main thread reads the input in chunks of rows and writes the converted chunks in their
// order; worker threads, one per core, convert the chunks. At most a few chunks are in flight,
// so memory does not grow with the number of rows.
#include "geodesy/ellipsoid.h"
#include "pointlist/columns.h"
#include "pointlist/convert.h"
#include "pointlist/table.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace pointlist;

constexpr const char* kProgram = "terravue-convert";

const char* const kHelp = R"(Usage: terravue-convert COMMAND [OPTIONS] [INPUT] [-o OUTPUT]

Converts every point of a list with the same arithmetic, rounding and messages as the
calculator's windows. INPUT and OUTPUT default to standard input and output.

Commands, the columns they read and the columns they add:
  utm              lat, lon          -> zone, x, y, k    [--zone N | --lon0 DEG]
                   without either, each point goes to the zone the UTM window gives its
                   longitude (Iran's four bands 45, 51, 57, 63 included)
  utm-inverse      x, y [, zone]     -> lat, lon          [--zone N | --lon0 DEG | a zone column]
  tm               lat, lon          -> x, y, k           --lon0 [--lat0 0] [--k0 0.9996]
  tm-inverse       x, y              -> lat, lon          --lon0 [--lat0 0] [--k0 0.9996]
  lambert          lat, lon          -> x, y              --lat0 --lon0 --lat1 --lat2
  lambert-inverse  x, y              -> lat, lon          --lat0 --lon0 --lat1 --lat2
  azimuth          lat1, lon1, lat2, lon2 -> azimuth1, azimuth2
  tm, tm-inverse, lambert and lambert-inverse also take --false-easting M and
  --false-northing M (default 0): added after the conversion, removed before the inverse.
  Every row also gets an error column: empty, or the message the window would show.

Options:
  --ellipsoid NAME   one of the catalogue's names, as the windows' selector shows them
                     (default "WGS 84"):
%s
  --a M --inverse-flattening RF   any other ellipsoid
  --columns LIST     the input columns in the order above, by 1-based number or header name
                     ("3,4", "phi,lan"); one column per point holds a latitude and longitude
                     together ("35.5 51.2", "35°40'37.5\"N 51°22'49\"E")
  --dms              angles out as degrees, minutes and seconds (-35°40′37.5″; whole seconds
                     for lambert-inverse, as its window writes them); default decimal degrees
  --strict           stop at the first row that fails
  --quiet            no progress bar
  -o OUTPUT          written to a temporary file beside it, renamed at the end
  --help, --version

Input: CSV with or without a header row, or columns separated by blanks; the delimiter
(comma, semicolon, tab, blanks) and the header are detected. Columns are found by header name:
lat/latitude/phi, lon/long/longitude/lan, x/easting, y/northing, zone (any case; lat1, lon2 ...
for azimuth); without a header they are taken in order. Angles as decimal degrees or degree,
minute, second text: 35 40 37.5 (quoted, or in a file that is not blank-separated),
35°40'37.5"N, 35:40:37.5, 51d22m49sE, with a hemisphere letter instead of a sign.
Numbers always use the point as decimal separator, whatever the regional settings: a comma
would collide with the delimiter. Blank and comment (#) lines are copied as they are.

Exit status: 0 every row converted, 1 some row failed, 2 usage or file error.
)";

// The help text with the catalogue's names, quoted where they hold blanks.
void printHelp() {
    std::string names = "                    ";
    std::size_t line = names.size();
    for (const geodesy::Ellipsoid& e : geodesy::kFixedEllipsoids) {
        const std::string name(e.name);
        const std::string shown = name.find(' ') == std::string::npos ? name : '"' + name + '"';
        if (line + shown.size() + 1 > 95) {
            names += "\n                    ";
            line = 20;
        }
        names += ' ' + shown;
        line += shown.size() + 1;
    }
    std::printf(kHelp, names.c_str());
}

[[noreturn]] void usageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    std::exit(2);
}

struct Options {
    Parameters parameters;
    std::string input, output, columns;
    bool strict = false, quiet = false;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    std::vector<std::string> positional;
    bool haveCommand = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printHelp();
            std::exit(0);
        }
        if (arg == "--version") {
            std::printf("%s %s\n", kProgram, TERRAVUE_VERSION);
            std::exit(0);
        }
        std::optional<std::string> inlineValue;
        if (arg.starts_with("--") && arg.find('=') != std::string::npos) {
            inlineValue = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        const auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= argc)
                usageError(arg + " needs a value");
            return argv[++i];
        };
        Parameters& p = o.parameters;
        if (arg == "--ellipsoid")
            p.ellipsoid = value();
        else if (arg == "--a")
            p.a = value();
        else if (arg == "--inverse-flattening")
            p.inverseFlattening = value();
        else if (arg == "--zone")
            p.zone = value();
        else if (arg == "--lon0")
            p.lon0 = value();
        else if (arg == "--lat0")
            p.lat0 = value();
        else if (arg == "--k0")
            p.k0 = value();
        else if (arg == "--lat1")
            p.lat1 = value();
        else if (arg == "--lat2")
            p.lat2 = value();
        else if (arg == "--false-easting")
            p.falseEasting = value();
        else if (arg == "--false-northing")
            p.falseNorthing = value();
        else if (arg == "--columns")
            o.columns = value();
        else if (arg == "-o" || arg == "--output")
            o.output = value();
        else if (arg == "--dms" && !inlineValue)
            p.dms = true;
        else if (arg == "--strict" && !inlineValue)
            o.strict = true;
        else if (arg == "--quiet" && !inlineValue)
            o.quiet = true;
        else if (arg.size() > 1 && arg[0] == '-')
            usageError("unknown option '" + arg + "' (see --help)");
        else
            positional.push_back(arg);
    }
    if (positional.empty())
        usageError("no command given (see --help)");
    const auto command = commandNamed(positional[0]);
    if (!command)
        usageError("unknown command '" + positional[0] + "' (see --help)");
    haveCommand = true;
    o.parameters.command = *command;
    if (positional.size() > 2)
        usageError("more than one input file given");
    if (positional.size() == 2)
        o.input = positional[1];
    (void)haveCommand;
    return o;
}

// The temporary output file, removed if the run ends before it is renamed.
char gTemporary[4096];
std::atomic<bool> gTemporaryLive{false};

void removeTemporaryAndExit(int signal) {
    if (gTemporaryLive)
        ::unlink(gTemporary);
    ::_exit(128 + signal);
}

class Output {
public:
    explicit Output(const std::string& path) : path_(path) {
        if (path.empty() || path == "-") {
            file_ = stdout;
            return;
        }
        const std::string pattern = path + ".XXXXXX";
        if (pattern.size() >= sizeof gTemporary)
            usageError("output path too long");
        std::memcpy(gTemporary, pattern.c_str(), pattern.size() + 1);
        const int fd = ::mkstemp(gTemporary);
        if (fd < 0)
            usageError("cannot write '" + path + "': " + std::strerror(errno));
        gTemporaryLive = true;
        std::signal(SIGINT, removeTemporaryAndExit);
        std::signal(SIGTERM, removeTemporaryAndExit);
        std::signal(SIGHUP, removeTemporaryAndExit);
        std::signal(SIGPIPE, removeTemporaryAndExit);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        file_ = ::fdopen(fd, "wb");
    }
    std::FILE* file() const { return file_; }
    void write(std::string_view s) {
        if (std::fwrite(s.data(), 1, s.size(), file_) != s.size())
            fail();
    }
    // Flushes and puts the file in place.
    void commit() {
        if (std::fflush(file_) != 0)
            fail();
        if (file_ == stdout)
            return;
        if (::fsync(::fileno(file_)) != 0 || std::fclose(file_) != 0)
            fail();
        if (std::rename(gTemporary, path_.c_str()) != 0)
            fail();
        gTemporaryLive = false;
    }
    // Leaves whatever was at the path as it was.
    void abandon() {
        if (file_ != stdout && gTemporaryLive) {
            std::fclose(file_);
            ::unlink(gTemporary);
            gTemporaryLive = false;
        }
    }
    [[noreturn]] void fail() {
        const int error = errno;
        abandon();
        usageError("cannot write '" + (path_.empty() ? std::string("standard output") : path_) +
                   "': " + std::strerror(error));
    }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

// A run of lines converted together: the lines as read (with their line ends), and what is
// written for them.
struct Chunk {
    std::string text;
    std::vector<std::size_t> lineEnds; // offsets in text where each line (with its end) ends
    std::size_t firstLine = 0;         // 1-based number of the first line
    std::string out;
    std::vector<std::size_t> outEnds;    // offsets in out where each line's output ends
    std::string messages;                // for standard error, in line order
    std::size_t firstFailure = SIZE_MAX; // index of the first failed line
    bool done = false;
};

struct Layout {
    Delimiter delimiter = Delimiter::Comma;
    Columns columns;
    std::size_t headerLine = 0; // 1-based, 0 without a header
};

void convertChunk(Chunk& chunk, const RowConverter& converter, const Layout& layout) {
    std::size_t begin = 0;
    std::vector<std::string> fields;
    for (std::size_t k = 0; k < chunk.lineEnds.size(); ++k) {
        const std::size_t end = chunk.lineEnds[k];
        std::string_view line(chunk.text.data() + begin, end - begin);
        begin = end;
        std::string_view lineEnd;
        if (line.ends_with("\r\n"))
            lineEnd = "\r\n";
        else if (line.ends_with("\n"))
            lineEnd = "\n";
        line.remove_suffix(lineEnd.size());
        const std::size_t number = chunk.firstLine + k;
        chunk.out += line;
        if (number == layout.headerLine) {
            for (std::string_view name : resultNames(converter.command()))
                appendField(chunk.out, name, layout.delimiter);
            appendField(chunk.out, "error", layout.delimiter);
        } else if (!carriesNoRow(line)) {
            std::string_view content = line;
            if (content.ends_with('\r'))
                content.remove_suffix(1);
            RowResult result;
            if (!splitFields(content, layout.delimiter, fields)) {
                result.fields.assign(resultNames(converter.command()).size(), std::string());
                result.error = "A quoted field is not closed.";
            } else {
                result = convertFields(converter, layout.columns, fields);
                // Empty fields up to the header's width, so the results stand under their names.
                for (std::size_t n = fields.size(); n < layout.columns.width; ++n)
                    appendField(chunk.out, "", layout.delimiter);
            }
            for (const std::string& f : result.fields)
                appendField(chunk.out, f, layout.delimiter);
            appendField(chunk.out, result.error, layout.delimiter);
            if (!result.error.empty()) {
                chunk.messages += std::string(kProgram) + ": line " + std::to_string(number) +
                                  ": " + result.error + "\n";
                if (chunk.firstFailure == SIZE_MAX)
                    chunk.firstFailure = k;
            }
        }
        chunk.out += lineEnd.empty() ? std::string_view("\n") : lineEnd;
        chunk.outEnds.push_back(chunk.out.size());
    }
    chunk.text.clear();
    chunk.text.shrink_to_fit();
}

class Progress {
public:
    Progress(bool on, std::size_t total) : on_(on && total > 0), total_(total) {}
    void update(std::size_t done) {
        if (!on_)
            return;
        const int percent = static_cast<int>(done * 100 / total_);
        if (percent == shown_)
            return;
        shown_ = percent;
        char bar[41];
        const int filled = percent * 40 / 100;
        for (int i = 0; i < 40; ++i)
            bar[i] = i < filled ? '#' : '.';
        bar[40] = 0;
        std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
        std::fflush(stderr);
    }
    void finish() {
        if (on_ && shown_ >= 0)
            std::fputs("\r\033[K", stderr);
    }

private:
    bool on_;
    std::size_t total_;
    int shown_ = -1;
};

constexpr std::size_t kChunkLines = 4096;
constexpr std::size_t kChunkBytes = 1 << 20;

} // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);

    std::unique_ptr<RowConverter> converter;
    try {
        converter = std::make_unique<RowConverter>(options.parameters);
    } catch (const std::invalid_argument& e) {
        usageError(e.what());
    }

    std::FILE* input = stdin;
    if (!options.input.empty() && options.input != "-") {
        input = std::fopen(options.input.c_str(), "rb");
        if (!input)
            usageError("cannot read '" + options.input + "': " + std::strerror(errno));
    }
    std::size_t inputSize = 0;
    struct stat st {};
    if (::fstat(::fileno(input), &st) == 0 && S_ISREG(st.st_mode))
        inputSize = static_cast<std::size_t>(st.st_size);
    Progress progress(!options.quiet && ::isatty(2), inputSize);

    LineReader reader(input);
    Output output(options.output);
    std::vector<char> outBuffer(1 << 20);
    std::setvbuf(output.file(), outBuffer.data(), _IOFBF, outBuffer.size());

    // The lines up to the first one that carries a row decide the delimiter and the header.
    auto first = std::make_unique<Chunk>();
    first->firstLine = 1;
    std::size_t lineNumber = 0;
    Layout layout;
    bool more = true;
    const auto takeLine = [&](Chunk& chunk, std::string_view line) {
        chunk.text += line;
        chunk.text += reader.lineEnd();
        chunk.lineEnds.push_back(chunk.text.size());
        ++lineNumber;
    };
    while (true) {
        const auto line = reader.next();
        if (!line) {
            more = false;
            break;
        }
        takeLine(*first, *line);
        if (!carriesNoRow(*line)) {
            layout.delimiter = detectDelimiter(*line);
            const auto fields = splitFields(*line, layout.delimiter);
            const bool header = fields && looksLikeHeader(*fields);
            if (header)
                layout.headerLine = lineNumber;
            try {
                layout.columns =
                    findColumns(*converter, header ? &*fields : nullptr, options.columns);
            } catch (const std::invalid_argument& e) {
                output.abandon();
                usageError(e.what());
            }
            break;
        }
    }
    if (reader.failed()) {
        output.abandon();
        usageError("cannot read '" + options.input + "'");
    }
    if (layout.headerLine == 0 && lineNumber > 0 && layout.columns.index.empty()) {
        // Only blank or comment lines: nothing to convert.
    }
    if (reader.hadByteOrderMark())
        output.write("\xef\xbb\xbf");

    // Workers convert chunks as they come; the main thread writes them in order.
    std::mutex mutex;
    std::condition_variable workReady, chunkDone;
    std::deque<Chunk*> pending;
    std::deque<std::unique_ptr<Chunk>> inFlight;
    bool stopping = false;
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t maxInFlight = 3 * workers;
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            while (true) {
                Chunk* chunk;
                {
                    std::unique_lock lock(mutex);
                    workReady.wait(lock, [&] { return stopping || !pending.empty(); });
                    if (pending.empty())
                        return;
                    chunk = pending.front();
                    pending.pop_front();
                }
                convertChunk(*chunk, *converter, layout);
                {
                    std::lock_guard lock(mutex);
                    chunk->done = true;
                }
                chunkDone.notify_all();
            }
        });
    const auto stopWorkers = [&] {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            pending.clear();
        }
        workReady.notify_all();
        for (auto& t : threads)
            t.join();
    };

    bool anyFailed = false;
    // Writes the oldest chunk once it is converted; false when --strict ends the run.
    const auto writeOldest = [&]() -> bool {
        std::unique_ptr<Chunk> chunk;
        {
            std::unique_lock lock(mutex);
            chunkDone.wait(lock, [&] { return inFlight.front()->done; });
            chunk = std::move(inFlight.front());
            inFlight.pop_front();
        }
        if (chunk->firstFailure != SIZE_MAX) {
            anyFailed = true;
            if (options.strict) {
                const std::size_t upTo =
                    chunk->firstFailure == 0 ? 0 : chunk->outEnds[chunk->firstFailure - 1];
                output.write(std::string_view(chunk->out).substr(0, upTo));
                const std::size_t nl = chunk->messages.find('\n');
                std::fputs(chunk->messages.substr(0, nl + 1).c_str(), stderr);
                return false;
            }
            std::fputs(chunk->messages.c_str(), stderr);
        }
        output.write(chunk->out);
        progress.update(reader.consumed());
        return true;
    };
    const auto submit = [&](std::unique_ptr<Chunk> chunk) -> bool {
        bool ok = true;
        while (ok && inFlight.size() >= maxInFlight)
            ok = writeOldest();
        if (!ok)
            return false;
        {
            std::lock_guard lock(mutex);
            pending.push_back(chunk.get());
            inFlight.push_back(std::move(chunk));
        }
        workReady.notify_one();
        return true;
    };

    bool ok = submit(std::move(first));
    while (ok && more) {
        auto chunk = std::make_unique<Chunk>();
        chunk->firstLine = lineNumber + 1;
        while (chunk->lineEnds.size() < kChunkLines && chunk->text.size() < kChunkBytes) {
            const auto line = reader.next();
            if (!line) {
                more = false;
                break;
            }
            takeLine(*chunk, *line);
        }
        if (!chunk->lineEnds.empty())
            ok = submit(std::move(chunk));
    }
    while (ok && !inFlight.empty())
        ok = writeOldest();
    stopWorkers();
    progress.finish();

    if (reader.failed()) {
        output.abandon();
        usageError("cannot read '" + (options.input.empty() ? "standard input" : options.input) +
                   "'");
    }
    if (!ok) {
        // --strict: the run stopped at a bad row; a file it would have replaced stays as it was.
        if (options.output.empty() || options.output == "-")
            output.commit();
        else
            output.abandon();
        return 1;
    }
    output.commit();
    return anyFailed ? 1 : 0;
}
