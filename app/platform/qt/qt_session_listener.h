// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QLocalServer;

namespace halvek {

// The running copy's side of SessionLock: listens on the session's socket and hands each
// later start's arguments to `onArguments` on the main thread, then answers "ok". Only the
// holder of the session's lock makes one, so a socket file found there is a crashed run's.
class QtSessionListener : public QObject {
public:
    QtSessionListener(const std::string& socketPath, std::function<void(std::vector<std::string>)> onArguments);
    ~QtSessionListener() override;
    // False when the socket could not be made; `error` says why.
    bool listening() const;
    std::string error() const;

private:
    QLocalServer* server_;
    std::function<void(std::vector<std::string>)> onArguments_;
};

}  // namespace halvek
