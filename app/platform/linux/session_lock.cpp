// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/session_lock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace halvek {

namespace {

// The largest body takeArguments accepts is 65536 bytes. Its decimal count has five digits, within
// the six the count line may have.
constexpr size_t maxMessage = 64 * 1024;

// Writes all of `data`, or fails.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL makes a peer that closed early yield an error here instead of a SIGPIPE
        // that would end this process.
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // A send of zero bytes counts as failure too, so the loop cannot spin without progress.
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

SessionLock::SessionLock(std::string folder)
    : folder_(std::move(folder)), lockFile_(folder_ + "/halvek.lock"), socket_(folder_ + "/halvek.socket") {}

SessionLock::~SessionLock() {
    if (fd_ >= 0) ::close(fd_);
}

// The file is opened once and kept open; later calls only retry the lock. An open failure sets
// `error` and leaves fd_ negative, which claim reads as final. A lock held elsewhere gives false
// with fd_ open.
bool SessionLock::tryLock(std::string& error) {
    if (fd_ < 0) {
        std::error_code ec;
        // A failure to create the folder is not reported here; the open below then fails with its
        // own error text.
        std::filesystem::create_directories(folder_, ec);
        // O_NOFOLLOW refuses a symbolic link at the lock path, and mode 0600 leaves the file to
        // the user alone.
        fd_ = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            error = "cannot open " + lockFile_ + ": " + std::strerror(errno);
            return false;
        }
    }
    // LOCK_NB returns at once when another process holds the lock, so claim can try handing over
    // instead of waiting.
    return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

bool SessionLock::handOver(const std::vector<std::string>& arguments) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path plus its terminating zero, so a path of sun_path's size or
    // longer cannot be used.
    if (socket_.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, socket_.c_str(), socket_.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        writeAll(fd, encodeArguments(arguments))) {
        // The running copy answers once it has acted; it may be busy for a moment.
        pollfd wait{fd, POLLIN, 0};
        char buffer[16];
        // Reads until at least three bytes have come ("ok\n"), the peer closes, or five seconds
        // pass with no data.
        while (answer.size() < 3 && ::poll(&wait, 1, 5000) > 0) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            answer.append(buffer, size_t(n));
        }
    }
    ::close(fd);
    // Anything but a reply starting "ok\n" counts as not handed over, and claim tries again. That
    // includes no connection, no answer, or another answer.
    return answer.rfind("ok\n", 0) == 0;
}

SessionLock::Outcome SessionLock::claim(const std::vector<std::string>& arguments, double seconds,
                                        std::string& error) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (tryLock(error)) return Outcome::first;
        // Reaching here with fd_ still negative means the lock file could not be opened, which
        // retrying would not change.
        if (fd_ < 0) return Outcome::failed;
        if (handOver(arguments)) return Outcome::handedOver;
        if (std::chrono::steady_clock::now() >= deadline) {
            error = "another Halvek holds " + lockFile_ + " but does not answer on " + socket_ +
                    "; end it (see: fuser " + lockFile_ + ") and start again";
            return Outcome::failed;
        }
        // Between tries it pauses 50 ms, so a copy that is starting or ending gets time to listen
        // or let go until the deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string sessionFolder(const std::optional<std::string>& runtimeDir, const std::string& fallback) {
    // Only a non-empty absolute path is taken; a relative one falls back.
    if (runtimeDir && !runtimeDir->empty() && runtimeDir->front() == '/') return *runtimeDir;
    return fallback;
}

std::string encodeArguments(const std::vector<std::string>& arguments) {
    std::string body;
    for (const auto& argument : arguments) body += argument + '\0';
    // For example {"-a", "bc"} gives the body "-a\0bc\0" of 6 bytes, so the message is
    // "6\n-a\0bc\0".
    return std::to_string(body.size()) + "\n" + body;
}

std::optional<std::vector<std::string>> takeArguments(std::string& buffer, bool& broken) {
    size_t lf = buffer.find('\n');
    std::string count = buffer.substr(0, lf);
    // Without a newline, more than 6 bytes cannot be a count line. With one, the count must be 1
    // to 6 digits and at most maxMessage. The digit check runs before stoul, so stoul never sees
    // text it would reject.
    broken = lf == std::string::npos ? buffer.size() > 6
                                     : count.empty() || count.size() > 6 ||
                                           count.find_first_not_of("0123456789") != std::string::npos ||
                                           std::stoul(count) > maxMessage;
    if (broken) buffer.clear();
    if (broken || lf == std::string::npos) return std::nullopt;
    size_t size = std::stoul(count);
    // Until the whole body has arrived, the buffer is left as it is for the next read.
    if (buffer.size() < lf + 1 + size) return std::nullopt;
    std::string body = buffer.substr(lf + 1, size);
    buffer.erase(0, lf + 1 + size);
    // The message is taken out of the buffer before this check, so a body not ending in a zero
    // byte is dropped and what follows it stays.
    if (!body.empty() && body.back() != '\0') {
        broken = true;
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    // Each zero byte ends one argument: two zeros in a row give an empty argument, and an empty
    // body gives no arguments.
    for (size_t start = 0; start < body.size();) {
        size_t end = body.find('\0', start);
        arguments.push_back(body.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

}  // namespace halvek
