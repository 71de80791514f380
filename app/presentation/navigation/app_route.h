#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

// One row of the route table: a name, the page it opens and what it takes as its argument.
struct AppRoute {
    enum class Argument {
        None,     // built without an argument; an argument handed in is passed on untouched
        Optional, // opens with or without an argument
        Required, // without its argument (or with one of another type) the navigation error page opens
    };

    QString name;
    QUrl page;
    Argument argument = Argument::None;
    // The type name the argument must have (QVariant::typeName); empty takes any argument;
    // kWholeNumber takes a number without a fraction (QML hands every number over as a double).
    QByteArray argumentType = {};

    static inline const QByteArray kWholeNumber = QByteArrayLiteral("wholeNumber");
    static bool isWholeNumber(const QVariant& argument);
};

// The address of a page of the module: appPage("albums/AlbumDetailPage.qml").
inline QUrl appPage(const char* pathUnderPresentation) {
    return QUrl(QStringLiteral("qrc:/Quillane/presentation/") + QLatin1String(pathUnderPresentation));
}
