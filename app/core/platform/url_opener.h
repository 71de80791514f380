#pragma once

#include <QUrl>

// Opens web addresses in the user's browser. Only http and https addresses that name a host are
// handed on; anything else (file:, javascript:, custom schemes, addresses without a host) is
// refused and reported, whoever sent it (the server, a push message, a text the user pasted).
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // True when the address was handed on.
    virtual bool open(const QUrl& url) = 0;

    // The rule every opener applies.
    static bool isOpenable(const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
               !url.host().isEmpty();
    }
};
