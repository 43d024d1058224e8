// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pasteboard.h"

namespace hb {

// An in-memory clipboard. Tests copy into it as another program would and read
// what hostbridge wrote.
class SimPasteboard final : public Pasteboard {
public:
    int64_t changeCount() override { return count; }
    std::vector<std::string> types() override { return offered; }
    std::optional<std::string> text() override { return contents; }
    void writeText(const std::string& text) override {
        ++writes;
        copy(text);
    }

    // Another program's copy: a text (or none, as for a picture) offered as `types`.
    void copy(std::optional<std::string> text, std::vector<std::string> types = {"public.utf8-plain-text"}) {
        ++count;
        contents = std::move(text);
        offered = std::move(types);
    }

    int64_t count = 0;
    std::vector<std::string> offered;
    std::optional<std::string> contents;
    int writes = 0;
};

} // namespace hb
