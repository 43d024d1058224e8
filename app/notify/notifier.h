// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_state.h"

#include <functional>

namespace halvek {

class NotificationCenter;

// The notifications Halvek posts; texts are localised here.
namespace Notifier {
void ask(NotificationCenter& center, std::function<void(bool granted)> answer);
void tabletConnected(NotificationCenter& center, const HostClient& client);
void updateAvailable(NotificationCenter& center, const HostUpdate& update);
void pinLinkingPaused(NotificationCenter& center);
} // namespace Notifier

// A random (version 4) UUID in its text form.
std::string makeUuid();

} // namespace halvek
