// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace halvek {

// One Halvek per user session. The first start holds an advisory lock on a file in the
// session's runtime folder for its whole run (the kernel lets go when it ends, also when it
// crashes) and listens on a socket beside it (see QtSessionListener); a later start hands
// its arguments over there and ends, touching neither the log nor the server.
class SessionLock {
public:
    explicit SessionLock(std::string folder);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    enum class Outcome {
        first,       // this process holds the session's place now
        handedOver,  // the running copy took the arguments
        failed,      // see `error`
    };
    // Takes the session's place, or hands `arguments` to the copy that holds it, trying for up
    // to `seconds` while that copy is still starting (or ending, as when Halvek restarts itself).
    Outcome claim(const std::vector<std::string>& arguments, double seconds, std::string& error);

    const std::string& socketPath() const { return socket_; }

private:
    bool tryLock(std::string& error);
    bool handOver(const std::vector<std::string>& arguments);

    std::string folder_;
    std::string lockFile_;
    std::string socket_;
    int fd_ = -1;
};

// The folder of the session's lock and socket: $XDG_RUNTIME_DIR when it is set, else `fallback`.
std::string sessionFolder(const std::optional<std::string>& runtimeDir, const std::string& fallback);

// What travels on the socket: the byte count of the arguments as a decimal line, then each
// argument followed by a zero byte. The answer is "ok\n".
std::string encodeArguments(const std::vector<std::string>& arguments);
// Takes one whole message from the front of `buffer`: nothing while it is incomplete, and
// nothing with `broken` set (the buffer emptied) when it cannot be one.
std::optional<std::vector<std::string>> takeArguments(std::string& buffer, bool& broken);

}  // namespace halvek
