// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications through a real D-Bus daemon started for the test, with a stand-in
// notification service on its own connection as the witness.

#include "platform/qt/dbus_notification_center.h"
#include "qt_test_app.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

#include <csignal>
#include <cstdio>

using namespace halvek;
using namespace halvek::test;

namespace {

// Exported on the service connection with all its slots, so the daemon routes Notify calls here;
// each call is kept in calls for the test to inspect.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString app, summary, body;
        QStringList actions;
    };
    std::vector<Call> calls;

public slots:
    // Follows the well-known Notify signature; only the app name, summary, body and actions are
    // kept. Ids start at 41: the first call returns 41 and the second 42, the ids the test later
    // names in its ActionInvoked signals.
    uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        calls.push_back({app, summary, body, actions});
        return uint(calls.size()) + 40;
    }
};

// dbus-daemon on a socket of its own, ended with the test.
struct PrivateBus {
    std::string address;
    pid_t pid = 0;
    PrivateBus() {
        // With --fork the daemon keeps running after pclose. It prints its address on the first
        // line and its pid on the second.
        FILE* p = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!p) return;
        char line[512];
        // If nothing is read, address stays empty, which the test takes as dbus-daemon not being
        // installed.
        if (fgets(line, sizeof line, p)) address = line;
        if (fgets(line, sizeof line, p)) pid = pid_t(atoi(line));
        pclose(p);
        while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
    }
    ~PrivateBus() {
        // Only a pid actually read is signalled; kill with 0 would reach the whole process group.
        if (pid > 0) kill(pid, SIGTERM);
    }
};

} // namespace

TEST(DBusNotifications, postsThroughTheServiceAndReportsClicksOnAddresses) {
    PrivateBus bus;
    if (bus.address.empty()) GTEST_SKIP() << "dbus-daemon is not installed";
    QtTestApp qt;
    // Two named connections to one daemon, so the service and the client are separate peers on the
    // bus.
    auto serviceBus = QDBusConnection::connectToBus(QString::fromStdString(bus.address), "service");
    auto clientBus = QDBusConnection::connectToBus(QString::fromStdString(bus.address), "client");
    ASSERT_TRUE(serviceBus.isConnected() && clientBus.isConnected());

    DBusNotificationCenter center(clientBus);
    std::optional<bool> granted;
    center.ask([&](bool g) { granted = g; });
    // The answer comes through the event loop; with no service registered yet it is false.
    ASSERT_TRUE(qt.runUntil([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);  // no notification service yet

    NotificationService service;
    // The well-known name and the object path are both needed before asking again can be granted.
    ASSERT_TRUE(serviceBus.registerService("org.freedesktop.Notifications"));
    ASSERT_TRUE(serviceBus.registerObject("/org/freedesktop/Notifications", &service, QDBusConnection::ExportAllSlots));
    granted.reset();
    center.ask([&](bool g) { granted = g; });
    ASSERT_TRUE(qt.runUntil([&] { return granted.has_value(); }));
    EXPECT_TRUE(*granted);

    std::vector<std::string> clicked;
    center.onClicked([&](const std::string& url) { clicked.push_back(url); });
    // The first post has no address and so no actions; the second carries one and is sent with the
    // default action, as checked below.
    center.post({"id-1", "Device connected", "Tab, on this Wi-Fi", ""});
    center.post({"update-2.0", "Halvek 2.0 is available", "Click to download it.", "https://example.org/h.zip"});
    ASSERT_TRUE(qt.runUntil([&] { return service.calls.size() == 2; }));
    EXPECT_EQ(service.calls[0].app, "Halvek");
    EXPECT_EQ(service.calls[0].summary, "Device connected");
    EXPECT_EQ(service.calls[0].body, "Tab, on this Wi-Fi");
    EXPECT_TRUE(service.calls[0].actions.isEmpty());
    EXPECT_EQ(service.calls[1].actions.value(0), "default");

    // Give the replies time to arrive, then click both: only the update has an address.
    qt.runUntil([] { return false; }, 0.2);
    for (uint id : {41u, 42u}) {
        auto signal = QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                                 "ActionInvoked");
        signal << id << QString("default");
        serviceBus.send(signal);
    }
    ASSERT_TRUE(qt.runUntil([&] { return !clicked.empty(); }));
    // A further wait after the first click gives any second click time to arrive before the list
    // is compared.
    qt.runUntil([] { return false; }, 0.2);
    EXPECT_EQ(clicked, std::vector<std::string>{"https://example.org/h.zip"});
    // Named connections stay registered in Qt until they are dropped by name; both end here,
    // before the bus is signalled when it goes out of scope.
    QDBusConnection::disconnectFromBus("service");
    QDBusConnection::disconnectFromBus("client");
}

#include "dbus_notifications_test.moc"
