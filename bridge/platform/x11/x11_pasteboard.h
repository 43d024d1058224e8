// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pasteboard.h"
#include "platform/x11/x11_connection.h"

#include <X11/Xlib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace hb {

// The CLIPBOARD selection, served and watched on a connection and thread of its
// own so that a slow or stuck selection owner never holds up the main thread.
// Every owner change reported by XFixes is fetched (targets, then the text) in the
// background; changeCount(), types() and text() read the last complete fetch.
// Writing makes a hidden window the owner; it answers TARGETS, UTF8_STRING and
// text/plain;charset=utf-8, with large texts sent by INCR.
class X11Pasteboard final : public Pasteboard {
public:
    // nullptr when the server cannot be reached or lacks XFixes.
    static std::unique_ptr<X11Pasteboard> open(const std::string& displayName);
    ~X11Pasteboard() override;

    int64_t changeCount() override;
    std::vector<std::string> types() override;
    std::optional<std::string> text() override;
    void writeText(const std::string& text) override;

    // Texts longer than this are not read from other programs.
    static constexpr size_t maxRead = 16u << 20;
    // A fetch that the owner does not finish within this many seconds is given up.
    static constexpr double fetchTimeout = 2.0;

private:
    struct Snapshot {
        int64_t count = 0;
        std::vector<std::string> types;
        std::optional<std::string> text;
    };
    struct Outgoing { // one INCR transfer to a requestor
        std::shared_ptr<const std::string> text;
        Atom type = 0;
        size_t offset = 0;
    };
    enum class Stage { idle, targets, text, incremental };

    X11Pasteboard(std::unique_ptr<X11Connection> connection, int xfixesEvent, int wake);
    void run();
    void handle(XEvent& event);
    void takeOwnership();
    void startFetch(Time when);
    void askForText();
    void fetchDone(std::optional<std::string> text);
    void serve(const XSelectionRequestEvent& request);
    void continueOutgoing(Window requestor, Atom property);
    Atom atom(const char* name);

    std::unique_ptr<X11Connection> connection_;
    Display* display_;
    Window window_ = 0;
    int xfixesEvent_;
    int wake_; // eventfd: a write is waiting, or the thread should end
    std::thread thread_;
    std::atomic<bool> quit_{false};

    std::mutex mutex_; // guards snapshot_, pendingWrite_, writes_
    Snapshot snapshot_;
    std::optional<std::string> pendingWrite_;
    uint64_t writes_ = 0;

    // Thread only from here on.
    Atom clipboard_, targets_, utf8_, plainUtf8_, string_, incr_, passwordHint_, property_, atomType_;
    std::shared_ptr<const std::string> owned_; // what we serve while we own the selection
    std::map<std::pair<Window, Atom>, Outgoing> outgoing_;
    Stage stage_ = Stage::idle;
    Time fetchTime_ = CurrentTime;
    double fetchDeadline_ = 0;
    uint64_t fetchWrites_ = 0; // writes_ when the fetch began: a newer write wins
    std::vector<std::string> fetchTypes_;
    Atom fetchTarget_ = 0;
    std::string incoming_;
    size_t chunk_ = 0;
};

} // namespace hb
