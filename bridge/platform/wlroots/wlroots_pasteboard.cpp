// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wlroots_pasteboard.h"

#include "wlr-data-control-unstable-v1-client.h"

#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace hb {

namespace {

// Plain text, best first: the names other programs offer and ask for.
const char* const textTypes[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING", "TEXT"};
constexpr double readTimeout = 1.0;
constexpr size_t mostBytes = 16u << 20;

} // namespace

std::unique_ptr<WlrootsPasteboard> WlrootsPasteboard::open(WaylandConnection& connection) {
    if (!connection.dataControl() || !connection.seat()) return nullptr;
    std::unique_ptr<WlrootsPasteboard> p(new WlrootsPasteboard(connection));
    static const zwlr_data_control_offer_v1_listener offerListener = {
        [](void* data, zwlr_data_control_offer_v1*, const char* type) {
            static_cast<Offer*>(data)->types.push_back(type);
        },
    };
    static const zwlr_data_control_device_v1_listener deviceListener = {
        [](void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* object) {
            auto* self = static_cast<WlrootsPasteboard*>(data);
            auto offer = std::make_unique<Offer>();
            offer->object = object;
            zwlr_data_control_offer_v1_add_listener(object, &offerListener, offer.get());
            self->announced_.push_back(std::move(offer));
        },
        [](void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* object) {
            static_cast<WlrootsPasteboard*>(data)->selected(object);
        },
        [](void*, zwlr_data_control_device_v1*) {},
        [](void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* object) {
            // The primary selection is not the clipboard: its offers are let go.
            auto* self = static_cast<WlrootsPasteboard*>(data);
            std::erase_if(self->announced_, [object](const auto& o) { return o->object == object; });
            if (object) zwlr_data_control_offer_v1_destroy(object);
        },
    };
    p->device_ = zwlr_data_control_manager_v1_get_data_device(connection.dataControl(), connection.seat());
    zwlr_data_control_device_v1_add_listener(p->device_, &deviceListener, p.get());
    connection.roundtrip();
    return p;
}

WlrootsPasteboard::~WlrootsPasteboard() {
    for (auto& o : announced_) zwlr_data_control_offer_v1_destroy(o->object);
    if (current_) zwlr_data_control_offer_v1_destroy(current_->object);
    if (source_) zwlr_data_control_source_v1_destroy(source_);
    if (device_) zwlr_data_control_device_v1_destroy(device_);
    connection_.flush();
}

void WlrootsPasteboard::selected(zwlr_data_control_offer_v1* object) {
    if (current_) zwlr_data_control_offer_v1_destroy(current_->object);
    current_.reset();
    auto it = std::find_if(announced_.begin(), announced_.end(), [object](const auto& o) { return o->object == object; });
    if (object && it != announced_.end()) {
        current_ = std::move(*it);
        announced_.erase(it);
    }
    // Our own write, coming back: counted when it was made.
    if (echoPending_) {
        echoPending_ = false;
        return;
    }
    owned_.reset();
    ++count_;
}

int64_t WlrootsPasteboard::changeCount() {
    connection_.dispatchPending();
    return count_;
}

std::vector<std::string> WlrootsPasteboard::types() {
    connection_.dispatchPending();
    return current_ ? current_->types : std::vector<std::string>{};
}

std::optional<std::string> WlrootsPasteboard::text() {
    connection_.dispatchPending();
    if (owned_) return *owned_;
    if (!current_) return std::nullopt;
    const char* type = nullptr;
    for (const char* t : textTypes)
        if (std::find(current_->types.begin(), current_->types.end(), t) != current_->types.end()) {
            type = t;
            break;
        }
    if (!type) return std::nullopt;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    zwlr_data_control_offer_v1_receive(current_->object, type, fds[1]);
    connection_.flush();
    close(fds[1]);
    // The owner writes and closes; one that never does costs a second, not a hang.
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(readTimeout);
    bool complete = false;
    for (;;) {
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                           .count());
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, left) <= 0) continue;
        char chunk[65536];
        ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n == 0) {
            complete = true;
            break;
        }
        if (n < 0) break;
        out.append(chunk, size_t(n));
        if (out.size() > mostBytes) break;
    }
    close(fds[0]);
    if (!complete) return std::nullopt;
    return out;
}

void WlrootsPasteboard::writeText(const std::string& text) {
    static const zwlr_data_control_source_v1_listener sourceListener = {
        [](void* data, zwlr_data_control_source_v1*, const char*, int32_t fd) {
            auto* self = static_cast<WlrootsPasteboard*>(data);
            auto text = self->owned_;
            if (!text) {
                close(fd);
                return;
            }
            // A reader that is slow or never reads must not hold up the main thread.
            std::thread([fd, text] {
                size_t done = 0;
                while (done < text->size()) {
                    ssize_t n = write(fd, text->data() + done, text->size() - done);
                    if (n <= 0) break;
                    done += size_t(n);
                }
                close(fd);
            }).detach();
        },
        [](void* data, zwlr_data_control_source_v1* source) {
            auto* self = static_cast<WlrootsPasteboard*>(data);
            if (self->source_ == source) {
                self->source_ = nullptr;
                self->owned_.reset();
            }
            zwlr_data_control_source_v1_destroy(source);
        },
    };
    if (!device_) return;
    zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(connection_.dataControl());
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, this);
    for (const char* t : textTypes) zwlr_data_control_source_v1_offer(source, t);
    zwlr_data_control_device_v1_set_selection(device_, source);
    // The old source hears "cancelled" and goes then.
    source_ = source;
    owned_ = std::make_shared<const std::string>(text);
    ++count_;
    echoPending_ = true;
    connection_.roundtrip();
    // The echo came within the round trip, or never comes: the next selection is someone else's.
    echoPending_ = false;
}

} // namespace hb
