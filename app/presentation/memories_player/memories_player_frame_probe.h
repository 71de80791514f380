#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Tells once that what its window shows now has reached the screen: after wait(), the first frame
// synchronised from then on is drawn and swapped, and drawn() follows on the interface thread. With
// the threaded render loop a frame may be on its way while wait() is called; that one does not
// count, as it was synchronised before the change. Without a window it waits for one.
class MemoriesPlayerFrameProbe : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MemoriesPlayerFrameProbe(QQuickItem* parent = nullptr);

    // Once; later calls change nothing.
    Q_INVOKABLE void wait();

signals:
    void drawn();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watch(QQuickWindow* window);
    void onSwapped();

    bool m_asked = false;
    bool m_watching = false;
    bool m_done = false;
};
