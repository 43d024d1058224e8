// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/command_values.h"

#include <gtest/gtest.h>

#include <limits>

using namespace hb::command;
using Json = nlohmann::json;

namespace {

struct NumberCase {
    const char* json;
    std::optional<double> expected;
};

TEST(CommandValues, NumbersAcceptNumbersAndBooleansOnly) {
    const NumberCase cases[] = {
        {R"({"v": 2.5})", 2.5},   {R"({"v": -7})", -7.0},  {R"({"v": true})", 1.0},  {R"({"v": false})", 0.0},
        {R"({"v": "3"})", std::nullopt}, {R"({"v": null})", std::nullopt}, {R"({"v": [1]})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(number(Json::parse(c.json), "v"), c.expected) << c.json;
    Json nan = {{"v", std::numeric_limits<double>::quiet_NaN()}};
    EXPECT_EQ(number(nan, "v"), std::nullopt);
}

TEST(CommandValues, NumberInRangeLimitsAndDefaultsToZeroBeforeLimiting) {
    EXPECT_EQ(numberIn(Json::parse(R"({"v": 1e9})"), "v", -100000, 100000), 100000);
    EXPECT_EQ(numberIn(Json::parse(R"({"v": -1e9})"), "v", -100000, 100000), -100000);
    EXPECT_EQ(numberIn(Json::parse(R"({})"), "v", 0.5, 1), 0.5); // absent is 0, then raised to lo
    EXPECT_EQ(numberIn(Json::parse(R"({"v": "x"})"), "v", -1, 1), 0);
}

struct IntegerCase {
    const char* json;
    int64_t lo, hi, fallback, expected;
};

TEST(CommandValues, IntegersTruncateTowardZeroLimitAndFallBackUnlimited) {
    const IntegerCase cases[] = {
        {R"({"v": 2.9})", 0, 10, 5, 2},        {R"({"v": -2.9})", -10, 10, 5, -2},
        {R"({"v": 0})", 1, 200, 1, 1},         {R"({"v": 500})", 1, 200, 1, 200},
        {R"({})", 500000, 1000000000, 500000, 500000},
        {R"({"v": 5e9})", 500000, 1000000000, 500000, 1000000000},
        {R"({})", 10, 20, 0, 0}, // the default is not limited
        {R"({"v": true})", 0, 10, 5, 1},       {R"({"v": "7"})", 0, 10, 5, 5},
        {R"({"v": 1e300})", -9007199254740992, 9007199254740992, 0, 9007199254740992},
        {R"({"v": -1e300})", -9007199254740992, 9007199254740992, 0, -9007199254740992},
        {R"({"v": 4294967295})", 0, 4294967295, 0, 4294967295},
    };
    for (const auto& c : cases)
        EXPECT_EQ(integerIn(Json::parse(c.json), "v", c.lo, c.hi, c.fallback), c.expected) << c.json;
}

TEST(CommandValues, BooleansAcceptZeroAndOneButNoOtherNumber) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {R"({"v": true})", true}, {R"({"v": false})", false}, {R"({"v": 1})", true}, {R"({"v": 0})", false},
        {R"({"v": 1.0})", true},  {R"({"v": 2})", std::nullopt}, {R"({"v": 0.5})", std::nullopt},
        {R"({"v": "true"})", std::nullopt}, {R"({})", std::nullopt},
    };
    for (const auto& [json, expected] : cases) EXPECT_EQ(boolean(Json::parse(json), "v"), expected) << json;
    EXPECT_TRUE(boolean(Json::parse(R"({"v": 2})"), "v", true));
}

TEST(CommandValues, StringsAndListsOfStrings) {
    EXPECT_EQ(string(Json::parse(R"({"v": "abc"})"), "v", "d"), "abc");
    EXPECT_EQ(string(Json::parse(R"({"v": 3})"), "v", "d"), "d");
    EXPECT_EQ(stringList(Json::parse(R"({"v": ["cmd", "shift"]})"), "v"), (std::vector<std::string>{"cmd", "shift"}));
    EXPECT_TRUE(stringList(Json::parse(R"({"v": ["cmd", 1]})"), "v").empty());
    EXPECT_TRUE(stringList(Json::parse(R"({"v": 3})"), "v").empty());
    EXPECT_TRUE(stringList(Json::parse(R"({"v": []})"), "v").empty());
}

} // namespace
