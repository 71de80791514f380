#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One explained control: its registry key (CoachMarkKeys), the texts and the spotlight's shape.
struct CoachMarkTarget {
    QString key;
    QString title;
    QString body;
    bool circular = false;

    static CoachMarkTarget fromVariant(const QVariant& value);
};

// A target and where its control was on screen when the tour started, in window coordinates.
struct ResolvedCoachMark {
    CoachMarkTarget target;
    QRectF rect;
};

// The on-demand walkthrough of a screen's controls: `CoachMarkOverlay.show(context, targets)` dims the
// window around each target in turn, above every page and dialog, until the user is done.
class CoachMarkOverlay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr qreal kCardGap = 12;
    static constexpr qreal kEdgeMargin = 12;

    static CoachMarkOverlay* create(class QQmlEngine*, class QJSEngine*);

    // The targets whose control is live, visible and laid out in this window, in list order.
    static QList<ResolvedCoachMark> resolve(const QList<CoachMarkTarget>& targets,
                                            const QQuickWindow* window);

    // Where the card's top goes: below a target in the upper half of the window, above one in the lower
    // half, 12 away from it; when it does not fit there, on the other side, and failing that moved
    // inside the window, over the target.
    Q_INVOKABLE static qreal cardTop(const QRectF& target, qreal cardHeight, qreal windowHeight);

    // Starts a tour over the targets that resolve in the context's window; returns its layer, or
    // nothing (and shows nothing) when no target resolves.
    Q_INVOKABLE QQuickItem* show(QQuickItem* context, const QVariantList& targets);

private:
    using QObject::QObject;
    QPointer<QQuickItem> m_layer;
};
