// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// The general clipboard. Main thread; no call waits on another program.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    // Grows by at least one with every change of the contents, ours included.
    virtual int64_t changeCount() = 0;
    // The type names the current contents are offered as.
    virtual std::vector<std::string> types() = 0;
    // The contents as plain text; nothing when there is none.
    virtual std::optional<std::string> text() = 0;
    // Replaces the contents with `text` as plain text. changeCount() already
    // counts the write when this returns.
    virtual void writeText(const std::string& text) = 0;
};

} // namespace hb
