#include "gis/checkedfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace gis {

namespace {
constexpr const char* kPrefix = "/vsiterravue/";
} // namespace

// The first failure of a writing.
struct CheckedWriting::Record {
    std::string folder;
    std::mutex mutex;
    std::string failure;

    void fail(int error) {
        const std::lock_guard lock(mutex);
        if (failure.empty())
            failure = std::strerror(error != 0 ? error : EIO);
    }
};

namespace {

// The writings checked now, found by the folder a file is in.
std::mutex gWritingsMutex;
std::vector<std::weak_ptr<CheckedWriting::Record>> gWritings;
// Standard output's, while GDAL writes a GIS file there.
std::shared_ptr<CheckedWriting::Record> gStandardOutput;

std::shared_ptr<CheckedWriting::Record> WritingOf(const char* file) {
    const std::lock_guard lock(gWritingsMutex);
    const std::string_view name = file;
    for (const auto& weak : gWritings)
        if (const auto record = weak.lock())
            if (name.size() > record->folder.size() && name.starts_with(record->folder) &&
                name[record->folder.size()] == '/')
                return record;
    return nullptr;
}

// An open file: the C library's, and the writing whose failure it keeps (none for a file GDAL
// opens elsewhere by this file system's name, which is then written as any other).
struct Handle {
    std::FILE* file;
    std::shared_ptr<CheckedWriting::Record> record;
    enum class Last { None, Read, Write } last = Last::None;
    bool failed = false;

    void fail(int error) {
        failed = true;
        if (record)
            record->fail(error);
    }
    // The buffered writes flushed before the file is read or its position moved, as the C
    // library needs between a write and a read; their failure kept.
    bool settle() {
        if (last == Last::Write && std::fflush(file) != 0) {
            fail(errno);
            return false;
        }
        last = Last::None;
        return true;
    }
};

Handle* HandleOf(void* file) {
    return static_cast<Handle*>(file);
}

int Stat(void*, const char* name, VSIStatBufL* st, int) {
    return ::stat64(name, st);
}
int Unlink(void*, const char* name) {
    return ::unlink(name);
}
int Rename(void*, const char* from, const char* to) {
    return std::rename(from, to);
}
int Mkdir(void*, const char* name, long mode) {
    return ::mkdir(name, static_cast<mode_t>(mode));
}
int Rmdir(void*, const char* name) {
    return ::rmdir(name);
}

void* Open(void*, const char* name, const char* access) {
    // The access as GDAL gives it ("rb", "r+b", "wb", "w+b", "ab"...), the descriptor not
    // inherited by programs started meanwhile.
    const std::string mode = std::string(access) + "e";
    std::FILE* file = std::fopen(name, mode.c_str());
    if (file == nullptr)
        return nullptr;
    return new Handle{file, WritingOf(name)};
}

vsi_l_offset Tell(void* file) {
    Handle& h = *HandleOf(file);
    const off_t at = ::ftello(h.file);
    return at < 0 ? 0 : static_cast<vsi_l_offset>(at);
}

int Seek(void* file, vsi_l_offset offset, int whence) {
    Handle& h = *HandleOf(file);
    if (!h.settle())
        return -1;
    return ::fseeko(h.file, static_cast<off_t>(offset), whence);
}

size_t Read(void* file, void* buffer, size_t size, size_t count) {
    Handle& h = *HandleOf(file);
    if (!h.settle())
        return 0;
    h.last = Handle::Last::Read;
    const size_t got = std::fread(buffer, size, count, h.file);
    if (got < count && std::ferror(h.file))
        h.fail(errno);
    return got;
}

int Eof(void* file) {
    return std::feof(HandleOf(file)->file);
}

size_t Write(void* file, const void* buffer, size_t size, size_t count) {
    Handle& h = *HandleOf(file);
    if (h.last == Handle::Last::Read && ::fseeko(h.file, 0, SEEK_CUR) != 0) {
        h.fail(errno);
        return 0;
    }
    h.last = Handle::Last::Write;
    const size_t put = std::fwrite(buffer, size, count, h.file);
    if (put < count)
        h.fail(errno);
    return put;
}

int Flush(void* file) {
    Handle& h = *HandleOf(file);
    if (std::fflush(h.file) != 0) {
        h.fail(errno);
        return -1;
    }
    return 0;
}

int Truncate(void* file, vsi_l_offset size) {
    Handle& h = *HandleOf(file);
    if (!h.settle())
        return -1;
    if (std::fflush(h.file) != 0 || ::ftruncate64(::fileno(h.file), static_cast<off64_t>(size))) {
        h.fail(errno);
        return -1;
    }
    return 0;
}

int Close(void* file) {
    Handle* h = HandleOf(file);
    const int closed = std::fclose(h->file);
    if (closed != 0)
        h->fail(errno);
    const int result = closed != 0 || h->failed ? -1 : 0;
    delete h;
    return result;
}

// GDAL's standard output (/vsistdout/), written as the C library writes it, its failure kept.
size_t WriteToStandardOutput(const void* buffer, size_t size, size_t count, FILE* stream) {
    const size_t put = std::fwrite(buffer, size, count, stream);
    if (put < count) {
        const int error = errno;
        const std::lock_guard lock(gWritingsMutex);
        if (gStandardOutput)
            gStandardOutput->fail(error);
    }
    return put;
}

void Install(const GdalFunctions& gdal) {
    static std::once_flag installed;
    std::call_once(installed, [&] {
        VSIFilesystemPluginCallbacksStruct* callbacks =
            gdal.VSIAllocFilesystemPluginCallbacksStruct();
        callbacks->stat = Stat;
        callbacks->unlink = Unlink;
        callbacks->rename = Rename;
        callbacks->mkdir = Mkdir;
        callbacks->rmdir = Rmdir;
        callbacks->open = Open;
        callbacks->tell = Tell;
        callbacks->seek = Seek;
        callbacks->read = Read;
        callbacks->eof = Eof;
        callbacks->write = Write;
        callbacks->flush = Flush;
        callbacks->truncate = Truncate;
        callbacks->close = Close;
        gdal.VSIInstallPluginHandler(kPrefix, callbacks); // which keeps a copy
        gdal.VSIFreeFilesystemPluginCallbacksStruct(callbacks);
        gdal.VSIStdoutSetRedirection(WriteToStandardOutput, stdout);
    });
}

} // namespace

CheckedWriting::CheckedWriting(const GdalFunctions& gdal, const std::string& folder)
    : record_(std::make_shared<Record>()), standardOutput_(folder.empty()) {
    Install(gdal);
    record_->folder = folder;
    const std::lock_guard lock(gWritingsMutex);
    if (standardOutput_) {
        gStandardOutput = record_;
        std::clearerr(stdout);
    } else {
        std::erase_if(gWritings, [](const auto& weak) { return weak.expired(); });
        gWritings.push_back(record_);
    }
}

CheckedWriting::~CheckedWriting() {
    const std::lock_guard lock(gWritingsMutex);
    if (standardOutput_ && gStandardOutput == record_)
        gStandardOutput.reset();
    std::erase_if(gWritings, [&](const auto& weak) {
        const auto record = weak.lock();
        return !record || record == record_;
    });
}

std::string CheckedWriting::name(const std::string& file) {
    return kPrefix + file;
}

std::string CheckedWriting::failure() {
    if (standardOutput_ && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        record_->fail(errno);
    const std::lock_guard lock(record_->mutex);
    return record_->failure;
}

} // namespace gis
