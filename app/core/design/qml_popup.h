#pragma once

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QQuickItem;

// Makes a popup (a sheet, a dialog, a loader) of a QML file in the window of `context`, as QML's
// createObject(context, properties) does: the popup belongs to `context` and goes with it. Null when
// the file cannot be made (the reason is logged).
QObject* createQmlPopup(QQuickItem* context, const QUrl& url, const QVariantMap& properties = {});

// Opens an AppBottomSheet (or any popup with open() and a finished(var) or finished(bool) signal) of a
// QML file over `context` and waits until it closes: the value it closed with (closeWith), or an
// invalid QVariant when it was dismissed, could not be made, or went with its context. The popup is
// deleted afterwards. This is AppSheets.show for C++ callers.
QCoro::Task<QVariant> showQmlSheet(QQuickItem* context, QUrl url, QVariantMap properties);
// The same, handing the popup to `made` once it is made and before it opens (to give it an object that
// it then owns, for instance).
QCoro::Task<QVariant> showQmlSheet(QQuickItem* context, QUrl url, QVariantMap properties,
                                   std::function<void(QObject* popup)> made);

// Carries a sheet's finished(value) to a coroutine; also answers (with nothing) when the sheet goes
// without finishing.
class SheetAnswerRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void take(const QVariant& value) { emit answered(value); }
    void takeFlag(bool value) { emit answered(QVariant(value)); }
signals:
    void answered(const QVariant& value);
};
