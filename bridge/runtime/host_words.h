// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hb {

// The texts sent to devices that speak of the computer or its settings. Each platform has
// one table of them, so a person reads words that fit the computer they use.
enum class HostWord {
    screenPermission,  // a stream cannot start without the grant
    soundPermission,   // sound cannot start without the grant
    noExactDisplay,    // a fit falls back to the closest mode
    noLowDelayHevc,    // followed by the size and ": sending H.264."
    count
};

enum class HostPlatform { macos, linux };

#if defined(__APPLE__)
inline constexpr HostPlatform buildPlatform = HostPlatform::macos;
#else
inline constexpr HostPlatform buildPlatform = HostPlatform::linux;
#endif

const char* hostText(HostWord word, HostPlatform platform = buildPlatform);

} // namespace hb
