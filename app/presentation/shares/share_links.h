#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppLocalizations;
class IUrlOpener;

// What the links screens do with a link, over the clipboard, share and opener facades:
// ShareLinks.copy(url) puts it on the clipboard and shows "Link copied"; ShareLinks.openInBrowser(url)
// hands a memory link to the browser, or shows the generic error when it cannot be opened;
// ShareLinks.showNotice(text) shows the floating notice; ShareLinks.kindLabel(kind, L10n.current)
// names a kind.
class ShareLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void copy(const QString& url) const;
    // True when the browser got it.
    Q_INVOKABLE bool openInBrowser(const QString& url) const;
    Q_INVOKABLE void showNotice(const QString& text) const;
    // "Album", "File" or "Memory" for a link's or a target's kind ("album", "file", "memory").
    Q_INVOKABLE QString kindLabel(const QString& kind, AppLocalizations* l10n) const;

    // Hands on an address only when it is one: an empty text or one that does not parse is refused
    // here, every other one by the opener's own rule (http and https with a host).
    static bool open(IUrlOpener& opener, const QString& url);
};
