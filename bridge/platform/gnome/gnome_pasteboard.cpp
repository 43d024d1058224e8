// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_pasteboard.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace hb {

namespace {
const std::vector<std::string> textTypes = {"text/plain;charset=utf-8", "UTF8_STRING"};
}

GnomePasteboard::GnomePasteboard(GnomeRemoteDesktop& session, Queue& background)
    : session_(session), background_(background) {
    std::weak_ptr<int> alive = alive_;
    session_.onSelectionOwnerChanged([this, alive](bool ours, const std::vector<std::string>& types) {
        if (ours) return; // our own write, counted already
        background_.async([this, alive, types] {
            if (auto keep = alive.lock()) fetch(types);
        });
    });
    fetch({});
}

GnomePasteboard::~GnomePasteboard() {
    // Jobs already queued see the expired token and do nothing; one running holds it.
    std::weak_ptr<int> alive = alive_;
    alive_.reset();
    while (!alive.expired()) std::this_thread::yield();
}

void GnomePasteboard::fetch(const std::vector<std::string>& types) {
    std::string error;
    auto text = session_.readSelection(error);
    std::lock_guard lock(mutex_);
    ++count_;
    text_ = text;
    types_ = types.empty() && text ? textTypes : types;
}

int64_t GnomePasteboard::changeCount() {
    std::lock_guard lock(mutex_);
    return count_;
}

std::vector<std::string> GnomePasteboard::types() {
    std::lock_guard lock(mutex_);
    return types_;
}

std::optional<std::string> GnomePasteboard::text() {
    std::lock_guard lock(mutex_);
    return text_;
}

void GnomePasteboard::writeText(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        ++count_;
        text_ = text;
        types_ = textTypes;
    }
    std::string error;
    if (!session_.writeSelection(text, error) && std::getenv("OSTRANE_DEBUG"))
        std::fprintf(stderr, "hostbridge: the clipboard refused the text: %s\n", error.c_str());
}

} // namespace hb
