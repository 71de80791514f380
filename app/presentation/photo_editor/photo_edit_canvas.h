#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "presentation/photo_editor/photo_editor_bloc.h"

// Shows the editor's preview fitted into the item, the stroke being drawn and the selected layer's
// frame. Zoom and pan (move-and-zoom, the wheel, a pinch) change only the view; the pan keeps the
// picture filling the item where it is larger than it, and centred where it is not (so none at 1×).
class PhotoEditCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PhotoEditorBloc* bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY viewChanged)
    Q_PROPERTY(QPointF pan READ pan WRITE setPan NOTIFY viewChanged)
    Q_PROPERTY(QRectF imageRect READ imageRect NOTIFY viewChanged)

public:
    explicit PhotoEditCanvas(QQuickItem* parent = nullptr);

    PhotoEditorBloc* bloc() const { return m_bloc; }
    void setBloc(PhotoEditorBloc* bloc);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    QPointF pan() const { return m_pan; }
    void setPan(QPointF pan);
    // Where the output image lies in the item.
    QRectF imageRect() const;

    // Item point to output pixels of the current document, and back.
    Q_INVOKABLE QPointF toImage(QPointF itemPoint) const;
    Q_INVOKABLE QPointF fromImage(QPointF imagePoint) const;
    Q_INVOKABLE void resetView();

    void paint(QPainter* painter) override;

signals:
    void blocChanged();
    void viewChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // The output image fitted into the item, at the zoom.
    QSizeF shownSize() const;
    QPointF clampedPan(QPointF pan) const;

    QPointer<PhotoEditorBloc> m_bloc;
    double m_zoom = 1;
    QPointF m_pan;
};
