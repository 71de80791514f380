#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

// Rules for what of an address may leave the process or be written down: the public-link password
// ("pw" in the query) never reaches a log line or a cache key, and the session token only goes to the
// server it belongs to.
namespace UrlPrivacy {
inline const QString kPasswordQueryItem = QStringLiteral("pw");

// The address without its "pw" query items (everything else kept in order).
QUrl withoutPassword(const QUrl& url);
// The address with "pw" set to the password (an existing "pw" replaced, every other name kept once,
// at its first place, with its last value); the password is encoded as a query value, so a blank,
// "+", "&" or "#" in it stays part of it. An empty address or password leaves the address unchanged.
QString withPassword(const QString& url, const QString& password);
// The address for log lines: "pw" values written as "*****".
QString redacted(const QUrl& url);
// True when both addresses have the same scheme, host and port (default ports filled in).
bool sameOrigin(const QUrl& a, const QUrl& b);
// The origin of the configured server, or an empty address when the environment cannot give one.
QUrl serverOrigin();

using OriginProvider = std::function<QUrl()>;
// The headers with "Authorization" removed unless the request goes to the trusted origin.
QList<QPair<QByteArray, QByteArray>>
headersFor(const QUrl& target, QList<QPair<QByteArray, QByteArray>> headers, const QUrl& trustedOrigin);
} // namespace UrlPrivacy
