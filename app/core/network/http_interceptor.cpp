/*
 * Compares URL origins and edits a request's header list. Header names match without regard to
 * case, and the list may hold duplicates.
 */
#include "core/network/http_interceptor.h"

namespace {
int defaultPort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    // Two URLs of another scheme without ports still compare equal, both giving -1, but one that
    // spells out its port differs from one that does not.
    return -1;
}
} // namespace

bool isSameOrigin(const QUrl& a, const QUrl& b) {
    if (!a.isValid() || !b.isValid() || a.scheme().isEmpty() || a.host().isEmpty())
        return false;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// Returns the first match. A missing header and one with an empty value look alike here;
// hasHeader() tells them apart.
QByteArray HttpRequestContext::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

bool HttpRequestContext::hasHeader(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void HttpRequestContext::setHeader(const QByteArray& name, const QByteArray& value) {
    // Drops every duplicate first, so exactly one entry remains, now at the end of the list.
    removeHeader(name);
    headers.append({name, value});
}

void HttpRequestContext::removeHeader(const QByteArray& name) {
    headers.removeIf([&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}
