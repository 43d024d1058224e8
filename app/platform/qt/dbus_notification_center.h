// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/notification_center.h"

#include <QDBusConnection>
#include <QObject>

#include <map>

namespace halvek {

// Notifications through the freedesktop notification service on the session bus. The
// service has no permission to ask for: ask() answers whether it is there at all. A click
// ("default" action) on a notification with an address reports that address.
class DBusNotificationCenter final : public QObject, public NotificationCenter {
    Q_OBJECT
public:
    // On the session bus unless given another connection.
    explicit DBusNotificationCenter(QDBusConnection bus = QDBusConnection::sessionBus());
    void ask(std::function<void(bool)> answer) override;
    void post(const Notification& notification) override;
    void onClicked(std::function<void(const std::string&)> handler) override;

private slots:
    void actionInvoked(uint id, const QString& action);
    void closed(uint id, uint reason);

private:
    QDBusConnection bus_;
    std::map<uint, std::string> urls_;
    std::function<void(const std::string&)> clicked_;
};

} // namespace halvek
