// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pasteboard.h"
#include "platform/wlroots/wayland_connection.h"

#include <memory>
#include <string>
#include <vector>

struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace hb {

// The clipboard through data control: the compositor tells of every new selection with
// an offer and its types (the count grows with each), reading the text asks the owner
// for it through a pipe, with a time-out, and writing makes us the owner, answering
// every paste from a thread of its own so a slow reader holds up nothing. Events
// arrive with the main connection's dispatch. Main thread only.
class WlrootsPasteboard final : public Pasteboard {
public:
    // Nothing when the compositor has no data control.
    static std::unique_ptr<WlrootsPasteboard> open(WaylandConnection& connection);
    ~WlrootsPasteboard() override;

    int64_t changeCount() override;
    std::vector<std::string> types() override;
    std::optional<std::string> text() override;
    void writeText(const std::string& text) override;

private:
    explicit WlrootsPasteboard(WaylandConnection& connection) : connection_(connection) {}
    struct Offer {
        zwlr_data_control_offer_v1* object = nullptr;
        std::vector<std::string> types;
    };
    void selected(zwlr_data_control_offer_v1* offer);

    WaylandConnection& connection_;
    zwlr_data_control_device_v1* device_ = nullptr;
    std::vector<std::unique_ptr<Offer>> announced_; // offers whose selection has not come yet
    std::unique_ptr<Offer> current_;
    zwlr_data_control_source_v1* source_ = nullptr;
    std::shared_ptr<const std::string> owned_; // our text while we own the selection
    bool echoPending_ = false;
    int64_t count_ = 0;
};

} // namespace hb
