#include "pointlist/replacement.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pointlist {
namespace {

constexpr std::string_view kPrefix = ".terravue-";
// The journal in a temporary folder, and the name it is written under first.
constexpr const char* kJournal = ".terravue-journal";
constexpr const char* kJournalBeingWritten = ".terravue-journal.tmp";

// The process that moves a set of files in place, while it does.
std::atomic<pid_t> gHelper{0};

bool isAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// A temporary folder's name (mkdtemp's ".terravue-XXXXXX") and a temporary file's
// (".terravue-XXXXXXXX.tmp"): nothing else is ever taken for a leftover.
bool isTemporaryFolderName(std::string_view name) {
    if (name.size() != kPrefix.size() + 6 || !name.starts_with(kPrefix))
        return false;
    for (const char c : name.substr(kPrefix.size()))
        if (!isAlphanumeric(c))
            return false;
    return true;
}
bool isTemporaryFileName(std::string_view name) {
    if (name.size() != kPrefix.size() + 12 || !name.starts_with(kPrefix) || !name.ends_with(".tmp"))
        return false;
    for (const char c : name.substr(kPrefix.size(), 8))
        if (!isHexDigit(c))
            return false;
    return true;
}

// A name a journal may give: a file's own name, not a path.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// Whether the lock of a temporary file or folder (open as fd) is free: its run is dead.
bool deadRunHolds(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Removes what a folder (open as fd) holds, folders in it to a small depth, never following a
// symbolic link.
void removeContents(int fd, int depth) {
    const int listed = ::dup(fd);
    if (listed < 0)
        return;
    DIR* dir = ::fdopendir(listed);
    if (dir == nullptr) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth > 0) {
                const int inner =
                    ::openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (inner >= 0) {
                    removeContents(inner, depth - 1);
                    ::close(inner);
                }
            }
            ::unlinkat(fd, entry->d_name, AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// The journal's records: "m" and a name moved, "r" and a name removed, each a NUL-ended text.
std::string journalOf(const Replacement& r) {
    std::string text;
    for (const std::string& name : r.moved) {
        text += "m";
        text += '\0';
        text += name;
        text += '\0';
    }
    for (const std::string& name : r.removed) {
        text += "r";
        text += '\0';
        text += name;
        text += '\0';
    }
    return text;
}

// The journal of a temporary folder (open as fd) read back; false when it is not there or not
// one this program writes.
bool readJournal(int folderFd, Replacement& r) {
    const int fd = ::openat(folderFd, kJournal, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < (1u << 20))
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    if (n < 0)
        return false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t kindEnd = text.find('\0', at);
        const std::size_t nameEnd =
            kindEnd == std::string::npos ? std::string::npos : text.find('\0', kindEnd + 1);
        if (nameEnd == std::string::npos)
            return false;
        const std::string kind = text.substr(at, kindEnd - at);
        const std::string name = text.substr(kindEnd + 1, nameEnd - kindEnd - 1);
        if (!isPlainName(name) || (kind != "m" && kind != "r"))
            return false;
        (kind == "m" ? r.moved : r.removed).push_back(name);
        at = nameEnd + 1;
    }
    return true;
}

// The steps of putting a set in place, with everything made before the work starts: a process
// made by fork() in a program of several threads may only make system calls.
struct Steps {
    std::vector<std::string> from, to, removed;
    std::vector<std::string> moveSteps, removeSteps; // the steps' names ("move:out.shp")
    std::vector<char> stopBeforeMove, stopBeforeRemove;
    bool stopAtEnd = false;
    std::string besides, folder, journal;
};

Steps stepsOf(const Replacement& r, bool stops) {
    Steps s;
    const char* stop = stops ? std::getenv("TERRAVUE_TEST_STOP_AT") : nullptr;
    const std::string_view at = stop == nullptr ? "" : stop;
    for (const std::string& name : r.moved) {
        s.from.push_back(r.folder + "/" + name);
        s.to.push_back(r.besides + "/" + name);
        s.moveSteps.push_back("move:" + name);
        s.stopBeforeMove.push_back(at == s.moveSteps.back());
    }
    for (const std::string& name : r.removed) {
        s.removed.push_back(r.besides + "/" + name);
        s.removeSteps.push_back("remove:" + name);
        s.stopBeforeRemove.push_back(at == s.removeSteps.back());
    }
    s.stopAtEnd = at == "end";
    s.besides = r.besides;
    s.folder = r.folder;
    s.journal = r.folder + "/" + kJournal;
    return s;
}

// Says on standard error that the process stops at a step, and stops. System calls only.
void stopHere(const char* step) {
    char text[64];
    int n = 0;
    for (pid_t pid = ::getpid(); pid > 0 && n < 20; pid /= 10)
        text[n++] = static_cast<char>('0' + pid % 10);
    char pid[24];
    for (int k = 0; k < n; ++k)
        pid[k] = text[n - 1 - k];
    const auto say = [](const char* s, std::size_t size) {
        if (::write(2, s, size) < 0) {
            // Nothing to be done: the stop is what matters.
        }
    };
    say("terravue: stopped at ", 21);
    say(step, std::strlen(step));
    say(" (pid ", 6);
    say(pid, static_cast<std::size_t>(n));
    say(")\n", 2);
    ::raise(SIGSTOP);
}

// Moves and removes as the steps say, syncs the folder, then removes the journal and the
// temporary folder. Returns 0, or the errno of the step that failed (the journal then stays).
// Taken again from a journal (`again`), a file no longer in the temporary folder was moved
// already. System calls only.
int takeSteps(const Steps& s, bool again) {
    for (std::size_t k = 0; k < s.from.size(); ++k) {
        if (s.stopBeforeMove[k])
            stopHere(s.moveSteps[k].c_str());
        struct stat st {};
        if (again && ::lstat(s.from[k].c_str(), &st) != 0 && errno == ENOENT)
            continue;
        if (::rename(s.from[k].c_str(), s.to[k].c_str()) != 0)
            return errno;
    }
    for (std::size_t k = 0; k < s.removed.size(); ++k) {
        if (s.stopBeforeRemove[k])
            stopHere(s.removeSteps[k].c_str());
        if (::unlink(s.removed[k].c_str()) != 0 && errno != ENOENT)
            return errno;
    }
    const int besides = ::open(s.besides.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (besides >= 0) {
        ::fsync(besides);
        ::close(besides);
    }
    if (s.stopAtEnd)
        stopHere("end");
    ::unlink(s.journal.c_str());
    ::rmdir(s.folder.c_str());
    return 0;
}

} // namespace

FolderLock::FolderLock(const std::string& folder, Mode mode) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    const int operation = mode == Mode::Writer ? LOCK_EX : LOCK_SH;
    int locked;
    while ((locked = ::flock(fd_, operation)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

void holdAsLive(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EINTR) {
    }
}

void stopAtStep(const std::string& step) {
    const char* stop = std::getenv("TERRAVUE_TEST_STOP_AT");
    if (stop != nullptr && step == stop)
        stopHere(step.c_str());
}

void removeLeftovers(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::vector<std::string> names;
    {
        const int listed = ::dup(fd);
        DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
        if (dir == nullptr && listed >= 0)
            ::close(listed);
        while (dir != nullptr) {
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr)
                break;
            const std::string_view name = entry->d_name;
            if (isTemporaryFolderName(name) || isTemporaryFileName(name))
                names.emplace_back(name);
        }
        if (dir != nullptr)
            ::closedir(dir);
    }
    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != ::geteuid())
            continue;
        if (S_ISREG(st.st_mode) && isTemporaryFileName(name)) {
            const int file =
                ::openat(fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (file < 0)
                continue;
            if (deadRunHolds(file))
                ::unlinkat(fd, name.c_str(), 0);
            ::close(file);
        } else if (S_ISDIR(st.st_mode) && isTemporaryFolderName(name)) {
            const int inner =
                ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner < 0)
                continue;
            if (deadRunHolds(inner)) {
                // A set the dead run was putting in place: put in place whole first.
                Replacement r{folder + "/" + name, folder, {}, {}};
                if (readJournal(inner, r) && takeSteps(stepsOf(r, false), true) != 0) {
                    ::close(inner);
                    continue; // the journal stays for the next writer
                }
                removeContents(inner, 8);
                ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
            }
            ::close(inner);
        }
    }
    ::close(fd);
}

void putInPlace(const Replacement& r, const FolderLock& lock, int folderFd) {
    (void)lock; // held by the caller for as long as this lasts
    const auto fail = [](int error) { throw std::runtime_error(std::strerror(error)); };
    const Steps steps = stepsOf(r, true);
    if (r.moved.size() == 1 && r.removed.empty()) {
        // One rename: the old file, then the new one.
        stopAtStep("move:" + r.moved.front());
        if (::rename(steps.from[0].c_str(), steps.to[0].c_str()) != 0)
            fail(errno);
        const int besides = ::open(r.besides.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (besides >= 0) {
            ::fsync(besides);
            ::close(besides);
        }
        ::rmdir(r.folder.c_str());
        return;
    }
    for (const std::string& name : r.moved)
        if (name == kJournal || name == kJournalBeingWritten)
            throw std::runtime_error("a file of the set is named as the journal of its moves");

    // The journal, whole on disk before anything moves.
    stopAtStep("journal");
    const std::string journal = journalOf(r);
    const int fd = ::openat(folderFd, kJournalBeingWritten,
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        fail(errno);
    std::size_t written = 0;
    while (written < journal.size()) {
        const ssize_t n = ::write(fd, journal.data() + written, journal.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlinkat(folderFd, kJournalBeingWritten, 0);
            fail(error);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 ||
        ::renameat(folderFd, kJournalBeingWritten, folderFd, kJournal) != 0) {
        const int error = errno;
        ::unlinkat(folderFd, kJournalBeingWritten, 0);
        fail(error);
    }
    ::fsync(folderFd);

    // The moves, by a process of their own that a kill of this one does not stop. Every signal is
    // held while it starts, so that it runs none of this process's handlers.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    const pid_t pid = ::fork();
    if (pid == 0) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGTSTP})
            ::sigaction(signal, &ignore, nullptr);
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        ::_exit(takeSteps(steps, false) & 0xff);
    }
    if (pid > 0)
        gHelper = pid;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    int error = 0;
    bool killed = false;
    if (pid < 0) {
        error = takeSteps(steps, false); // no process to be had: the moves here
    } else {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        gHelper = 0;
        killed = !WIFEXITED(status);
        error = killed ? 0 : WEXITSTATUS(status);
    }
    if (killed || error != 0)
        throw std::runtime_error(
            (killed ? std::string("the process putting its files in place was killed")
                    : std::string(std::strerror(error))) +
            "; the files not yet in place stay in '" + r.folder +
            "', and the next run writing into the folder puts them in place");
}

bool holdsJournal(int folderFd) {
    struct stat st {};
    return ::fstatat(folderFd, kJournal, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void waitForReplacementInSignalHandler() {
    const pid_t pid = gHelper;
    if (pid <= 0)
        return;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace pointlist
