#include "pointlist/output.h"

#include "geodesy/numbertext.h"
#include "pointlist/replacement.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pointlist {
namespace {

// The temporary file a signal removes: a fixed buffer, as a signal handler may not allocate.
char gTemporary[PATH_MAX + 64];
std::atomic<bool> gTemporaryLive{false};

void removeTemporaryAndExit(int signal) {
    if (gTemporaryLive)
        ::unlink(gTemporary);
    ::_exit(128 + signal);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where a path's symbolic links lead, link after link (the last one may lead to a file that does
// not exist yet); the path itself when it is not a link. Empty after too many links.
std::string finalTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0)
            return path;
        link.resize(static_cast<std::size_t>(n));
        path = link.starts_with('/') ? link : folderOf(path) + "/" + link;
    }
    return {};
}

// Whether the user may write a file by its permission bits: the owner's, the group's or the
// others' write bit, whichever class the user is in (root too, whom access() lets write
// anything).
bool writableByMode(const struct stat& st) {
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    gid_t groups[NGROUPS_MAX + 1];
    const int count = ::getgroups(NGROUPS_MAX, groups);
    bool member = st.st_gid == ::getegid();
    for (int k = 0; k < count && !member; ++k)
        member = groups[k] == st.st_gid;
    if (member)
        return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

} // namespace

std::string OutputFile::quoted(std::string_view path) {
    return "'" + geodesy::Echoed(path) + "'";
}

void OutputFile::refuse(const std::string& reason) const {
    throw std::runtime_error("cannot write " + quoted(path_) + ": " + reason);
}

OutputTarget OutputTarget::Resolve(const std::string& name) {
    const auto refuse = [&](const std::string& reason) {
        throw std::runtime_error("cannot write " + OutputFile::quoted(name) + ": " + reason);
    };
    if (name.ends_with('/'))
        refuse("it names a directory, not a file");
    OutputTarget target;
    target.path = finalTarget(name);
    if (target.path.empty())
        refuse(std::strerror(ELOOP));
    struct stat st {};
    target.exists = ::stat(target.path.c_str(), &st) == 0;
    if (!target.exists)
        return target;
    if (S_ISDIR(st.st_mode))
        refuse("it is a directory, not a file");
    target.special = !S_ISREG(st.st_mode);
    target.mode = st.st_mode;
    target.owner = st.st_uid;
    target.group = st.st_gid;
    if (!target.special && (!writableByMode(st) || ::access(target.path.c_str(), W_OK) != 0))
        refuse("the file is read-only (" + std::string(std::strerror(EACCES)) + ")");
    return target;
}

void OutputTarget::keepModeAndGroup(int fd) const {
    if (exists) {
        // The file replaced keeps its permissions, group and (when root may set it) owner.
        if (::fchown(fd, ::geteuid() == 0 ? owner : static_cast<uid_t>(-1), group) != 0) {
            // Not a member of the group: the file gets the user's, as a new file would.
        }
        ::fchmod(fd, mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
}

std::string OutputTarget::folder() const {
    return folderOf(path);
}

OutputFile::OutputFile(const std::string& path, Wait wait) : path_(path) {
    if (path.empty() || path == "-") {
        file_ = stdout;
        return;
    }
    target_ = OutputTarget::Resolve(path);
    if (target_.special) {
        // A device, a FIFO: written into as it is, as the shell's > does.
        const int flags = wait == Wait::Never ? O_NONBLOCK : 0;
        const int fd = ::open(target_.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | flags);
        if (fd < 0 && errno == ENXIO && S_ISFIFO(target_.mode))
            refuse("no program reads from the FIFO");
        if (fd < 0)
            refuse(std::strerror(errno));
        if (flags != 0) // the writing itself waits for the reader, as it does for the shell
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file_ = ::fdopen(fd, "wb");
        if (file_ == nullptr) {
            const int error = errno;
            ::close(fd);
            refuse(std::strerror(error));
        }
        direct_ = true;
        return;
    }

    // A short random name in the target's folder, so that a long name still fits; made and held
    // as live with the folder locked, after what dead runs left there is removed.
    const std::string folder = target_.folder();
    const FolderLock lock(folder);
    removeLeftovers(folder);
    std::random_device entropy;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "/.terravue-%08x.tmp", entropy());
        temporary_ = folder + name;
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        refuse(std::strerror(errno));
    if (temporary_.size() >= sizeof gTemporary) {
        ::close(fd);
        ::unlink(temporary_.c_str());
        refuse(std::strerror(ENAMETOOLONG));
    }
    live_ = true;
    holdAsLive(fd);
    target_.keepModeAndGroup(fd);
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        ::close(fd);
        fail();
    }
}

OutputFile::~OutputFile() {
    abandon();
    if (direct_ && file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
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
    if (direct_) {
        const int closed = std::fclose(file_);
        file_ = nullptr;
        if (closed != 0)
            fail();
        return;
    }
    if (::fsync(::fileno(file_)) != 0)
        fail();
    // Closed (its lock let go) and renamed with the folder locked, so that no writer cleaning up
    // takes it for a dead run's in between.
    const FolderLock lock(target_.folder());
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0 || std::rename(temporary_.c_str(), target_.path.c_str()) != 0)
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
    throw std::runtime_error(
        "cannot write " +
        (path_.empty() || path_ == "-" ? std::string("standard output") : quoted(path_)) + ": " +
        std::strerror(error));
}

} // namespace pointlist
