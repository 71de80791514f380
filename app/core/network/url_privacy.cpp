/*
 * Removes, sets or masks the password item in an address's query, and decides which requests may
 * carry the Authorization header. withoutPassword and redacted share one rewrite that works on the
 * encoded query text, while withPassword rebuilds the query with the password last. headersFor
 * relies on sameOrigin, which answers false for an address without a host, so an empty origin from
 * serverOrigin leads to the header being removed.
 */
#include "core/network/url_privacy.h"

#include "core/config/app_environment.h"

#include <QStringList>

#include <algorithm>

namespace UrlPrivacy {

namespace {
QUrl rewriteQuery(const QUrl& url, bool drop) {
    if (!url.hasQuery())
        return url;
    // Works on the encoded text so that every other item keeps its exact form.
    const QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    QStringList kept;
    bool changed = false;
    for (const QString& item : items) {
        // Names are compared decoded, so "%70w" is recognised as "pw" too.
        const QString name = QUrl::fromPercentEncoding(item.section(QLatin1Char('='), 0, 0).toUtf8());
        if (name == kPasswordQueryItem) {
            changed = true;
            if (!drop)
                kept.append(item.section(QLatin1Char('='), 0, 0) + QStringLiteral("=*****"));
            continue;
        }
        kept.append(item);
    }
    if (!changed)
        return url;
    QUrl out = url;
    if (kept.isEmpty())
        out.setQuery(QString());
    else
        out.setQuery(kept.join(QLatin1Char('&')), QUrl::TolerantMode);
    return out;
}

int effectivePort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // Schemes other than http and https get -1 when no port is given, so two such addresses
    // without a port still compare as equal.
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}
} // namespace

QUrl withoutPassword(const QUrl& url) {
    return rewriteQuery(url, true);
}

// With the password "x&y", the query "a=1&b=2&a=3" becomes "a=3&b=2&pw=x%26y": a keeps its first
// place but takes its last value, and pw moves to the end wherever it stood before.
QString withPassword(const QString& url, const QString& password) {
    if (url.isEmpty() || password.isEmpty())
        return url;
    QUrl out(url);
    // Each name once, as its decoded form, with the encoded text of its last item: the other items
    // keep their exact form.
    QList<QPair<QString, QString>> items;
    if (out.hasQuery())
        for (const QString& item : out.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const QString name = QUrl::fromPercentEncoding(item.section(QLatin1Char('='), 0, 0).toUtf8());
            if (name == kPasswordQueryItem)
                continue;
            const auto same = std::find_if(items.begin(), items.end(), [&](const auto& kept) { return kept.first == name; });
            if (same != items.end())
                same->second = item;
            else
                items.append({name, item});
        }
    QStringList parts;
    for (const auto& item : std::as_const(items))
        parts.append(item.second);
    parts.append(kPasswordQueryItem + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(password)));
    out.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
    return out.toString(QUrl::FullyEncoded);
}

QString redacted(const QUrl& url) {
    // A user name and password written before the host are left out as well, not only the query
    // item.
    return rewriteQuery(url, false).toString(QUrl::RemoveUserInfo);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    // Checking one host is enough: if only the other is empty, the host comparison below fails.
    if (!a.isValid() || !b.isValid() || a.host().isEmpty())
        return false;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

QUrl serverOrigin() {
    // A failure to get the base address becomes an empty origin, which matches no target, so
    // callers need no handler of their own.
    try {
        const QUrl base = ApiSettings::baseUri();
        QUrl origin;
        origin.setScheme(base.scheme());
        origin.setHost(base.host());
        origin.setPort(base.port());
        return origin;
    } catch (...) {
        return {};
    }
}

QList<QPair<QByteArray, QByteArray>>
headersFor(const QUrl& target, QList<QPair<QByteArray, QByteArray>> headers, const QUrl& trustedOrigin) {
    if (sameOrigin(target, trustedOrigin))
        return headers;
    // Header names ignore case in HTTP, so "authorization" has to go too.
    headers.removeIf(
        [](const auto& h) { return h.first.compare("Authorization", Qt::CaseInsensitive) == 0; });
    return headers;
}

} // namespace UrlPrivacy
