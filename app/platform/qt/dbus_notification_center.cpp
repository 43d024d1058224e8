// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/dbus_notification_center.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariantMap>

namespace halvek {

namespace {
const char* service = "org.freedesktop.Notifications";
const char* path = "/org/freedesktop/Notifications";
const char* interface = "org.freedesktop.Notifications";
} // namespace

DBusNotificationCenter::DBusNotificationCenter(QDBusConnection bus) : bus_(bus) {
    // The service sends these signals for every notification on the bus; the slots act only on ids
    // kept in urls_.
    bus_.connect(service, path, interface, "ActionInvoked", this, SLOT(actionInvoked(uint, QString)));
    bus_.connect(service, path, interface, "NotificationClosed", this, SLOT(closed(uint, uint)));
}

void DBusNotificationCenter::ask(std::function<void(bool)> answer) {
    auto& bus = bus_;
    // isServiceRegistered waits for the bus's answer. Alerts count as granted exactly when the
    // notification service is registered.
    bool there = bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service).value();
    // The answer comes on a later turn, as the platform's permission answer would.
    QTimer::singleShot(0, this, [answer = std::move(answer), there] { answer(there); });
}

void DBusNotificationCenter::post(const Notification& n) {
    auto& bus = bus_;
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, "Notify");
    QStringList actions;
    // The "default" action is the one the service reports for a click on the notification itself;
    // only notifications with an address get it.
    if (!n.url.empty()) actions << "default" << QString::fromStdString(n.title);
    QVariantMap hints;
    hints["desktop-entry"] = "halvek";
    // Notify takes, in order: the application name, 0 to replace none, no icon, summary, body,
    // actions, hints, and timeout -1 for the server's default.
    call << QString("Halvek") << uint(0) << QString() << QString::fromStdString(n.title)
         << QString::fromStdString(n.body) << actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    std::string url = n.url;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, url] {
        QDBusPendingReply<uint> reply = *watcher;
        // The notification's id is known only from this reply, so the address is recorded now. A
        // click that arrives before the reply finds no entry.
        if (!reply.isError() && !url.empty()) urls_[reply.value()] = url;
        watcher->deleteLater();
    });
}

void DBusNotificationCenter::onClicked(std::function<void(const std::string&)> handler) { clicked_ = std::move(handler); }

void DBusNotificationCenter::actionInvoked(uint id, const QString& action) {
    auto it = urls_.find(id);
    // Ids not in urls_ are ignored, as are actions other than "default"; that covers notifications
    // of other applications.
    if (it == urls_.end() || action != "default") return;
    std::string url = it->second;
    if (clicked_) clicked_(url);
}

// Forgetting closed notifications keeps urls_ from growing over the run.
void DBusNotificationCenter::closed(uint id, uint) { urls_.erase(id); }

} // namespace halvek
