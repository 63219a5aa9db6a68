#include "pointlist/output.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace pointlist {
namespace {

// The temporary file a signal removes: a fixed buffer, as a signal handler may not allocate.
char gTemporary[4096];
std::atomic<bool> gTemporaryLive{false};

void removeTemporaryAndExit(int signal) {
    if (gTemporaryLive)
        ::unlink(gTemporary);
    ::_exit(128 + signal);
}

} // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (path.empty() || path == "-") {
        file_ = stdout;
        return;
    }
    std::string pattern = path + ".XXXXXX";
    if (pattern.size() >= sizeof gTemporary)
        throw std::runtime_error("output path too long");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw std::runtime_error("cannot write '" + path + "': " + std::strerror(errno));
    temporary_ = pattern;
    live_ = true;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    file_ = ::fdopen(fd, "wb");
}

OutputFile::~OutputFile() {
    abandon();
}

void OutputFile::removeOnSignals() {
    if (!live_)
        return;
    std::memcpy(gTemporary, temporary_.c_str(), temporary_.size() + 1);
    gTemporaryLive = true;
    signals_ = true;
    std::signal(SIGINT, removeTemporaryAndExit);
    std::signal(SIGTERM, removeTemporaryAndExit);
    std::signal(SIGHUP, removeTemporaryAndExit);
    std::signal(SIGPIPE, removeTemporaryAndExit);
}

void OutputFile::write(std::string_view s) {
    if (std::fwrite(s.data(), 1, s.size(), file_) != s.size())
        fail();
}

void OutputFile::commit() {
    if (std::fflush(file_) != 0)
        fail();
    if (file_ == stdout)
        return;
    if (::fsync(::fileno(file_)) != 0)
        fail();
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0 || std::rename(temporary_.c_str(), path_.c_str()) != 0)
        fail();
    live_ = false;
    if (signals_)
        gTemporaryLive = false;
}

void OutputFile::abandon() {
    if (!live_)
        return;
    if (signals_)
        gTemporaryLive = false;
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    ::unlink(temporary_.c_str());
    live_ = false;
}

void OutputFile::fail() {
    const int error = errno;
    abandon();
    throw std::runtime_error("cannot write '" +
                             (path_.empty() ? std::string("standard output") : path_) +
                             "': " + std::strerror(error));
}

} // namespace pointlist
