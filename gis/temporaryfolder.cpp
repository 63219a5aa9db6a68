#include "gis/temporaryfolder.h"

#include "pointlist/replacement.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace gis {
namespace {

// The folder a signal removes: a fixed buffer, as a signal handler may not allocate.
char gFolder[4096];
// Set only after gFolder holds the whole path and cleared before normal removal starts, so the
// handler does not act on a partial path.
std::atomic<bool> gFolderLive{false};

// Removes the folder's files and the folder with system calls only, which a signal handler may
// make, then ends the process; once its files are being put in place, lets that end first.
void RemoveFolderAndExit(int signal) {
    if (gFolderLive) {
        const int fd = ::open(gFolder, O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            alignas(8) char buffer[4096];
            long n;
            while ((n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0)
                for (long at = 0; at < n;) {
                    const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                    if (std::strcmp(entry->d_name, ".") != 0 &&
                        std::strcmp(entry->d_name, "..") != 0)
                        ::unlinkat(fd, entry->d_name, 0);
                    at += entry->d_reclen;
                }
            ::close(fd);
        }
        ::rmdir(gFolder);
    }
    pointlist::waitForReplacementInSignalHandler();
    ::_exit(128 + signal);
}

// Reads errno, so it has to be called before any other call that may change it.
std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + std::strerror(errno));
}

} // namespace

TemporaryFolder::TemporaryFolder(const pointlist::OutputTarget& target) : target_(target) {
    std::string pattern = target.folder() + "/.terravue-XXXXXX";
    if (pattern.size() + 1 + fs::path(target.path).filename().string().size() >= sizeof gFolder)
        throw std::runtime_error(std::strerror(ENAMETOOLONG));
    // Made and held as live with the folder beside locked, so that no writer cleaning up takes it
    // for a dead run's in between.
    const pointlist::FolderLock lock(target.folder());
    pointlist::removeLeftovers(target.folder());
    if (::mkdtemp(pattern.data()) == nullptr)
        throw SystemError("");
    folder_ = pattern;
    live_ = true;
    fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        const auto e = SystemError("");
        remove();
        throw e;
    }
    pointlist::holdAsLive(fd_);
}

TemporaryFolder::~TemporaryFolder() {
    remove();
    if (fd_ >= 0)
        ::close(fd_);
}

std::string TemporaryFolder::file() const {
    return folder_ + "/" + fs::path(target_.path).filename().string();
}

void TemporaryFolder::moveInto(bool shapefile) {
    const fs::path target(target_.path);
    const fs::path besides = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    std::vector<std::string> files;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, error))
        files.push_back(e.path().filename().string());
    if (error)
        throw std::runtime_error(error.message());
    // In one order whatever the directory's, the target's own last.
    std::sort(files.begin(), files.end());
    std::stable_partition(files.begin(), files.end(),
                          [&](const std::string& f) { return f != name; });
    pointlist::stopAtStep("written");
    // A second writer of the same files waits here until these are in place.
    const pointlist::FolderLock lock(besides.string());
    // Every file on disk, with the permissions and group of the one it replaces, before any is
    // moved.
    for (const std::string& file : files) {
        const int fd = ::open((folder_ + "/" + file).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            throw SystemError("");
        }
        pointlist::OutputTarget replaced = target_;
        if (file != name) {
            struct stat st {};
            if (::stat((besides / file).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                replaced.exists = true;
                replaced.mode = st.st_mode;
                replaced.owner = st.st_uid;
                replaced.group = st.st_gid;
            }
        }
        replaced.keepModeAndGroup(fd);
        if (::fsync(fd) != 0) {
            const auto e = SystemError("");
            ::close(fd);
            throw e;
        }
        ::close(fd);
    }
    pointlist::Replacement replacement{folder_, besides.string(), files, {}};
    if (shapefile) {
        const std::string stem = target.stem().string();
        for (const char* sidecar : {".qix", ".sbn", ".sbx", ".prj", ".cpg"}) {
            const std::string old = stem + sidecar;
            if (std::find(files.begin(), files.end(), old) == files.end() &&
                fs::exists(fs::symlink_status(besides / old, error)))
                replacement.removed.push_back(old);
        }
    }
    // From here the folder is the replacement's: a signal no longer removes it, and a failure
    // after its journal leaves it to be finished by the next writer.
    if (signals_)
        gFolderLive = false;
    signals_ = false;
    try {
        pointlist::putInPlace(replacement, lock, fd_);
    } catch (const std::runtime_error&) {
        if (!pointlist::holdsJournal(fd_))
            remove();
        live_ = false;
        throw;
    }
    live_ = false;
}

void TemporaryFolder::remove() {
    // A second call does nothing, so the destructor may follow moveInto().
    if (!live_)
        return;
    if (signals_)
        gFolderLive = false;
    std::error_code error;
    fs::remove_all(folder_, error);
    live_ = false;
}

void TemporaryFolder::removeOnSignals() {
    if (!live_)
        return;
    std::memcpy(gFolder, folder_.c_str(), folder_.size() + 1);
    gFolderLive = true;
    signals_ = true;
    std::signal(SIGINT, RemoveFolderAndExit);
    std::signal(SIGTERM, RemoveFolderAndExit);
    std::signal(SIGHUP, RemoveFolderAndExit);
    std::signal(SIGPIPE, RemoveFolderAndExit);
}

} // namespace gis
