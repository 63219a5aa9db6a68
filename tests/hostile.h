// Watches for what a hostile file may make the program do: open a FIFO or a file outside where it
// belongs, or connect to a server. For the tests of hostile GIS files and system texts; every
// FIFO and file is made in the test's own temporary folder.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace hostile {

// A FIFO, made at `path`, and whether anything opened it for reading while the watch lasted:
// a thread keeps trying to open it for writing without waiting, which succeeds only while a
// reader waits on it, and then closes it at once, so that a reader sees its end instead of
// waiting for ever (a faulty program then goes on and the test fails, rather than hangs).
class FifoWatch {
public:
    explicit FifoWatch(std::string path) : path_(std::move(path)) {
        ::unlink(path_.c_str());
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        thread_ = std::thread([this] {
            while (!stop_) {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    opened_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoWatch() {
        stop_ = true;
        thread_.join();
        ::unlink(path_.c_str());
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool made() const { return made_; }
    bool opened() const { return opened_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> stop_{false}, opened_{false};
    std::thread thread_;
};

// Whether a file (or FIFO) is opened or read from, by anyone, while the watch lasts (inotify).
class OpenWatch {
public:
    explicit OpenWatch(const std::string& path) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            watching_ = ::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS) >= 0;
    }
    ~OpenWatch() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watching() const { return watching_; }
    bool opened() const {
        alignas(inotify_event) char buffer[4096];
        return ::read(fd_, buffer, sizeof buffer) > 0;
    }

private:
    int fd_ = -1;
    bool watching_ = false;
};

// A TCP port on 127.0.0.1 that listens, and how many connections reached it: the system
// completes them in the queue whether or not they are taken, and they are counted then.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(fd_, 64) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~Listener() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The connections that came since the last call.
    int connections() {
        int n = 0;
        for (int client; (client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++n)
            ::close(client);
        return n;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Whether strace can be run here (scripts/setup.sh installs it; a sandbox may forbid tracing).
inline bool StraceWorks() {
    static const bool works = std::system("strace -f -qq -e trace=none true >/dev/null 2>&1") == 0;
    return works;
}

} // namespace hostile
