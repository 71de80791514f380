/*
 * Runs a coach-mark tour: show() reads the targets from QML, resolve() looks up their controls in
 * the CoachMarkKeys registry and measures them, and a QML layer is created over the window with
 * the results as its steps. The rectangles are taken once, before the layer exists. The overlay
 * remembers the current layer so that a new tour can replace it.
 */
#include "core/design/coach_marks.h"

#include "core/design/coach_mark_keys.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QVariantMap>

// Missing fields become empty strings and false, and a value that is no map gives an empty target.
// Its empty key finds no control, so resolve() leaves it out.
CoachMarkTarget CoachMarkTarget::fromVariant(const QVariant& value) {
    const QVariantMap map = value.toMap();
    return {map.value(QStringLiteral("key")).toString(), map.value(QStringLiteral("title")).toString(),
            map.value(QStringLiteral("body")).toString(), map.value(QStringLiteral("circular")).toBool()};
}

CoachMarkOverlay* CoachMarkOverlay::create(QQmlEngine*, QJSEngine*) {
    static CoachMarkOverlay* overlay = new CoachMarkOverlay;
    // Without this the QML engine could take ownership of the singleton and delete it, while the
    // static pointer lives on.
    QQmlEngine::setObjectOwnership(overlay, QQmlEngine::CppOwnership);
    return overlay;
}

QList<ResolvedCoachMark> CoachMarkOverlay::resolve(const QList<CoachMarkTarget>& targets,
                                                   const QQuickWindow* window) {
    QList<ResolvedCoachMark> resolved;
    if (!window)
        return resolved;
    const QRectF bounds(0, 0, window->width(), window->height());
    for (const CoachMarkTarget& target : targets) {
        QQuickItem* item = CoachMarkKeys::instance().itemFor(target.key);
        if (!item || item->window() != window || !item->isVisible() || item->width() <= 0 ||
            item->height() <= 0)
            continue;
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // A control partly outside the window still counts, and its rectangle is kept unclipped;
        // one scrolled wholly out of view is skipped.
        if (!rect.intersects(bounds))
            continue;
        resolved.append({target, rect});
    }
    return resolved;
}

qreal CoachMarkOverlay::cardTop(const QRectF& target, qreal cardHeight, qreal windowHeight) {
    const qreal below = target.bottom() + kCardGap;
    const qreal above = target.top() - kCardGap - cardHeight;
    const auto fits = [&](qreal top) {
        return top >= kEdgeMargin && top + cardHeight <= windowHeight - kEdgeMargin;
    };
    const bool upper = target.center().y() < windowHeight / 2;
    const qreal preferred = upper ? below : above;
    // With a window 600 high, a card of 100 and a target from 100 to 140, the centre 120 is in the
    // upper half, so the card goes to 152 and ends at 252, within the limit of 588.
    if (fits(preferred))
        return preferred;
    const qreal other = upper ? above : below;
    if (fits(other))
        return other;
    // No room beside the target: keep the whole card, its buttons above all, inside the window.
    const qreal lowest = windowHeight - kEdgeMargin - cardHeight;
    // With the same target, a card of 560 fits on neither side; lowest is 28 and 152 is clamped to
    // it. A card of 580 makes lowest 8, under the margin, where clamp's bounds would be reversed,
    // so the bottom margin is kept and the top one gives way.
    return lowest < kEdgeMargin ? lowest : std::clamp(preferred, kEdgeMargin, lowest);
}

QQuickItem* CoachMarkOverlay::show(QQuickItem* context, const QVariantList& targets) {
    QQuickWindow* window = context ? context->window() : nullptr;
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!window || !engine)
        return nullptr;
    QList<CoachMarkTarget> list;
    for (const QVariant& value : targets)
        list.append(CoachMarkTarget::fromVariant(value));
    // Resolved before the old layer is touched, so a call that finds no control leaves a running
    // tour in place.
    const QList<ResolvedCoachMark> resolved = resolve(list, window);
    if (resolved.isEmpty())
        return nullptr;
    if (m_layer)
        m_layer->deleteLater(); // one tour at a time

    QVariantList steps;
    for (const ResolvedCoachMark& mark : resolved)
        steps.append(QVariantMap{{QStringLiteral("title"), mark.target.title},
                                 {QStringLiteral("body"), mark.target.body},
                                 {QStringLiteral("circular"), mark.target.circular},
                                 {QStringLiteral("rect"), mark.rect}});
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Quillane/core/design/CoachMarkTourLayer.qml")));
    QObject* created =
        component.createWithInitialProperties({{QStringLiteral("steps"), steps}}, qmlContext(context));
    auto* layer = qobject_cast<QQuickItem*>(created);
    if (!layer) {
        qWarning("Coach marks not shown: %s", qPrintable(component.errorString()));
        delete created;
        return nullptr;
    }
    // Into the window first, then into its overlay layer (where popups and dialogs live), which the
    // layer finds once it is in the window.
    layer->setParentItem(window->contentItem());
    if (auto* overlay = layer->property("windowOverlay").value<QQuickItem*>())
        layer->setParentItem(overlay);
    // The visual parent does not own an item. The QObject parent does, so the layer is deleted
    // along with whichever item it ended up in.
    layer->setParent(layer->parentItem());
    // The layer says when the tour is over; it goes then.
    connect(layer, SIGNAL(finished()), layer, SLOT(deleteLater()));
    m_layer = layer;
    return layer;
}
