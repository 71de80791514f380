/*
 * Creates popups from QML files and lets a coroutine wait for their answer. createQmlPopup builds
 * the object in two phases, so that parent and properties are in place before it completes.
 * showQmlSheet then connects a relay, opens the popup and suspends until the relay reports a value
 * or the popup's destruction.
 */
#include "core/design/qml_popup.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

Q_LOGGING_CATEGORY(lcQmlPopup, "quillane.design.popup")

QObject* createQmlPopup(QQuickItem* context, const QUrl& url, const QVariantMap& properties) {
    // An item the window made itself (its content item) has no QML context: take the nearest that has.
    while (context && !qmlContext(context))
        context = context->parentItem();
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine) {
        qCWarning(lcQmlPopup) << "no view to open" << url << "over";
        return nullptr;
    }
    QQmlComponent component(engine, url);
    // A component still loading is not ready either, so the file must be one that loads
    // synchronously.
    if (!component.isReady()) {
        qCWarning(lcQmlPopup) << "cannot load" << url << component.errorString();
        return nullptr;
    }
    QObject* popup = component.beginCreate(qmlContext(context));
    if (!popup) {
        qCWarning(lcQmlPopup) << "cannot make" << url << component.errorString();
        return nullptr;
    }
    // The parent first, as createObject sets it: the popup finds its window through it.
    popup->setParent(context);
    // Keeps the JavaScript garbage collector from deleting the popup; its parent or an explicit
    // delete ends it.
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
    // Must come between beginCreate and completeCreate, so that Component.onCompleted already sees
    // these values.
    component.setInitialProperties(popup, properties);
    component.completeCreate();
    return popup;
}

QCoro::Task<QVariant> showQmlSheet(QQuickItem* context, QUrl url, QVariantMap properties) {
    auto shown = showQmlSheet(context, std::move(url), std::move(properties), {});
    co_return co_await std::move(shown);
}

QCoro::Task<QVariant> showQmlSheet(QQuickItem* context, QUrl url, QVariantMap properties,
                                   std::function<void(QObject* popup)> made) {
    // The popup can be destroyed during the wait; QPointer then reads as null.
    QPointer<QObject> sheet = createQmlPopup(context, url, properties);
    if (!sheet)
        co_return QVariant();
    if (made)
        made(sheet.data());
    auto relay = std::make_unique<SheetAnswerRelay>();
    // The signal is declared in QML, so it is looked up by signature, and the slot has to match
    // its argument type.
    const bool answersFlag = sheet->metaObject()->indexOfSignal("finished(bool)") >= 0;
    if (answersFlag)
        QObject::connect(sheet.data(), SIGNAL(finished(bool)), relay.get(), SLOT(takeFlag(bool)));
    else
        QObject::connect(sheet.data(), SIGNAL(finished(QVariant)), relay.get(), SLOT(take(QVariant)));
    SheetAnswerRelay* target = relay.get();
    // Without this, a popup deleted along with its context would leave the coroutine suspended
    // forever.
    QObject::connect(sheet.data(), &QObject::destroyed, target, [target] { emit target->answered(QVariant()); });
    QMetaObject::invokeMethod(sheet.data(), "open");
    const QVariant value = co_await qCoro(target, &SheetAnswerRelay::answered);
    // Deletion is deferred because the coroutine may be resumed from within the sheet's own
    // signal.
    if (sheet)
        sheet->deleteLater();
    co_return QVariant(value);
}
