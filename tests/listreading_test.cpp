// A whole list read on a thread of its own, as the Point List window reads it: stopped at once
// however slowly its file comes, refused past its limit, given up without waiting where a call
// cannot be stopped; and a list's file opened as every reader of lists opens it.
#include "pointlist/listreading.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace pointlist;
using namespace std::chrono_literals;

namespace {

class ListReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        char name[] = "/tmp/terravue-listreading-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    std::string fifo(const std::string& name) const {
        EXPECT_EQ(::mkfifo(path(name).c_str(), 0600), 0);
        return path(name);
    }

    fs::path dir_;
};

// Feeds a FIFO a line every 20 ms, without end, until it is destroyed.
class SlowWriter {
public:
    explicit SlowWriter(std::string fifo) : fifo_(std::move(fifo)) {
        thread_ = std::thread([this] {
            int fd = -1;
            while (!stop_ && (fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK)) < 0)
                std::this_thread::sleep_for(5ms);
            for (int k = 0; !stop_; ++k) {
                const std::string line = k == 0 ? "lat,lon\n" : "35,51\n";
                if (::write(fd, line.data(), line.size()) < 0 && errno != EAGAIN)
                    break;
                std::this_thread::sleep_for(20ms);
            }
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~SlowWriter() {
        stop_ = true;
        thread_.join();
    }

private:
    std::string fifo_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A source whose text never comes until released: its reads wait in the system, where no stop
// reaches them (as a library's own reads of a slow file do).
class StuckSource : public ListSource {
public:
    StuckSource() {
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error("no pipe");
        read_ = ::fdopen(fds[0], "rb");
        write_ = fds[1];
    }
    ~StuckSource() override {
        ::close(write_);
        std::fclose(read_);
    }
    std::FILE* file() override { return read_; }
    std::string error() const override { return {}; }
    std::string system() const override { return "EPSG:4326"; }
    // Lets the reads go on: the text ends.
    void release() {
        ::close(write_);
        write_ = ::open("/dev/null", O_WRONLY);
    }

private:
    std::FILE* read_;
    int write_;
};

} // namespace

// A FIFO fed slowly and without end is read until the stop is asked, which ends the reading
// within a few tenths of a second.
TEST_F(ListReadingTest, StopsAtOnceHoweverSlowlyTheFileComes) {
    const std::string name = fifo("slow.csv");
    SlowWriter writer(name);
    ReadProgress progress;
    std::stop_source stop;
    std::atomic<bool> ended{false};
    std::chrono::steady_clock::time_point stoppedAt;
    ReadOutcome outcome;
    std::thread reading([&] {
        outcome = ReadList(name, {}, stop.get_token(), progress);
        ended = true;
    });
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(ended);
    EXPECT_GT(progress.bytes.load(), 0u); // read as it comes
    EXPECT_EQ(progress.size.load(), 0u);  // a FIFO has no size
    stoppedAt = std::chrono::steady_clock::now();
    stop.request_stop();
    while (!ended && std::chrono::steady_clock::now() - stoppedAt < 5s)
        std::this_thread::sleep_for(5ms);
    EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, 1s);
    reading.join();
    EXPECT_EQ(outcome.status, ReadOutcome::Status::Stopped);
    EXPECT_FALSE(outcome.list);
}

// The limit: a regular file larger is refused before any of it is read, a FIFO once it has given
// more; a list of exactly the limit is read.
TEST_F(ListReadingTest, RefusesAListPastItsLimit) {
    const std::string list = "lat,lon\n35,51\n36,52\n";
    const std::string name = write("p.csv", list);
    const struct {
        std::size_t limit;
        bool fromFifo;
        ReadOutcome::Status status;
    } cases[] = {
        {list.size(), false, ReadOutcome::Status::Read},
        {list.size() - 1, false, ReadOutcome::Status::Failed},
        {list.size(), true, ReadOutcome::Status::Read},
        {list.size() - 1, true, ReadOutcome::Status::Failed},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << (c.fromFifo ? " from a FIFO" : ""));
        std::string read = name;
        std::thread feeding;
        if (c.fromFifo) {
            read = fifo("p" + std::to_string(k++) + ".fifo");
            feeding = std::thread([&, read] { std::ofstream(read, std::ios::binary) << list; });
        }
        ReadProgress progress;
        ReadOptions options;
        options.limit = c.limit;
        const ReadOutcome outcome = ReadList(read, options, {}, progress);
        if (feeding.joinable())
            feeding.join();
        EXPECT_EQ(outcome.status, c.status);
        if (c.status == ReadOutcome::Status::Read) {
            ASSERT_TRUE(outcome.list);
            EXPECT_EQ(outcome.list->text, list);
            EXPECT_EQ(outcome.list->lineEnds.size(), 3u);
            EXPECT_EQ(outcome.list->columns, 2u);
        } else {
            EXPECT_EQ(outcome.failure, ReadError::Kind::TooLarge);
            if (!c.fromFifo) {
                EXPECT_EQ(progress.bytes.load(), 0u); // refused by its size
            }
        }
    }
}

// What cannot be read says why, as every reader of lists says it: a directory, a missing file, a
// file another reader (GIS) refuses with its own message, a source that ends early with its
// reader's message.
TEST_F(ListReadingTest, SaysWhyAListCannotBeRead) {
    const std::string gpkg = write("bad.gpkg", "not a GeoPackage");
    const std::string csv = write("p.csv", "lat,lon\n35,51\n");
    ReadOptions options;
    options.openSource = [&](const std::string& name, bool regular) -> std::unique_ptr<ListSource> {
        EXPECT_TRUE(regular);
        if (name == gpkg)
            throw std::runtime_error("not recognized as a supported file format");
        return nullptr; // a text list
    };
    const struct {
        std::string name;
        ReadError::Kind kind;
        std::string reason;
    } cases[] = {
        {dir_.string(), ReadError::Kind::Directory, "it is a directory, not a file"},
        {path("missing.csv"), ReadError::Kind::System, "No such file or directory"},
        {gpkg, ReadError::Kind::System, "not recognized as a supported file format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadProgress progress;
        const ReadOutcome outcome = ReadList(c.name, options, {}, progress);
        EXPECT_EQ(outcome.status, ReadOutcome::Status::Failed);
        EXPECT_EQ(outcome.failure, c.kind);
        EXPECT_EQ(outcome.reason, c.reason);
    }
    ReadProgress progress;
    const ReadOutcome read = ReadList(csv, options, {}, progress);
    ASSERT_EQ(read.status, ReadOutcome::Status::Read);
    EXPECT_FALSE(read.list->fromSource);
    EXPECT_EQ(progress.size.load(), 14u);

    // The opening of a list's file that terravue-convert shares: the same reason in its
    // message.
    try {
        InputFile input(dir_.string());
        ADD_FAILURE() << "a directory opened";
    } catch (const ReadError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot read '" + dir_.string() + "': it is a directory, not a file");
    }
}

// A reading held by a call that cannot be stopped (a source's read waiting in the system) is
// given up without waiting for it: the reading goes away within its grace, never tells of its
// end, and its thread ends by itself once the call returns, what it read dropped.
TEST_F(ListReadingTest, GivenUpWithoutWaitingForACallThatCannotStop) {
    const std::string name = write("stuck.gpkg", "");
    auto source = std::make_shared<StuckSource>();
    std::atomic<bool> opened{false}, told{false};
    ReadOptions options;
    options.openSource = [source, &opened](const std::string&, bool) {
        // The source's own object, kept by the test so that it can release the read.
        struct Shared : ListSource {
            std::shared_ptr<StuckSource> s;
            std::FILE* file() override { return s->file(); }
            std::string error() const override { return s->error(); }
            std::string system() const override { return s->system(); }
        };
        auto shared = std::make_unique<Shared>();
        shared->s = source;
        opened = true;
        return std::unique_ptr<ListSource>(std::move(shared));
    };
    auto reading = std::make_unique<ListReading>(name, options, [&] { told = true; });
    while (!opened)
        std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(reading->finished());

    const auto givenUp = std::chrono::steady_clock::now();
    reading.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - givenUp, ListReading::kGrace + 500ms);
    source->release();
    std::this_thread::sleep_for(200ms); // the thread ends by itself
    EXPECT_FALSE(told);
}

// A reading that ends tells so on its thread, and its list is taken, with the source's system
// and what the source tells of it once read, its records read as long as the source says they
// may be (a GIS feature's attribute of 2 MiB, past kMaxLine); what a work throws is thrown where
// its result is taken.
TEST_F(ListReadingTest, TellsItsEndAndGivesItsList) {
    const std::string name = write("p.gpkg", "");
    const std::string note(std::size_t{2} << 20, 'n');
    const std::string text = write("features.csv", "lat,lon,note\n35,51," + note + "\n");
    ReadOptions options;
    options.openSource = [&](const std::string&, bool) {
        struct Features : ListSource {
            std::FILE* f;
            explicit Features(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
            ~Features() override { std::fclose(f); }
            std::FILE* file() override { return f; }
            std::string error() const override { return {}; }
            std::string system() const override { return "EPSG:27700"; }
            ReadChoices choices() const override {
                ReadChoices choices;
                choices.longestLine = std::size_t{4} << 20;
                return choices;
            }
            std::any details() const override { return std::string("one feature"); }
        };
        return std::unique_ptr<ListSource>(std::make_unique<Features>(text));
    };
    std::atomic<bool> told{false};
    ListReading reading(name, options, [&] { told = true; });
    for (int k = 0; k < 500 && !told; ++k)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(told);
    ASSERT_TRUE(reading.finished());
    ReadOutcome outcome = reading.take();
    ASSERT_EQ(outcome.status, ReadOutcome::Status::Read);
    EXPECT_TRUE(outcome.list->fromSource);
    EXPECT_EQ(outcome.list->system, "EPSG:27700");
    EXPECT_EQ(outcome.list->header, (std::vector<std::string>{"lat", "lon", "note"}));
    EXPECT_TRUE(outcome.list->tooLong.empty());
    EXPECT_EQ(outcome.list->lineEnds.size(), 2u);
    EXPECT_EQ(outcome.list->text.size(), 13 + 6 + note.size() + 1);
    const auto* details = std::any_cast<std::string>(&outcome.details);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(*details, "one feature");

    Task<int> failing([](std::stop_token) -> int { throw std::runtime_error("no"); });
    EXPECT_TRUE(failing.waitFor(5s));
    EXPECT_THROW(failing.take(), std::runtime_error);
}
