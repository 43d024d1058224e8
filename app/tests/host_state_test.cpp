// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_reply.h"
#include "host/host_state.h"
#include "state_documents.h"

#include <gtest/gtest.h>

using namespace halvek;
using halvek::test::clientDoc;
using halvek::test::stateDoc;
using json = nlohmann::json;

// stateDoc is the baseline document; every optional key left out of it decodes to an empty
// optional or, for rendezvous, to an empty string.
TEST(HostState, decodesAFullDocumentWithOptionalKeysAbsent) {
    auto state = HostState::decode(stateDoc().dump());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->name, "Desk");
    EXPECT_EQ(state->port, 8765);
    EXPECT_EQ(state->addresses, std::vector<std::string>{"192.168.1.5:8765"});
    EXPECT_EQ(state->remote.of, 2);
    EXPECT_TRUE(state->permissions.screen);
    EXPECT_EQ(state->settings.clipboard, "both");
    EXPECT_FALSE(state->version);
    EXPECT_FALSE(state->update);
    ASSERT_EQ(state->devices.size(), 1u);
    EXPECT_FALSE(state->devices[0].kind);
    ASSERT_EQ(state->clients.size(), 1u);
    EXPECT_EQ(state->clients[0].device, "d1");
    EXPECT_FALSE(state->clients[0].rtt);
    EXPECT_FALSE(state->clients[0].side);
    EXPECT_EQ(state->settings.rendezvous, "");
    EXPECT_FALSE(state->page);
    // permissions.known reads as true when the key is absent and follows the document when it is
    // given, as the next lines check with false.
    EXPECT_TRUE(state->permissions.known) << "absent: known";
    json unknown = stateDoc();
    unknown["permissions"]["known"] = false;
    EXPECT_FALSE(HostState::decode(unknown.dump())->permissions.known);
}

// A null value counts the same as an absent key. Unknown keys at the top level, in settings and in
// entries are skipped without failing the decode.
TEST(HostState, readsOptionalKeysAndIgnoresUnknownOnes) {
    json doc = stateDoc();
    doc["version"] = "1.2";
    doc["update"] = {{"version", "1.3"}, {"url", "https://example.org/h.zip"}};
    doc["clients"][0]["rtt"] = 12;
    doc["clients"][0]["side"] = "left";
    doc["clients"][0]["kind"] = nullptr;  // null is absent
    doc["devices"][0]["seen"] = "today";
    doc["somethingNew"] = {1, 2};
    doc["settings"]["future"] = true;
    doc["settings"]["rendezvous"] = "https://r.example.org";
    doc["page"] = "https://r.example.org/c/0123/";
    auto state = HostState::decode(doc.dump());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->settings.rendezvous, "https://r.example.org");
    EXPECT_EQ(state->page, "https://r.example.org/c/0123/");
    EXPECT_EQ(state->version, "1.2");
    ASSERT_TRUE(state->update);
    EXPECT_EQ(state->update->url, "https://example.org/h.zip");
    EXPECT_EQ(state->clients[0].rtt, 12);
    EXPECT_FALSE(state->clients[0].kind);
    EXPECT_EQ(state->devices[0].seen, "today");
}

// Each case changes one thing in a fresh baseline, so the only possible reason for rejection is
// that one change. The cases cover required keys (including nested ones), wrong types,
// out-of-range or fractional numbers, and lists of the wrong shape.
TEST(HostState, rejectsMissingRequiredKeysAndWrongTypes) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
    };
    const Case cases[] = {
        {"no apk", [](json& d) { d.erase("apk"); }},
        {"no pinFixed", [](json& d) { d.erase("pinFixed"); }},
        {"null name", [](json& d) { d["name"] = nullptr; }},
        {"a settings key missing", [](json& d) { d["settings"].erase("wakeOnConnect"); }},
        {"a remote key missing", [](json& d) { d["remote"].erase("relay"); }},
        {"no permissions", [](json& d) { d.erase("permissions"); }},
        {"port as text", [](json& d) { d["port"] = "8765"; }},
        {"port as fraction", [](json& d) { d["port"] = 8765.5; }},
        {"port beyond 64 bits", [](json& d) { d["port"] = 18446744073709551615ull; }},
        {"flag as number", [](json& d) { d["settings"]["notify"] = 1; }},
        {"address not text", [](json& d) { d["addresses"] = {"a", 3}; }},
        {"update without url", [](json& d) { d["update"] = {{"version", "2"}}; }},
        {"optional of wrong type", [](json& d) { d["version"] = 2; }},
        {"client without from", [](json& d) { d["clients"][0].erase("from"); }},
        {"client id as text", [](json& d) { d["clients"][0]["id"] = "7"; }},
        {"device without connected", [](json& d) { d["devices"][0].erase("connected"); }},
        {"clients not a list", [](json& d) { d["clients"] = json::object(); }},
    };
    for (auto& c : cases) {
        // A new copy per case keeps one case's edit from leaking into the next.
        json doc = stateDoc();
        c.change(doc);
        EXPECT_FALSE(HostState::decode(doc.dump())) << c.what;
    }
    // Text that is not JSON, JSON that is not an object, and empty text are all rejected rather
    // than decoded to defaults.
    EXPECT_FALSE(HostState::decode("not json"));
    EXPECT_FALSE(HostState::decode("[1,2]"));
    EXPECT_FALSE(HostState::decode(""));
}

// Choice strings are not checked against a known set, so an unrecognised clipboard value is kept
// as received.
TEST(HostState, keepsUnknownChoicesAsReceived) {
    json doc = stateDoc();
    doc["settings"]["clipboard"] = "sideways";
    auto state = HostState::decode(doc.dump());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->settings.clipboard, "sideways");
}

// Two documents that differ only in client order decode to unequal states, while decoding the same
// document twice gives equal states.
TEST(HostState, equalityIsFieldByFieldAndOrderMatters) {
    json doc = stateDoc();
    doc["clients"] = {clientDoc(1, "A"), clientDoc(2, "B")};
    json swapped = doc;
    swapped["clients"] = {clientDoc(2, "B"), clientDoc(1, "A")};
    auto a = HostState::decode(doc.dump());
    auto b = HostState::decode(swapped.dump());
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(*a, *HostState::decode(doc.dump()));

    json withVersion = doc;
    withVersion["version"] = "";
    EXPECT_NE(*a, *HostState::decode(withVersion.dump()));  // absent differs from empty
    json nested = doc;
    // A change inside the nested remote object is enough to make the states unequal.
    nested["remote"]["online"] = 0;
    EXPECT_NE(*a, *HostState::decode(nested.dump()));
}

// screenSide maps the four known texts to their sides. An empty side and any other text, such as
// "behind", fall back to right.
TEST(HostState, sideDefaultsToRight) {
    HostClient c;
    EXPECT_EQ(screenSide(c), ScreenSide::right);
    for (auto [text, side] : {std::pair{"right", ScreenSide::right}, {"left", ScreenSide::left},
                              {"above", ScreenSide::above}, {"below", ScreenSide::below},
                              {"behind", ScreenSide::right}}) {
        c.side = text;
        EXPECT_EQ(screenSide(c), side) << text;
    }
    json doc = stateDoc();
    doc["clients"][0]["side"] = nullptr;
    // A null side decodes as absent, so it also maps to right.
    EXPECT_EQ(screenSide(HostState::decode(doc.dump())->clients[0]), ScreenSide::right);
}

// A reply needs only to be a JSON object; "{}" is accepted. If a state is present it must be a
// valid state, otherwise the whole reply is rejected. restart must be a boolean.
TEST(HostReply, decodesErrorOnlyRepliesAndRejectsBadStates) {
    auto onlyError = HostReply::decode(R"({"error":"No such device"})");
    ASSERT_TRUE(onlyError);
    EXPECT_EQ(onlyError->error, "No such device");
    EXPECT_FALSE(onlyError->state);
    EXPECT_FALSE(onlyError->restart);

    json good = {{"ok", true}, {"restart", true}, {"state", stateDoc()}};
    auto reply = HostReply::decode(good.dump());
    ASSERT_TRUE(reply && reply->state);
    EXPECT_EQ(reply->restart, true);

    json bad = {{"ok", true}, {"state", {{"name", "x"}}}};
    EXPECT_FALSE(HostReply::decode(bad.dump()));
    EXPECT_FALSE(HostReply::decode(R"({"restart":"yes"})"));
    EXPECT_FALSE(HostReply::decode(R"("ok")"));
    EXPECT_TRUE(HostReply::decode("{}"));
}
