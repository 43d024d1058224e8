// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"
#include "host/host_model.h"
#include "state_documents.h"

#include <gtest/gtest.h>

using namespace halvek;
using namespace halvek::test;
using json = nlohmann::json;

namespace {

// Fixture that drives a HostModel through a FakeHttp, so a test answers each sent request by its
// index in http.sent. It records every onState call as an (old, new) pair, counts restart requests
// in restarts, and counts subscriber calls in notices.
struct HostModelTest : ::testing::Test {
    FakeHttp http;
    // The 64-character key must come back in the X-Ostrane-Control header, and "9000" becomes the
    // port in every request URL.
    HostModel host{http, std::string(64, 'a'), "9000"};
    std::vector<std::pair<std::optional<HostState>, HostState>> states;
    int restarts = 0;
    int notices = 0;
    Observable::Subscription watch;

    void SetUp() override {
        host.onState = [this](const std::optional<HostState>& old, const HostState& now) { states.push_back({old, now}); };
        host.onRestartNeeded = [this] { ++restarts; };
        watch = host.subscribe([this] { ++notices; });
    }
    // Builds a reply body shaped like a HostReply: extra's keys plus the state document under
    // "state". For example, reply(first) dumps {"state": {...}}.
    std::string reply(const json& state, const json& extra = json::object()) {
        json r = extra;
        r["state"] = state;
        return r.dump();
    }
};

} // namespace

// Each model call sends one request in call order, so expected[i] describes the request made by
// the i-th call above.
TEST_F(HostModelTest, sendsRequestsWithTheControlKeyAndJsonBodies) {
    host.refresh();
    host.rename("d1", "Kitchen");
    host.remove("d1");
    host.newPin();
    host.disconnect(7);
    host.move(7, "above");
    host.set(R"({"sound":false})");
    struct Expect {
        const char* url;
        const char* method;
        std::optional<json> body;
    };
    const Expect expected[] = {
        {"http://127.0.0.1:9000/host/state", "GET", std::nullopt},
        {"http://127.0.0.1:9000/host/device", "POST", json{{"id", "d1"}, {"do", "rename"}, {"name", "Kitchen"}}},
        {"http://127.0.0.1:9000/host/device", "POST", json{{"id", "d1"}, {"do", "remove"}}},
        {"http://127.0.0.1:9000/host/pin", "POST", json::object()},
        {"http://127.0.0.1:9000/host/disconnect", "POST", json{{"id", 7}}},
        {"http://127.0.0.1:9000/host/side", "POST", json{{"id", 7}, {"side", "above"}}},
        {"http://127.0.0.1:9000/host/set", "POST", json{{"sound", false}}},
    };
    // Seven calls, so seven requests; if there are fewer or more, the loop below would compare the
    // wrong pairs.
    ASSERT_EQ(http.sent.size(), std::size(expected));
    for (size_t i = 0; i < http.sent.size(); ++i) {
        auto& r = http.sent[i].request;
        EXPECT_EQ(r.url, expected[i].url);
        EXPECT_EQ(r.method, expected[i].method);
        // Every request carries the same timeout of 4, whether it is the GET or a POST.
        EXPECT_EQ(r.timeout, 4);
        EXPECT_EQ(http.header(i, "X-Ostrane-Control"), std::string(64, 'a'));
        // Only requests with a body must say Content-Type application/json. The GET must carry no
        // body at all.
        if (expected[i].body) {
            EXPECT_EQ(http.header(i, "Content-Type"), "application/json");
            ASSERT_TRUE(r.body);
            EXPECT_EQ(json::parse(*r.body), *expected[i].body) << r.url;
        } else {
            EXPECT_FALSE(r.body);
        }
    }
    EXPECT_EQ(host.changes(), 6);  // every request with a body counts, the GET does not
}

TEST_F(HostModelTest, aStateAnswerIsStoredAndReportedOnceWithTheOldState) {
    host.refresh();
    http.reply(0, 200, stateDoc().dump());
    ASSERT_TRUE(host.state());
    ASSERT_EQ(states.size(), 1u);
    EXPECT_FALSE(states[0].first);
    EXPECT_EQ(notices, 1);

    host.refresh();
    // An answer whose decoded state equals the stored one neither reports a state nor notifies
    // subscribers.
    http.reply(1, 200, stateDoc().dump());  // equal: nothing happens
    EXPECT_EQ(states.size(), 1u);
    EXPECT_EQ(notices, 1);

    json changed = stateDoc();
    changed["pin"] = "654321";
    host.refresh();
    http.reply(2, 200, changed.dump());
    ASSERT_EQ(states.size(), 2u);
    // The reported old state is the one stored before this answer, so it still has the baseline
    // pin.
    EXPECT_EQ(states[1].first->pin, "123456");
    EXPECT_EQ(host.state()->pin, "654321");
}

// Answers are matched to request indexes in http.sent. Answer 1 comes from a GET, and answer 2
// from a change that was followed by another change, so both must be dropped.
TEST_F(HostModelTest, answersOvertakenByANewerChangeAreDropped) {
    host.refresh();
    http.reply(0, 200, stateDoc().dump());
    host.refresh();                    // request 1, number 0
    host.setFlag("notify", true);      // request 2, number 1
    host.setFlag("notify", false);     // request 3, number 2
    // setFlag changes the local copy at once, so the flag already reads the last value sent before
    // any answer arrives.
    EXPECT_FALSE(host.flag("notify"));

    json first = stateDoc();
    first["settings"]["notify"] = true;
    http.reply(1, 200, stateDoc().dump());  // the old GET: dropped
    http.reply(2, 200, reply(first));       // the first change: dropped
    EXPECT_FALSE(host.flag("notify"));
    // Dropped answers never reach onState; the only report is still the one from the first
    // refresh.
    EXPECT_EQ(states.size(), 1u);

    json second = stateDoc();
    second["settings"]["notify"] = false;
    second["pin"] = "999999";
    // Request 3 is the newest change, so its answer is applied, pin included, and reported as a
    // second state.
    http.reply(3, 200, reply(second));
    EXPECT_EQ(host.state()->pin, "999999");
    EXPECT_EQ(states.size(), 2u);
}

// Neither a 500, a transport failure, a 200 body that is not a valid state, nor a 404 carrying an
// error changes the state, the note or the notice count. This shows that an error text only takes
// effect on an answer that is otherwise accepted.
TEST_F(HostModelTest, failedAndUnreadableAnswersChangeNothing) {
    host.refresh();
    http.reply(0, 200, stateDoc().dump());
    int before = notices;
    json changed = stateDoc();
    changed["pin"] = "000000";
    host.refresh();
    http.reply(1, 500, changed.dump());
    host.refresh();
    http.fail(2);
    host.refresh();
    // A name given as a number fails state decoding, so this 200 answer is ignored.
    http.reply(3, 200, "{\"name\": 1}");
    host.set("{}");
    http.reply(4, 404, json{{"error", "nope"}}.dump());
    EXPECT_EQ(host.state()->pin, "123456");
    EXPECT_EQ(host.note(), "");
    EXPECT_EQ(notices, before);
}

TEST_F(HostModelTest, anErrorSetsTheNoteAndRestartAsksForARestartAfterwards) {
    std::vector<std::string> order;
    // The callback records the note as it stands when it runs, which shows that the note is set
    // before onRestartNeeded is called.
    host.onRestartNeeded = [&] { order.push_back("restart:" + host.note()); };
    host.set(R"({"remote":false})");
    // A single 200 answer both sets the note and triggers exactly one restart request.
    http.reply(0, 200, json{{"restart", true}, {"error", "Could not reach the relay"}}.dump());
    EXPECT_EQ(host.note(), "Could not reach the relay");
    EXPECT_EQ(order, std::vector<std::string>{"restart:Could not reach the relay"});

    host.set("{}");
    http.reply(1, 200, json{{"error", ""}}.dump());
    EXPECT_EQ(host.note(), "Could not reach the relay");  // an empty error leaves it
}

// With no state stored, the readers return false and "" and subscribers are not notified. The
// setters still send their requests, with bodies built only from their arguments.
TEST_F(HostModelTest, bindingsWithoutStateReadDefaultsAndStillSend) {
    EXPECT_FALSE(host.flag("sound"));
    EXPECT_EQ(host.choice("clipboard"), "");
    host.setChoice("clipboard", "toMac");
    host.move(99, "left");
    EXPECT_FALSE(host.state());
    EXPECT_EQ(notices, 0);
    ASSERT_EQ(http.sent.size(), 2u);
    EXPECT_EQ(json::parse(*http.sent[0].request.body), (json{{"clipboard", "toMac"}}));
    EXPECT_EQ(json::parse(*http.sent[1].request.body), (json{{"id", 99}, {"side", "left"}}));
}

TEST_F(HostModelTest, localChangesApplyAtOnce) {
    host.refresh();
    http.reply(0, 200, stateDoc().dump());
    notices = 0;
    // Three of the four local changes touch the stored state and each notifies once. move(8) has
    // no listed client to change, so notices ends at 3 while requests total 5 (refresh plus four).
    host.setChoice("lockOnLeave", "away");
    host.setFlag("stayReachable", true);
    host.move(7, "below");
    host.move(8, "left");  // not listed: only the request
    EXPECT_EQ(host.choice("lockOnLeave"), "away");
    EXPECT_TRUE(host.flag("stayReachable"));
    // Client 7 is clients[0] in stateDoc, so its side changes locally before the server answers.
    EXPECT_EQ(host.state()->clients[0].side, "below");
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(http.sent.size(), 5u);
    EXPECT_EQ(states.size(), 1u);  // local changes do not report a new state
}

TEST_F(HostModelTest, serverStoppedForgetsTheStateSilently) {
    host.refresh();
    http.reply(0, 200, stateDoc().dump());
    // serverStopped clears the state without calling onState, so states stays at 1.
    host.serverStopped();
    EXPECT_FALSE(host.state());
    EXPECT_EQ(states.size(), 1u);
    host.refresh();
    http.reply(1, 200, stateDoc().dump());  // the same document again is a change now
    EXPECT_EQ(states.size(), 2u);
    // After the reset, an identical document counts as a first state again and is reported with an
    // empty old state.
    EXPECT_FALSE(states[1].first);
}
