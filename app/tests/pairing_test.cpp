// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"
#include "pairing/pairing.h"
#include "pairing/pairing_model.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace halvek;
using namespace halvek::test;
using json = nlohmann::json;

TEST(PairingModel, derivesPortQrTextAndApkLink) {
    struct Case {
        std::vector<std::string> addresses;
        std::string port, qr;
        std::optional<std::string> apk;
    };
    // With no addresses there is no APK link, and the port is the "7000" the model was built with;
    // the ":::" row falls back to it too.
    const Case cases[] = {
        {{}, "7000", "OSTRANE:K", std::nullopt},
        {{"192.168.1.5:8765"}, "8765", "OSTRANE:K/192.168.1.5:8765", "http://192.168.1.5:8765/Ostrane.apk"},
        {{"100.64.0.2:9001", "10.0.0.3:9002"}, "9001", "OSTRANE:K/10.0.0.3:9002/100.64.0.2:9001",
         "http://10.0.0.3:9002/Ostrane.apk"},
        {{"100.1.1.1:1", "100.2.2.2:2"}, "1", "OSTRANE:K/100.1.1.1:1/100.2.2.2:2", "http://100.1.1.1:1/Ostrane.apk"},
        {{"a:1", "100.9.9.9:3", "b:2"}, "1", "OSTRANE:K/a:1/b:2/100.9.9.9:3", "http://a:1/Ostrane.apk"},
        {{"[fe80::1]:8080"}, "8080", "OSTRANE:K/[fe80::1]:8080", "http://[fe80::1]:8080/Ostrane.apk"},
        {{"host::"}, "host", "OSTRANE:K/host::", "http://host::/Ostrane.apk"},
        {{":::"}, "7000", "OSTRANE:K/:::", "http://:::/Ostrane.apk"},
        {{"plainhost"}, "plainhost", "OSTRANE:K/plainhost", "http://plainhost/Ostrane.apk"},
    };
    // A fresh model per row keeps one row's addresses or code from leaking into the next; the
    // first address labels any failure.
    for (auto& c : cases) {
        PairingModel model("7000");
        model.setCode("K");
        model.setAddresses(c.addresses);
        std::string label = c.addresses.empty() ? "none" : c.addresses[0];
        EXPECT_EQ(model.port(), c.port) << label;
        EXPECT_EQ(model.qrText(), c.qr) << label;
        EXPECT_EQ(model.apkLink(), c.apk) << label;
    }
}

// The browser link is the chosen page plus "#code=" and the percent-encoded code, so "AB CD/&#"
// becomes "AB%20CD%2F%26%23". An empty code gives a page but no link, and no pages give neither.
TEST(PairingModel, theBrowserLinkCarriesTheCodeInItsFragment) {
    struct Case {
        std::vector<std::string> pages;
        std::string code;
        std::optional<std::string> page, link;
    };
    // Page choice follows the same order as addresses: a "100." page loses to another one, and
    // between two "100." pages the first wins.
    const Case cases[] = {
        {{}, "ABCD-EFGH", std::nullopt, std::nullopt},
        {{"http://192.168.1.5:8765/"}, "", "http://192.168.1.5:8765/", std::nullopt},
        {{"http://192.168.1.5:8765/"}, "ABCD-EFGH", "http://192.168.1.5:8765/",
         "http://192.168.1.5:8765/#code=ABCD-EFGH"},
        {{"http://100.64.0.2:9001/", "http://10.0.0.3:9001/"}, "AB CD/&#", "http://10.0.0.3:9001/",
         "http://10.0.0.3:9001/#code=AB%20CD%2F%26%23"},
        {{"http://100.1.1.1:1/", "http://100.2.2.2:2/"}, "K", "http://100.1.1.1:1/", "http://100.1.1.1:1/#code=K"},
    };
    // setPages comes before setCode here, the reverse of the previous test, so neither order
    // matters for the result.
    for (auto& c : cases) {
        PairingModel model;
        model.setPages(c.pages);
        model.setCode(c.code);
        std::string label = c.pages.empty() ? "none" : c.pages[0];
        EXPECT_EQ(model.browserPage(), c.page) << label;
        EXPECT_EQ(model.browserLink(), c.link) << label;
        // The app's QR text stays what device apps read.
        EXPECT_EQ(model.qrText(), "OSTRANE:" + c.code) << label;
    }
}

// A remote page takes the place of every local page while it is set, and setting it to "" brings
// back the local page for the same code.
TEST(PairingModel, whileOnlineAtARendezvousTheBrowserLinkIsItsSecurePage) {
    PairingModel model;
    model.setPages({"http://192.168.1.5:8765/"});
    model.setCode("ABCD-EFGH");
    model.setRemotePage("https://r.example.org/c/0123/");
    EXPECT_EQ(model.browserPage(), "https://r.example.org/c/0123/");
    EXPECT_EQ(model.browserLink(), "https://r.example.org/c/0123/#code=ABCD-EFGH");
    // Offline again: the plain address on this network.
    model.setRemotePage("");
    EXPECT_EQ(model.browserLink(), "http://192.168.1.5:8765/#code=ABCD-EFGH");
}

// The observer runs before each change takes effect, so reading pin() inside it sees the old
// value: "" before "1", and "1" before "2".
TEST(PairingModel, tellsObserversBeforeEachChange) {
    PairingModel model;
    std::vector<std::string> seen;
    auto sub = model.subscribe([&] { seen.push_back(model.pin()); });
    model.setPin("1");
    model.setPin("2");
    EXPECT_EQ(seen, (std::vector<std::string>{"", "1"}));
    // Resetting the handle returned by subscribe stops the calls, so setting "3" adds nothing.
    sub.reset();
    model.setPin("3");
    EXPECT_EQ(seen.size(), 2u);
}

namespace {

// Drives Pairing by hand: ManualScheduler time moves only through advance(), and FakeHttp keeps
// every request until a test replies to it or fails it by index.
struct PairingTest : ::testing::Test {
    ManualScheduler clock;
    FakeHttp http;
    PairingModel model{"8765"};
    // Members are built in declaration order, so pairing is built after the model, HTTP fake and
    // clock it is given, and destroyed before them.
    Pairing pairing{model, http, clock, "secret"};
    int connected = 0;

    void SetUp() override {
        model.setAddresses({"192.168.1.5:9100"});
        model.setRunning(true);
        pairing.onConnected = [this] { ++connected; };
    }
    // Replies to the newest request. Leaving out seconds exercises the lifetime Pairing assumes
    // when the server names none.
    void answerCode(const std::string& code, std::optional<double> seconds) {
        json j = {{"code", code}};
        if (seconds) j["seconds"] = *seconds;
        http.reply(http.sent.size() - 1, 200, j.dump());
    }
    size_t codeRequests() const {
        return std::count_if(http.sent.begin(), http.sent.end(),
                             [](auto& s) { return s.request.url.find("end=1") == std::string::npos; });
    }
};

} // namespace

// While the first fetch is unanswered, three seconds of ticks send nothing more. The answer's 120
// seconds are counted from the clock's time at the reply.
TEST_F(PairingTest, beginFetchesAtOnceFromTheAddressPortWithTheKey) {
    pairing.begin();
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].request.url, "http://127.0.0.1:9100/link-code");
    EXPECT_EQ(http.header(0, "X-Ostrane-Control"), "secret");
    EXPECT_EQ(http.sent[0].request.timeout, 4);
    clock.advance(3);
    EXPECT_EQ(http.sent.size(), 1u);  // one request at a time
    answerCode("ABCD", 120);
    EXPECT_EQ(model.code(), "ABCD");
    EXPECT_DOUBLE_EQ(model.codeUntil(), clock.now() + 120);
}

// With 120 s, after 65 s there are 55 left and nothing is sent, and at 66 s (54 left) a renewal
// goes out. Without seconds the same edge sits at 245 s, which is a lifetime of 300 s less 55.
// end() closes each round so the next begin() starts again.
TEST_F(PairingTest, renewsWhenLessThan55SecondsRemain) {
    for (std::optional<double> seconds : {std::optional<double>(120), std::optional<double>()}) {
        SCOPED_TRACE(seconds ? "120 s" : "no seconds");
        double keep = seconds ? 65 : 245;
        pairing.begin();
        answerCode("C1", seconds);
        size_t before = http.sent.size();
        clock.advance(keep);
        EXPECT_EQ(http.sent.size(), before);
        clock.advance(1);
        EXPECT_EQ(http.sent.size(), before + 1);
        answerCode("C2", seconds);
        pairing.end();
    }
}

// Six seconds into a 60-second code leaves 54, inside the renewal window, so a fetch is waiting.
// The same code coming back leaves "Device connected" in place, and a new code from the "?fresh=1"
// request clears it.
TEST_F(PairingTest, aNewCodeClearsTheLinkedMessageButTheSameCodeKeepsIt) {
    pairing.begin();
    answerCode("C1", 60);
    pairing.deviceConnected();
    clock.advance(6);  // past the connection delay and into the renewal window
    ASSERT_FALSE(http.sent.back().answered);
    answerCode("C1", 300);  // the server still hands out the code it had
    EXPECT_EQ(model.linked(), "Device connected");
    pairing.newCode();
    EXPECT_EQ(http.sent.back().request.url, "http://127.0.0.1:9100/link-code?fresh=1");
    answerCode("C2", 300);
    EXPECT_EQ(model.linked(), "");

    // Using the code replaces the message with the device name and drops the code and its expiry.
    pairing.codeUsed("Kitchen iPad");
    EXPECT_EQ(model.linked(), "Linked with Kitchen iPad");
    EXPECT_EQ(model.code(), "");
    EXPECT_EQ(model.codeUntil(), PairingModel::distantPast);
}

// Each row first has a good code, then asks for a new one and fails it, so the failure also clears
// the code already shown. A transport failure gives its own text. A non-object body, or an error
// status with no "error" field, gives "No code right now.", and an "error" field is shown as is.
TEST_F(PairingTest, failuresBecomeTheCodeError) {
    struct Case {
        std::function<void()> answer;
        std::string error;
    };
    const Case cases[] = {
        {[&] { http.fail(http.sent.size() - 1); }, "The server is not answering."},
        {[&] { http.reply(http.sent.size() - 1, 200, "[1]"); }, "No code right now."},
        {[&] { http.reply(http.sent.size() - 1, 503, "{}"); }, "No code right now."},
        {[&] { http.reply(http.sent.size() - 1, 429, R"({"error":"Too many codes"})"); }, "Too many codes"},
    };
    for (auto& c : cases) {
        pairing.begin();
        answerCode("C", 300);
        pairing.newCode();
        c.answer();
        EXPECT_EQ(model.code(), "");
        EXPECT_EQ(model.codeError(), c.error);
        pairing.end();
    }
    // A failed fetch is tried again on the next tick.
    pairing.begin();
    http.fail(http.sent.size() - 1);
    clock.advance(1);
    EXPECT_EQ(http.sent.back().request.url, "http://127.0.0.1:9100/link-code");
    EXPECT_FALSE(http.sent.back().answered);
}

// A second end() sends nothing: only the code fetch and one "?end=1" notice go out. After that,
// ten minutes of ticks send nothing, and begin() fetches again at once.
TEST_F(PairingTest, endSendsEndOnceAndStopsTicking) {
    pairing.begin();
    answerCode("C1", 300);
    pairing.end();
    pairing.end();
    ASSERT_EQ(http.sent.size(), 2u);
    EXPECT_EQ(http.sent[1].request.url, "http://127.0.0.1:9100/link-code?end=1");
    EXPECT_EQ(model.code(), "");
    EXPECT_EQ(model.codeUntil(), PairingModel::distantPast);
    clock.advance(600);
    EXPECT_EQ(http.sent.size(), 2u);
    pairing.begin();  // back on the pane: at once
    EXPECT_EQ(http.sent.size(), 3u);
}

// The reply to request 0 arrives after end(), so it neither sets the code nor leaves the pair
// looking busy.
TEST_F(PairingTest, anAnswerAfterEndIsIgnored) {
    pairing.begin();
    pairing.end();
    http.reply(0, 200, R"({"code":"LATE"})");
    EXPECT_EQ(model.code(), "");
    EXPECT_FALSE(pairing.fetching());
}

// Ticks do not fetch while the model says the server is stopped, but newCode still does.
// serverStarted() asks again even though "X" had just been received.
TEST_F(PairingTest, nothingIsFetchedWhileTheServerIsStopped) {
    model.setRunning(false);
    pairing.begin();
    clock.advance(10);
    EXPECT_TRUE(http.sent.empty());
    pairing.newCode();  // the button itself does not look at running
    EXPECT_EQ(http.sent.size(), 1u);
    http.reply(0, 200, R"({"code":"X"})");
    model.setRunning(true);
    pairing.serverStarted();  // a new server: the old code is gone, a new one asked for
    EXPECT_EQ(http.sent.size(), 2u);
}

// onConnected fires 2 s after the latest deviceConnected: the first at 0 s is pushed back by the
// second at 1.5 s, so nothing has fired at 3.0 s and it fires at 3.5 s.
TEST_F(PairingTest, aConnectionCallsOnConnectedTwoSecondsLaterAndRestartsTheDelay) {
    pairing.begin();
    answerCode("C1", 300);
    pairing.deviceConnected();
    EXPECT_EQ(model.linked(), "Device connected");
    clock.advance(1.5);
    pairing.deviceConnected();
    clock.advance(1.5);
    EXPECT_EQ(connected, 0);
    clock.advance(0.5);
    EXPECT_EQ(connected, 1);

    // After the code is used, a new connection leaves "Linked with Phone" in place. Fetching the
    // missing code waits until the pending connection has been reported.
    pairing.codeUsed("Phone");
    pairing.deviceConnected();
    EXPECT_EQ(model.linked(), "Linked with Phone");
    size_t before = http.sent.size();
    clock.advance(1.5);  // no code, but a connection is pending: no fetch
    EXPECT_EQ(http.sent.size(), before);
    clock.advance(0.5);
    EXPECT_EQ(connected, 2);
    clock.advance(1);
    EXPECT_EQ(http.sent.size(), before + 1);
}

// deviceConnected before begin() is ignored. A connection made on the pane is dropped by end()
// before its 2 s pass.
TEST_F(PairingTest, connectionsOutsideTheConnectPaneAreIgnored) {
    pairing.deviceConnected();
    clock.advance(5);
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(model.linked(), "");
    pairing.begin();
    pairing.deviceConnected();
    pairing.end();
    clock.advance(5);
    EXPECT_EQ(connected, 0);
}
