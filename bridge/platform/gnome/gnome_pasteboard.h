// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/gnome/gnome_remote_desktop.h"
#include "platform/pasteboard.h"
#include "runtime/queue.h"

#include <memory>
#include <mutex>

namespace hb {

// The clipboard through the remote-desktop session's selection calls. Another
// program's copy is read in the background when the compositor announces it;
// the calls here read the last complete fetch and never wait.
class GnomePasteboard final : public Pasteboard {
public:
    GnomePasteboard(GnomeRemoteDesktop& session, Queue& background);
    ~GnomePasteboard() override;

    int64_t changeCount() override;
    std::vector<std::string> types() override;
    std::optional<std::string> text() override;
    void writeText(const std::string& text) override;

private:
    void fetch(const std::vector<std::string>& types);

    GnomeRemoteDesktop& session_;
    Queue& background_;
    std::mutex mutex_;
    int64_t count_ = 0;
    std::vector<std::string> types_;
    std::optional<std::string> text_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace hb
