#include "pointlist/input.h"

#include "pointlist/output.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pointlist {

ReadError::ReadError(const std::string& name, Kind kind, const std::string& reason)
    : std::runtime_error("cannot read " + name + ": " + reason), kind_(kind), reason_(reason) {}

// A watched reading: a descriptor read (polled when it is no regular file), or the text of
// another reader; and what ended it.
struct InputFile::Watched {
    int fd = -1;
    std::FILE* text = nullptr;
    bool waits = false;
    ReadWatch watch;
    std::size_t read = 0;
    int error = 0;
    bool stopped = false, tooLarge = false;
};

namespace {

ssize_t readWatched(void* cookie, char* buffer, std::size_t size) {
    auto* w = static_cast<InputFile::Watched*>(cookie);
    const ReadWatch& watch = w->watch;
    // One byte past the limit is enough to know that the file is larger.
    if (watch.limit != SIZE_MAX)
        size = std::min(size, watch.limit - std::min(w->read, watch.limit) + 1);
    while (true) {
        if (watch.stop.stop_requested()) {
            w->stopped = true;
            errno = ECANCELED;
            return -1;
        }
        ssize_t n = 0;
        if (w->text != nullptr) {
            n = static_cast<ssize_t>(std::fread(buffer, 1, size, w->text));
            if (n == 0 && std::ferror(w->text)) {
                w->error = EIO;
                errno = EIO;
                return -1;
            }
        } else {
            if (w->waits) {
                pollfd p{w->fd, POLLIN, 0};
                const int ready = ::poll(&p, 1, 100);
                if (ready == 0 || (ready < 0 && errno == EINTR))
                    continue;
                // Stopped while it waited: what came is left for the file's next reader.
                if (watch.stop.stop_requested())
                    continue;
            }
            n = ::read(w->fd, buffer, size);
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    continue;
                w->error = errno;
                return -1;
            }
        }
        w->read += static_cast<std::size_t>(n);
        if (watch.bytes != nullptr)
            *watch.bytes += static_cast<std::size_t>(n);
        if (w->read > watch.limit) {
            w->tooLarge = true;
            errno = EFBIG;
            return -1;
        }
        return n;
    }
}

int closeWatched(void* cookie) {
    auto* w = static_cast<InputFile::Watched*>(cookie);
    return w->fd >= 0 ? ::close(w->fd) : 0;
}

std::FILE* watchedStream(InputFile::Watched* watched) {
    return ::fopencookie(watched, "rb", {readWatched, nullptr, nullptr, closeWatched});
}

} // namespace

InputFile::InputFile(const std::string& name, ReadWatch watch) {
    const auto refuse = [&](ReadError::Kind kind, const std::string& reason) {
        throw ReadError(quoted_, kind, reason);
    };
    struct stat st {};
    if (name.empty() || name == "-") {
        quoted_ = "standard input";
        file_ = stdin;
        ownsFile_ = false;
        if (::fstat(STDIN_FILENO, &st) == 0) {
            if (S_ISDIR(st.st_mode))
                refuse(ReadError::Kind::Directory, "it is a directory, not a file");
            regular_ = S_ISREG(st.st_mode);
            size_ = regular_ ? static_cast<std::size_t>(st.st_size) : 0;
        }
        return;
    }
    quoted_ = OutputFile::quoted(name);
    const bool watched = watch.watches();
    // Watched, a FIFO is opened without waiting for a writer (it is waited on as it is read).
    const int fd =
        ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (watched ? O_NONBLOCK : 0));
    if (fd < 0)
        refuse(ReadError::Kind::System, std::strerror(errno));
    const auto fail = [&](ReadError::Kind kind, const std::string& reason) {
        ::close(fd);
        refuse(kind, reason);
    };
    if (::fstat(fd, &st) != 0)
        fail(ReadError::Kind::System, std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        fail(ReadError::Kind::Directory, "it is a directory, not a file");
    regular_ = S_ISREG(st.st_mode);
    size_ = regular_ ? static_cast<std::size_t>(st.st_size) : 0;
    if (!watched) {
        file_ = ::fdopen(fd, "rb");
        if (file_ == nullptr)
            fail(ReadError::Kind::System, std::strerror(errno));
        return;
    }
    if (regular_) // a regular file never waits: read as it comes
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    watched_ = std::make_unique<Watched>();
    watched_->fd = fd;
    watched_->waits = !regular_;
    watched_->watch = std::move(watch);
    file_ = watchedStream(watched_.get());
    if (file_ == nullptr)
        fail(ReadError::Kind::System, std::strerror(errno));
}

InputFile::InputFile(std::FILE* text, const std::string& name, ReadWatch watch)
    : quoted_(OutputFile::quoted(name)), watched_(std::make_unique<Watched>()) {
    watched_->text = text;
    watched_->watch = std::move(watch);
    file_ = watchedStream(watched_.get());
    if (file_ == nullptr)
        throw ReadError(quoted_, ReadError::Kind::System, std::strerror(errno));
}

InputFile::~InputFile() {
    if (file_ != nullptr && ownsFile_)
        std::fclose(file_);
}

bool InputFile::stopped() const {
    return watched_ && watched_->stopped;
}

bool InputFile::tooLarge() const {
    return watched_ && watched_->tooLarge;
}

ReadError InputFile::failure() const {
    if (stopped())
        return ReadError(quoted_, ReadError::Kind::Stopped, "stopped");
    if (tooLarge())
        return ReadError(quoted_, ReadError::Kind::TooLarge, kTooLarge);
    const int error = watched_ && watched_->error != 0 ? watched_->error : EIO;
    return ReadError(quoted_, ReadError::Kind::System, std::strerror(error));
}

} // namespace pointlist
