// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_places.h"

#include <gtest/gtest.h>

using namespace halvek;

// Checks the log, data and config folders against the XDG variables, falling back to HOME, for a
// fixed executable path.
TEST(AppPlaces, followTheXdgFoldersAndTheBundle) {
    struct Case {
        Environment environment;
        std::string log, data, config;
    };
    // The third case gives relative and empty values, which fall back to HOME. For example,
    // XDG_STATE_HOME "rel" yields /h/.local/state/Ostrane.log.
    const Case cases[] = {
        {{{"HOME", "/home/ann"}}, "/home/ann/.local/state/Ostrane.log", "/home/ann/.local/share/Halvek", "/home/ann/.config"},
        {{{"HOME", "/home/ann"}, {"XDG_STATE_HOME", "/s"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}},
         "/s/Ostrane.log", "/d/Halvek", "/c"},
        // Relative or empty values are not valid base folders and are ignored.
        {{{"HOME", "/h"}, {"XDG_STATE_HOME", "rel"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "x/y"}},
         "/h/.local/state/Ostrane.log", "/h/.local/share/Halvek", "/h/.config"},
    };
    for (auto& c : cases) {
        AppPlaces places = appPlaces("/opt/Halvek.app/Contents/MacOS/Halvek", c.environment);
        EXPECT_EQ(places.logFile, c.log);
        EXPECT_EQ(places.installation.data(), c.data);
        EXPECT_EQ(configHome(c.environment), c.config);
        // The bundle is the executable path three levels up, with Contents/MacOS/Halvek removed.
        EXPECT_EQ(places.installation.bundle, "/opt/Halvek.app");
        EXPECT_EQ(places.executable, "/opt/Halvek.app/Contents/MacOS/Halvek");
    }
}
