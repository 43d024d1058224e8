// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_session_listener.h"

#include "platform/linux/session_lock.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

namespace halvek {

QtSessionListener::QtSessionListener(const std::string& socketPath,
                                     std::function<void(std::vector<std::string>)> onArguments)
    : server_(new QLocalServer(this)), onArguments_(std::move(onArguments)) {
    const QString path = QString::fromStdString(socketPath);
    // Removing any socket file first lets `listen` succeed; a failure shows in listening() and
    // error().
    QLocalServer::removeServer(path);
    // The socket is limited to the current user.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->listen(path);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Arguments can arrive over several reads, so each connection builds up its bytes
            // until takeArguments finds a whole message.
            auto buffer = std::make_shared<std::string>();
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
                QByteArray bytes = socket->readAll();
                buffer->append(bytes.constData(), size_t(bytes.size()));
                bool broken = false;
                auto arguments = takeArguments(*buffer, broken);
                // Input that cannot be read ends the connection.
                if (broken) socket->disconnectFromServer();
                if (!arguments) return;
                onArguments_(*arguments);
                // The reply comes only after `onArguments_` returns; the disconnect then deletes
                // the socket.
                socket->write("ok\n");
                socket->flush();
                socket->disconnectFromServer();
            });
        }
    });
}

QtSessionListener::~QtSessionListener() { server_->close(); }

bool QtSessionListener::listening() const { return server_->isListening(); }

std::string QtSessionListener::error() const { return server_->errorString().toStdString(); }

}  // namespace halvek
