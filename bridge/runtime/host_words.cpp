// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/host_words.h"

#include <cassert>
#include <cstddef>
#include <iterator>

namespace hb {

namespace {

struct Entry {
    HostWord word;
    const char* text;
};

constexpr Entry macWords[] = {
    {HostWord::screenPermission,
     "Screen Recording permission is missing on the Mac. Grant it in System Settings \xE2\x86\x92 Privacy & Security "
     "\xE2\x86\x92 Screen & System Audio Recording, then start Halvek on the Mac again."},
    {HostWord::soundPermission,
     "Sound needs the Screen Recording permission on the Mac (System Settings \xE2\x86\x92 Privacy & Security)."},
    {HostWord::noExactDisplay,
     "This Mac could not make a display in the tablet's exact resolution; using the closest one instead."},
    {HostWord::noLowDelayHevc, "This Mac cannot make H.265 video with low delay at "},
};

constexpr Entry linuxWords[] = {
    {HostWord::screenPermission,
     "This desktop does not let Halvek record the screen. Allow it in the desktop's settings, then start Halvek on "
     "the computer again."},
    {HostWord::soundPermission,
     "Sound needs the permission to record the screen on the computer (in the desktop's settings)."},
    {HostWord::noExactDisplay,
     "This computer could not make a display in the tablet's exact resolution; using the closest one instead."},
    {HostWord::noLowDelayHevc, "This computer cannot make H.265 video with low delay at "},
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
    return (platform == HostPlatform::macos ? macWords : linuxWords)[size_t(word)].text;
}

} // namespace hb
