// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/command_reader.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <unistd.h>

namespace hb {

bool CommandReader::parseLine(const char* begin, const char* end, std::vector<nlohmann::json>& out) {
    // A trailing CR is dropped so CRLF input parses, and a line that is empty after that is
    // skipped.
    if (end > begin && end[-1] == '\r') --end;
    if (begin == end) return false;
    // Parses without exceptions, so invalid JSON gives nlohmann's discarded value instead of
    // throwing.
    auto value = nlohmann::json::parse(begin, end, nullptr, false);
    if (!value.is_object()) return false; // also the "discarded" value of a parse error
    out.push_back(std::move(value));
    return true;
}

// Whole lines inside the chunk are parsed straight from it. A line split across reads is completed
// in `partial` first: with `{"t":` then `1}\n{`, the first line parses as `{"t":1}` and `{` stays
// in partial.
void CommandReader::split(const char* chunk, size_t size, std::string& partial, std::vector<nlohmann::json>& out) {
    const char* p = chunk;
    const char* end = chunk + size;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!nl) {
            partial.append(p, end);
            return;
        }
        if (partial.empty()) {
            parseLine(p, nl, out);
        } else {
            partial.append(p, nl);
            parseLine(partial.data(), partial.data() + partial.size(), out);
            partial.clear();
        }
        p = nl + 1;
    }
}

void CommandReader::deliver(std::vector<nlohmann::json>& batch) {
    if (batch.empty()) return;
    // One main-queue job per read keeps the order and spares a wake-up per line.
    auto commands = std::make_shared<std::vector<nlohmann::json>>(std::move(batch));
    // The moved-from vector is left in an unspecified state, so it is cleared before the next read
    // reuses it.
    batch.clear();
    // The job captures this, so the reader must outlive every job it queues.
    main_.async([this, commands] {
        for (const auto& command : *commands) handle_(command);
    });
}

void CommandReader::run() {
    std::vector<char> buffer(1 << 16);
    std::string partial;
    std::vector<nlohmann::json> batch;
    for (;;) {
        ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 is end of input; any other error also ends reading.
        if (n <= 0) break;
        split(buffer.data(), size_t(n), partial, batch);
        deliver(batch);
    }
    // A last line without its line end still counts.
    if (!partial.empty()) parseLine(partial.data(), partial.data() + partial.size(), batch);
    deliver(batch);
    // atEnd_ runs on the reading thread, after the last batch has been queued.
    atEnd_();
}

void CommandReader::start() {
    // The thread is detached, so this object must outlive it.
    std::thread([this] { run(); }).detach();
}

} // namespace hb
