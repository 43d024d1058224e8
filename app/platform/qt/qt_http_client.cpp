// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_http_client.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace halvek {

// Automatically deleted replies are freed by the manager after their finished signal has been
// handled, so the lambda below never deletes `reply`.
QtHttpClient::QtHttpClient() {
    manager_.setProxy(QNetworkProxy::NoProxy);
    manager_.setAutoDeleteReplies(true);
}

void QtHttpClient::send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
    QNetworkRequest r(QUrl(QString::fromStdString(request.url)));
    // `timeout` is in seconds; for example, 2.5 becomes a 2500 ms transfer timeout, which aborts
    // when no data moves for that long.
    r.setTransferTimeout(int(request.timeout * 1000));
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (auto& [name, value] : request.headers) r.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    QNetworkReply* reply;
    // Only the exact method "POST" posts, with an empty body when none is given; any other method
    // is sent as GET.
    if (request.method == "POST")
        reply = manager_.post(r, QByteArray::fromStdString(request.body.value_or("")));
    else
        reply = manager_.get(r);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        HttpResponse response;
        QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // With no HTTP status no response arrived, so the only result is a transport error; an
        // empty body leaves `response.body` unset.
        if (!status.isValid()) {
            response.transportError = true;
        } else {
            response.status = status.toInt();
            QByteArray body = reply->readAll();
            if (!body.isEmpty()) response.body = body.toStdString();
        }
        done(response);
    });
}

} // namespace halvek
