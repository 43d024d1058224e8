// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notify/text.h"

#include <string>

namespace halvek {

// The texts that speak of the computer Halvek runs on: what it calls the computer, its
// panel, its settings and what its desktop allows. Each platform has one table of them,
// so a text a person reads fits the computer in front of them; the code names a text by
// its word and never asks which platform it is on.
enum class HostWord {
    blocked,
    updateBody,
    loginHint,
    noNode,
    permissionsHeader,
    permissionsFooter,
    axTitle,
    screenTitle,
    screenRowDescription,
    setupIntro,
    setupAxSubtitle,
    setupScreenSubtitle,
    setupScreenAsk,
    setupScreenReopen,
    setupReady,
    removeDevice,
    updateOut,
    stillBlocking,
    reachRemote,
    pinOff,
    notifyHere,
    clipToDevice,
    clipToHost,
    playSound,
    soundOff,
    lock,
    notifyRefused,
    thisHostSection,
    inDock,
    inDockOff,
    languageNote,
    emptyName,
    versionSection,
    addressesNote,
    offline,
    pickLeft,
    pickRight,
    pickAbove,
    pickBelow,
    sideLeft,
    sideRight,
    sideAbove,
    sideBelow,
    diagramHost,
    keepAwake,
    stayReachableNote,
    pointerLeaves,
    controlsScreen,
    thisHost,
    portInUse,
    portInUseCheckout,
    connectOpen,
    connectScan,
    curtain,
    curtainNote,
    count
};

enum class HostPlatform { macos, linux };

#if defined(__APPLE__)
inline constexpr HostPlatform buildPlatform = HostPlatform::macos;
#else
inline constexpr HostPlatform buildPlatform = HostPlatform::linux;
#endif

// The English text of a word on a platform (this build's by default), before lookup.
const char* hostText(HostWord word, HostPlatform platform = buildPlatform);

// A host word as it is shown: looked up like every text, then formatted (see L).
template <typename... Args>
std::string H(HostWord word, const Args&... args) {
    return L(hostText(word), args...);
}

} // namespace halvek
