// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/frame_reader.h"

namespace hbtest {

// Only 'M' frames qualify. A payload whose JSON is not an object, or lacks "t", compares its
// default "" instead.
bool Frame::isMessage(const std::string& t) const {
    if (type != 'M') return false;
    auto j = json();
    return j.is_object() && j.value("t", "") == t;
}

void FrameParser::feed(const uint8_t* data, size_t size) {
    // The buffer is emptied only once every byte has been consumed. Otherwise new bytes are
    // appended behind start_, so a partial frame keeps its head.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

// The header is 5 bytes: a type byte, then a 32-bit big-endian payload length. For example, 'M' 00
// 00 01 02 announces 258 bytes. When the header or payload is incomplete, nothing is returned and
// nothing is consumed.
std::optional<Frame> FrameParser::next() {
    size_t available = buffer_.size() - start_;
    if (available < 5) return std::nullopt;
    const uint8_t* p = buffer_.data() + start_;
    size_t length = (size_t(p[1]) << 24) | (size_t(p[2]) << 16) | (size_t(p[3]) << 8) | size_t(p[4]);
    if (available < 5 + length) return std::nullopt;
    Frame frame{p[0], std::vector<uint8_t>(p + 5, p + 5 + length)};
    start_ += 5 + length;
    return frame;
}

} // namespace hbtest
