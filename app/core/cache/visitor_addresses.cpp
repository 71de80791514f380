#include "core/cache/visitor_addresses.h"

#include "core/network/url_privacy.h"

#include <QHash>
#include <QStringList>

namespace {
// How many holds name each address.
QHash<QString, int>& held() {
    // Never destroyed: a hold may be let go while the process ends.
    static auto* counts = new QHash<QString, int>;
    return *counts;
}

QString keyOf(const QUrl& url) {
    return UrlPrivacy::withoutPassword(url).adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}
} // namespace

namespace VisitorAddresses {

std::shared_ptr<void> hold(const QList<QUrl>& urls) {
    QStringList keys;
    for (const QUrl& url : urls) {
        if (url.isEmpty())
            continue;
        keys.append(keyOf(url));
        ++held()[keys.last()];
    }
    return std::shared_ptr<void>(nullptr, [keys](void*) {
        for (const QString& key : keys) {
            const auto it = held().find(key);
            if (it != held().end() && --it.value() <= 0)
                held().erase(it);
        }
    });
}

bool contains(const QUrl& url) {
    return !url.isEmpty() && held().contains(keyOf(url));
}

} // namespace VisitorAddresses
