// Files put in place in a folder that other runs (of this program or of another) write into
// too, so that nothing is lost and no set of files is left mixed:
//
// - A writer's temporary file or folder (".terravue-XXXXXXXX.tmp", ".terravue-XXXXXX") is made
//   beside its output and held by an exclusive lock on it (flock) for as long as the run lives;
//   the system drops the lock when the run ends, however it ends (SIGKILL included).
// - The folder's own lock (flock on the folder) is taken for moments: while a temporary file or
//   folder is made there, while what dead runs left there is cleaned up, and while a file or a
//   set of files is put in place. A second writer of the same name waits for it.
// - What a dead run left (a temporary file or folder whose lock nobody holds, of the user's own)
//   is removed by the next writer in that folder; a live run's is never touched. A dead run that
//   had begun to put a set of files in place left its journal: the set is put in place whole
//   from it, as the run would have.
// - A set of files (a Shapefile with its sidecars) is put in place by a journal, written and
//   synced before the first file is moved, and by a short-lived process of its own, which
//   finishes the moves when the run is killed meanwhile (even by SIGKILL): what the files' names
//   hold is the old set, then the new one, and after a power cut halfway the journal finishes the
//   moves.
//
// For tests, TERRAVUE_TEST_STOP_AT names a step at which the process taking it stops itself
// (SIGSTOP) after saying so on standard error ("terravue: stopped at STEP (pid N)"): "written"
// (the files complete in their temporary folder, no lock held), "journal" (the folder's lock
// held, before the journal is written), "move:NAME" (before NAME is moved in place), "remove:NAME"
// (before an old sidecar is removed) and "end" (before the journal and the temporary folder are
// removed). Without it nothing stops.
#pragma once

#include <string>
#include <vector>

namespace pointlist {

// The folder's lock, taken by the constructor (waiting for another holder) and released by the
// destructor: a writer's own, or one that readers share (a reader opening a set of files waits
// while a writer puts a set in place there, so that it opens the old set or the new one whole).
// Where the folder cannot be opened or its file system has no such locks (some network file
// systems), nothing is locked.
class FolderLock {
public:
    enum class Mode { Writer, Reader };
    explicit FolderLock(const std::string& folder, Mode mode = Mode::Writer);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// Takes the lock that marks a temporary file or folder open as `fd` as a live run's own (for as
// long as fd, or a copy of it, stays open).
void holdAsLive(int fd);

// Removes what dead runs of the user's left in the folder (temporary files and folders of the
// names above that no live run holds), after putting in place any set of files a journal there
// says was being put in place. For a writer holding the folder's lock. Errors are ignored: what
// cannot be removed stays.
void removeLeftovers(const std::string& folder);

// The step of the test hook (TERRAVUE_TEST_STOP_AT): stops the process there when it is named.
void stopAtStep(const std::string& step);

// A set of files made in a temporary folder (open as folderFd, held as live) and put in place
// beside it: `moved` renamed, in that order, then `removed` (old files the set has not) removed.
struct Replacement {
    std::string folder, besides;
    std::vector<std::string> moved, removed;
};

// Puts the files in place, for a writer holding the folder's lock (`lock`); a single file with
// nothing to remove by one rename, any other set by its journal and a process of its own, the
// temporary folder removed after. Throws std::runtime_error with the system's reason; where it
// fails after the journal is written, the temporary folder stays with it, and the next writer in
// the folder finishes the moves.
void putInPlace(const Replacement& replacement, const FolderLock& lock, int folderFd);
// Whether the temporary folder (open as folderFd) holds a journal of its moves.
bool holdsJournal(int folderFd);

// For a signal handler of a process putting a set of files in place: waits for the process that
// moves them to end. Async-signal-safe.
void waitForReplacementInSignalHandler();

} // namespace pointlist
