#pragma once

// Reading the memories strip on screen: its cards in the order they stand, their ids, and waiting
// for a number of them.
#include "../gallery_ui/gallery_ui_driving.h"

#include <algorithm>

namespace MemoriesUi {

inline QList<QQuickItem*> cardsIn(QQuickItem* root) {
    QList<QQuickItem*> cards;
    for (QQuickItem* item : GalleryUi::visualItems(root))
        if (item->isVisible() && item->objectName() == QLatin1String("memoryCard"))
            cards << item;
    std::sort(cards.begin(), cards.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x();
    });
    return cards;
}

inline QList<qint64> idsOf(const QList<QQuickItem*>& cards) {
    QList<qint64> ids;
    for (QQuickItem* card : cards)
        ids << qint64(card->property("memoryId").toDouble());
    return ids;
}

// The text a visible item under root shows, "<none>" without one.
inline QString textOf(QQuickItem* root, const QString& name) {
    QQuickItem* item = GalleryUi::findVisible(root, name);
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

// The strip once its feed shows `count` cards, at rest; null when it never does.
inline QQuickItem* stripWith(QQuickWindow* window, int count) {
    QQuickItem* strip = nullptr;
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT((strip = GalleryUi::findVisible(window, QStringLiteral("memoriesStrip"))) &&
                                     cardsIn(strip).size() == count,
                                 GalleryUi::kWait);
        QVERIFY(itemAtRest(strip));
    }();
    return strip && cardsIn(strip).size() == count ? strip : nullptr;
}

} // namespace MemoriesUi
