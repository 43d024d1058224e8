// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/frame_writer.h"

#include <cerrno>
#include <chrono>
#include <memory>
#include <sys/uio.h>

namespace hb {

FrameWriter::FrameWriter(Queue& out, int fd, std::function<void()> onWriteFailed)
    : out_(out), fd_(fd), onWriteFailed_(std::move(onWriteFailed)) {}

void FrameWriter::header(uint8_t type, size_t length, uint8_t out[5]) {
    auto n = uint32_t(length);
    out[0] = type;
    out[1] = uint8_t(n >> 24);
    out[2] = uint8_t(n >> 16);
    out[3] = uint8_t(n >> 8);
    out[4] = uint8_t(n);
}

void FrameWriter::emit(uint8_t type, Bytes payload) {
    // std::function needs a copyable capture; share the buffer instead of copying it.
    auto shared = std::make_shared<Bytes>(std::move(payload));
    out_.async([this, type, shared] { write(type, *shared); });
}

void FrameWriter::write(uint8_t type, const Bytes& payload) {
    if (failed_) return; // the process is already ending
    auto began = timed_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    uint8_t head[5];
    header(type, payload.size(), head);
    // Header and payload go out in one writev; the loop only continues after a
    // partial write (a signal or a non-blocking reader), never splitting frames between writers.
    iovec parts[2] = {{head, 5}, {const_cast<uint8_t*>(payload.data()), payload.size()}};
    int index = 0;
    int count = payload.empty() ? 1 : 2;
    while (index < count) {
        ssize_t n = ::writev(fd_, parts + index, count - index);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            onWriteFailed_();
            return;
        }
        size_t left = size_t(n);
        while (index < count && left >= parts[index].iov_len) {
            left -= parts[index].iov_len;
            ++index;
        }
        if (index < count) {
            parts[index].iov_base = static_cast<uint8_t*>(parts[index].iov_base) + left;
            parts[index].iov_len -= left;
        }
    }
    if (timed_) timed_(type, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
}

} // namespace hb
