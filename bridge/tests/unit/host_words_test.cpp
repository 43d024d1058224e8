// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/host_words.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace hb;

// Every HostWord from 0 up to count must mention Mac, macOS or System Settings in its macOS text
// and none of them in its Linux text. The word boundaries keep "Mac" inside longer words from
// matching.
TEST(HostWords, macOSKeepsItsTextsAndLinuxSpeaksOfThisComputer) {
    EXPECT_STREQ(hostText(HostWord::screenPermission, HostPlatform::macos),
                 "Screen Recording permission is missing on the Mac. Grant it in System Settings \xE2\x86\x92 Privacy & "
                 "Security \xE2\x86\x92 Screen & System Audio Recording, then start Halvek on the Mac again.");
    const std::regex macWords(R"(\bMac\b|macOS|System Settings)");
    for (size_t i = 0; i < size_t(HostWord::count); ++i) {
        EXPECT_TRUE(std::regex_search(std::string(hostText(HostWord(i), HostPlatform::macos)), macWords));
        const std::string linux = hostText(HostWord(i), HostPlatform::linux);
        EXPECT_FALSE(std::regex_search(linux, macWords)) << linux;
    }
    EXPECT_STREQ(hostText(HostWord::noExactDisplay),
                 "This computer could not make a display in the tablet's exact resolution; using the closest one instead.");
}
