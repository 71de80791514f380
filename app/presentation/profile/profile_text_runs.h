#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QQuickTextDocument>
class QTextDocument;

// Writes a text into a text document as plain runs, the first place of `emphasis` in its own colour
// and weight. The runs are never markup, so an address holding "<" or "&" shows as it is.
class ProfileTextRuns : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void write(QQuickTextDocument* target, const QString& text, const QString& emphasis,
                           const QColor& color, const QColor& emphasisColor, int emphasisWeight) const;
    static void writeTo(QTextDocument* document, const QString& text, const QString& emphasis,
                        const QColor& color, const QColor& emphasisColor, int emphasisWeight);
};
