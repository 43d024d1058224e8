// SPDX-License-Identifier: GPL-3.0-or-later
#include "notify/host_words.h"

#include <cassert>
#include <iterator>

namespace halvek {

namespace {

struct Entry {
    HostWord word;
    const char* text;
};

// The texts exactly as the product has them on macOS.
constexpr Entry macWords[] = {
    {HostWord::blocked, "Mouse and keyboard are blocked. Allow Halvek under System Settings → Privacy & Security → Accessibility."},
    {HostWord::updateBody, "Click to download it. Then drag Halvek to Applications to replace this version."},
    {HostWord::loginHint, "You can also add Halvek yourself under System Settings → General → Login Items."},
    {HostWord::noNode, "Node.js was not found on this Mac."},
    {HostWord::permissionsHeader, "What macOS Must Allow"},
    {HostWord::permissionsFooter, "Switch on \"Halvek\" on that page of System Settings. If it is on there but still shows as missing here, switch it off and on again, then choose Restart Server under General."},
    {HostWord::axTitle, "Accessibility"},
    {HostWord::screenTitle, "Screen & System Audio Recording"},
    {HostWord::screenRowDescription, "Lets a device show the Mac's screen and play its sound."},
    {HostWord::setupIntro, "macOS asks for your permission twice before a phone or tablet can use this Mac. Each takes a few seconds, and you only do it once."},
    {HostWord::setupAxSubtitle, "Lets your device move the pointer and type on this Mac."},
    {HostWord::setupScreenSubtitle, "Lets your device show this Mac's screen and play its sound."},
    {HostWord::setupScreenAsk, "Lets your device show this Mac's screen and play its sound. macOS may offer \"Quit & Reopen\" afterwards: choose that."},
    {HostWord::setupScreenReopen, "Switched on in System Settings? macOS only tells an app after it was opened again."},
    {HostWord::setupReady, "This Mac is ready. Link your phone or tablet with the QR code or the PIN."},
    {HostWord::removeDevice, "It can no longer connect to this Mac until it is linked again. If it is connected now, that connection ends."},
    {HostWord::updateOut, "Version %@ is out. Download it, then drag Halvek to Applications to replace this one."},
    {HostWord::stillBlocking, "macOS is still blocking something"},
    {HostWord::reachRemote, "Reach this Mac over the internet"},
    {HostWord::pinOff, "Off: only with the QR code or link code that this Mac shows."},
    {HostWord::notifyHere, "A notification on this Mac."},
    {HostWord::clipToDevice, "Mac to device only"},
    {HostWord::clipToHost, "Device to Mac only"},
    {HostWord::playSound, "Play the Mac's sound"},
    {HostWord::soundOff, "Off: no device gets the Mac's sound, whatever its own setting."},
    {HostWord::lock, "Lock the Mac"},
    {HostWord::notifyRefused, "macOS does not let Halvek show notifications. Allow it under System Settings → Notifications, then switch this on again."},
    {HostWord::thisHostSection, "This Mac"},
    {HostWord::inDock, "Show in the Dock"},
    {HostWord::inDockOff, "Off: only the icon next to the clock."},
    {HostWord::languageNote, "Automatic follows the language of this Mac. Halvek starts again to change it; connected devices come back by themselves."},
    {HostWord::emptyName, "Empty: the Mac's own name."},
    {HostWord::versionSection, "Halvek for Mac"},
    {HostWord::addressesNote, "For typing into the app by hand, when it does not find the Mac by itself."},
    {HostWord::offline, "This Mac is not on a network."},
    {HostWord::pickLeft, "Left of the Mac"},
    {HostWord::pickRight, "Right of the Mac"},
    {HostWord::pickAbove, "Above the Mac"},
    {HostWord::pickBelow, "Below the Mac"},
    {HostWord::sideLeft, "left of the Mac"},
    {HostWord::sideRight, "right of the Mac"},
    {HostWord::sideAbove, "above the Mac"},
    {HostWord::sideBelow, "below the Mac"},
    {HostWord::diagramHost, "Mac"},
    {HostWord::keepAwake, "Keep the Mac awake while a device is in use"},
    {HostWord::stayReachableNote, "On power, the Mac does not go to sleep, so it can be reached from away at any time. A MacBook with its lid closed still sleeps unless a display is attached."},
    {HostWord::pointerLeaves, "The pointer leaves the Mac's screen on that side to reach the device. The device remembers it."},
    {HostWord::controlsScreen, "Shows and controls the Mac's screen"},
    {HostWord::thisHost, "this Mac"},
    {HostWord::portInUse, "Another copy of Halvek, or another program, is using the network port Halvek needs. Quit that one, then choose Restart Server."},
    {HostWord::portInUseCheckout, "Halvek is already running somewhere else (for example in a terminal). Stop that one first."},
    {HostWord::connectOpen, "Open **Halvek** on your phone or tablet."},
    {HostWord::connectScan, "Tap **Scan QR Code** and point it at this code, or type the code in the field below it."},
    {HostWord::curtain, "Hide the Mac's screen while a device shows it"},
    {HostWord::curtainNote, "Its displays go black for people nearby; the device still shows the desktop. A device can also ask for it."},
};

// Linux: this computer, its panel, the desktop's settings. An X11 desktop asks no
// permission for input or the screen, and says so.
constexpr Entry linuxWords[] = {
    {HostWord::blocked, "Mouse and keyboard are blocked: this desktop does not let Halvek control them. The log tells why; then choose Restart Server."},
    {HostWord::updateBody, "Click to download it, then install it in place of this version."},
    {HostWord::loginHint, "You can also add Halvek yourself to the programs that start at login, in the desktop's settings."},
    {HostWord::noNode, "Node.js was not found on this computer."},
    {HostWord::permissionsHeader, "What This Desktop Allows"},
    {HostWord::permissionsFooter, "On this desktop every program may move the pointer, type and see the screen, so there is nothing to switch on. If one still shows as not allowed here, choose Restart Server under General."},
    {HostWord::axTitle, "Pointer and Keyboard"},
    {HostWord::screenTitle, "Screen and Sound"},
    {HostWord::screenRowDescription, "Lets a device show this computer's screen and play its sound."},
    {HostWord::setupIntro, "A phone or tablet needs two things of this computer: the pointer and keyboard, and a view of the screen. This desktop gives both to Halvek without asking you."},
    {HostWord::setupAxSubtitle, "Lets your device move the pointer and type on this computer."},
    {HostWord::setupScreenSubtitle, "Lets your device show this computer's screen and play its sound."},
    {HostWord::setupScreenAsk, "Lets your device show this computer's screen and play its sound."},
    {HostWord::setupScreenReopen, "Switched on in the desktop's settings? Some desktops only tell a program after it was opened again."},
    {HostWord::setupReady, "This computer is ready. Link your phone or tablet with the QR code or the PIN."},
    {HostWord::removeDevice, "It can no longer connect to this computer until it is linked again. If it is connected now, that connection ends."},
    {HostWord::updateOut, "Version %@ is out. Download it and install it in place of this one."},
    {HostWord::stillBlocking, "This desktop is still blocking something"},
    {HostWord::reachRemote, "Reach this computer over the internet"},
    {HostWord::pinOff, "Off: only with the QR code or link code that this computer shows."},
    {HostWord::notifyHere, "A notification on this computer."},
    {HostWord::clipToDevice, "Computer to device only"},
    {HostWord::clipToHost, "Device to computer only"},
    {HostWord::playSound, "Play this computer's sound"},
    {HostWord::soundOff, "Off: no device gets this computer's sound, whatever its own setting."},
    {HostWord::lock, "Lock this computer"},
    {HostWord::notifyRefused, "This desktop does not let Halvek show notifications. Allow them in the desktop's settings, then switch this on again."},
    {HostWord::thisHostSection, "This Computer"},
    {HostWord::inDock, "Show in the Taskbar"},
    {HostWord::inDockOff, "Off: only the icon in the panel."},
    {HostWord::languageNote, "Automatic follows the language of this computer. Halvek starts again to change it; connected devices come back by themselves."},
    {HostWord::emptyName, "Empty: the computer's own name."},
    {HostWord::versionSection, "Halvek for Linux"},
    {HostWord::addressesNote, "For typing into the app by hand, when it does not find the computer by itself."},
    {HostWord::offline, "This computer is not on a network."},
    {HostWord::pickLeft, "Left of this computer"},
    {HostWord::pickRight, "Right of this computer"},
    {HostWord::pickAbove, "Above this computer"},
    {HostWord::pickBelow, "Below this computer"},
    {HostWord::sideLeft, "left of this computer"},
    {HostWord::sideRight, "right of this computer"},
    {HostWord::sideAbove, "above this computer"},
    {HostWord::sideBelow, "below this computer"},
    {HostWord::diagramHost, "Computer"},
    {HostWord::keepAwake, "Keep this computer awake while a device is in use"},
    {HostWord::stayReachableNote, "This computer does not go to sleep, so it can be reached from away at any time. A laptop still sleeps when its lid is closed."},
    {HostWord::pointerLeaves, "The pointer leaves this computer's screen on that side to reach the device. The device remembers it."},
    {HostWord::controlsScreen, "Shows and controls this computer's screen"},
    {HostWord::thisHost, "this computer"},
    // One Halvek runs per session, so the port's holder is another program; %@ the port, then another.
    {HostWord::portInUse, "Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ halvek"},
    {HostWord::portInUseCheckout, "Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ ./scripts/run"},
    // A phone links here in its browser, reached through its camera.
    {HostWord::connectOpen, "Open the camera on your phone or tablet."},
    {HostWord::connectScan, "Point it at the code under **In a Browser** and open the link it shows: Halvek opens in the browser and links. Or type the address shown there into the browser, then the code."},
    {HostWord::curtain, "Hide this computer's screen while a device shows it"},
    {HostWord::curtainNote, "Its displays go black for people nearby; the device still shows the desktop. A device can also ask for it."},
};

static_assert(std::size(macWords) == size_t(HostWord::count));
static_assert(std::size(linuxWords) == size_t(HostWord::count));

constexpr bool inOrder(const Entry* table) {
    for (size_t i = 0; i < size_t(HostWord::count); ++i)
        if (table[i].word != HostWord(i)) return false;
    return true;
}
static_assert(inOrder(macWords) && inOrder(linuxWords), "each table lists every word in the enum's order");

} // namespace

const char* hostText(HostWord word, HostPlatform platform) {
    assert(word < HostWord::count);
    const Entry* table = platform == HostPlatform::macos ? macWords : linuxWords;
    return table[size_t(word)].text;
}

} // namespace halvek
