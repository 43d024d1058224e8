// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace halvek {

struct Notification {
    std::string identifier;
    std::string title;
    std::string body;
    std::string url;  // attached address, empty for none
};

// The desktop's notification service. Main thread only; answers arrive on the main thread.
class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;
    // Asks for permission to show alerts; `answer` gets true when they may be shown.
    virtual void ask(std::function<void(bool granted)> answer) = 0;
    // Shows it at once; failures are silent.
    virtual void post(const Notification& notification) = 0;
    // Called with the attached address when the user clicks a notification that has one.
    virtual void onClicked(std::function<void(const std::string& url)> handler) = 0;
};

} // namespace halvek
