#pragma once

#include "presentation/photo_editor/photo_edit_document.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The editor screen's state: the photo, the history of documents, the open tool with its session,
// the preview (rendered off the interface thread from a screen-sized copy) and the finished bytes.
// Canvas points arrive in output pixels of the current document at full size.
class PhotoEditorBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the editor launcher")
    Q_PROPERTY(QString activeTool READ activeTool NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool dark READ dark CONSTANT)
    Q_PROPERTY(QSize outputSize READ outputSize NOTIFY changed)
    Q_PROPERTY(int paintMode READ paintMode WRITE setPaintMode NOTIFY changed)
    Q_PROPERTY(QColor paintColor READ paintColor WRITE setPaintColor NOTIFY changed)
    Q_PROPERTY(double paintWidth READ paintWidth WRITE setPaintWidth NOTIFY changed)
    Q_PROPERTY(QStringList paintModeNames READ paintModeNames CONSTANT)
    Q_PROPERTY(QStringList filterNames READ filterNames CONSTANT)
    Q_PROPERTY(QStringList ratioNames READ ratioNames CONSTANT)
    // The panels' own English texts by name (photo_editor_texts.h).
    Q_PROPERTY(QVariantMap editorTexts READ editorTexts CONSTANT)
    Q_PROPERTY(QVariantList emojiCategories READ emojiCategories CONSTANT)
    Q_PROPERTY(int filter READ filter NOTIFY changed)
    Q_PROPERTY(double blur READ blur NOTIFY changed)
    Q_PROPERTY(int ratio READ ratio NOTIFY changed)
    Q_PROPERTY(QRectF cropRect READ cropRect NOTIFY changed)
    Q_PROPERTY(int selectedLayer READ selectedLayer NOTIFY changed)
    Q_PROPERTY(int polygonPoints READ polygonPoints NOTIFY changed)
    Q_PROPERTY(int previewRevision READ previewRevision NOTIFY previewChanged)

public:
    PhotoEditorBloc(QImage upright, QByteArray sourceBytes, bool dark, QObject* parent = nullptr);

    // The longest side of the preview copy.
    static constexpr int kPreviewSide = 1600;

    QString activeTool() const { return m_tool; }
    bool canUndo() const;
    bool canRedo() const;
    bool hasChanges() const { return !(document() == PhotoEditDocument{}); }
    bool busy() const { return m_busy; }
    bool dark() const { return m_dark; }
    QSize outputSize() const;
    int paintMode() const { return int(m_paintMode); }
    void setPaintMode(int mode);
    QColor paintColor() const { return m_paintColor; }
    void setPaintColor(const QColor& c) {
        m_paintColor = c;
        emit changed();
    }
    double paintWidth() const { return m_paintWidth; }
    void setPaintWidth(double w) {
        m_paintWidth = w;
        emit changed();
    }
    QStringList paintModeNames() const;
    QStringList filterNames() const;
    QStringList ratioNames() const;
    QVariantMap editorTexts() const;
    QVariantList emojiCategories() const;
    int filter() const { return document().filter; }
    double blur() const { return document().blur; }
    int ratio() const { return int(document().geometry.ratio); }
    QRectF cropRect() const;
    int selectedLayer() const { return m_selectedLayer; }
    int polygonPoints() const {
        return m_pending && m_pending->mode == PaintMode::Polygon ? int(m_pending->points.size()) : 0;
    }
    int previewRevision() const { return m_previewRevision; }

    // The document the canvas shows: a drag in progress, else the open session's, else the history's.
    const PhotoEditDocument& document() const;
    const PhotoEditDocument& committed() const { return m_history.current(); }
    QSize sourceSize() const { return m_source.size(); }
    const QImage& preview() const { return m_preview; }
    double previewScale() const { return m_previewScale; }
    const std::optional<PaintStroke>& pendingStroke() const { return m_pending; }
    QTransform toOutput() const;
    // The finished image of the last Done; empty until then.
    QByteArray finishedBytes() const { return m_finished; }

    // Tools. Crop, tune, filter and blur open a session: its Done is one step, Back/Cancel drop it.
    Q_INVOKABLE void openTool(const QString& tool);
    Q_INVOKABLE void toolDone();
    Q_INVOKABLE void toolBack();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();

    Q_INVOKABLE void rotate();
    Q_INVOKABLE void flip();
    Q_INVOKABLE void setRatio(int ratio);
    Q_INVOKABLE void setCropRect(const QRectF& turnedRect);
    Q_INVOKABLE void resetGeometry();
    // The crop rectangle while a handle is dragged (0..3: corners clockwise from top left, 4: the
    // whole rectangle) by `delta` turned pixels; a fixed ratio is kept.
    Q_INVOKABLE QRectF dragCrop(const QRectF& start, int handle, QPointF delta) const;
    Q_INVOKABLE double tuneValue(int control) const { return document().tune[size_t(control)]; }
    Q_INVOKABLE double tuneMin(int control) const;
    Q_INVOKABLE double tuneMax(int control) const;
    Q_INVOKABLE void setTune(int control, double value);
    Q_INVOKABLE void setFilter(int index);
    Q_INVOKABLE void setBlur(double strength);
    // A small preview of a filter on the photo, for the strip.
    Q_INVOKABLE QImage filterThumbnail(int index) const;

    Q_INVOKABLE void beginStroke(QPointF outputPoint);
    Q_INVOKABLE void extendStroke(QPointF outputPoint);
    Q_INVOKABLE void endStroke();
    // Polygon: each click adds a point; a click on the first point or a double click closes it.
    Q_INVOKABLE void addPolygonPoint(QPointF outputPoint);
    Q_INVOKABLE void closePolygon();

    // Layers. A point over a layer selects it (its id, else 0).
    Q_INVOKABLE int pickLayer(QPointF outputPoint);
    Q_INVOKABLE void selectLayer(int id);
    Q_INVOKABLE QString layerText(int id) const;
    Q_INVOKABLE bool layerIsEmoji(int id) const;
    Q_INVOKABLE QColor layerColor(int id) const;
    // A text layer's options as the text panel sets them: the size relative to the photo, and the
    // alignment (0 left, 1 centre, 2 right).
    Q_INVOKABLE double layerTextSize(int id) const;
    Q_INVOKABLE int layerAlignment(int id) const;
    Q_INVOKABLE void commitText(int id, const QString& text, const QColor& color, double size, int alignment);
    Q_INVOKABLE void addEmoji(const QString& emoji);
    Q_INVOKABLE void beginLayerMove(QPointF outputPoint);
    Q_INVOKABLE void moveLayerTo(QPointF outputPoint);
    Q_INVOKABLE void endLayerMove();
    Q_INVOKABLE void scaleLayer(int id, double factor);
    Q_INVOKABLE void rotateLayer(int id, double degrees);
    Q_INVOKABLE void removeLayer(int id);
    Q_INVOKABLE QVariantList layerOutline(int id) const;

    // Done renders at full size on a worker, reports the finished image, then closes.
    Q_INVOKABLE void finish();
    // Leaves the editor: with the finished bytes, if any.
    Q_INVOKABLE void close();

    // For tests: the full-size render and encode of Done, waited for.
    QCoro::Task<QByteArray> renderFinal();

signals:
    void changed();
    void previewChanged();
    void imageFinished(const QByteArray& jpeg);
    void closed();

private:
    void setDocument(PhotoEditDocument doc); // a new history (or session) step
    void refreshPreview();
    QPointF toSource(QPointF outputPoint) const;
    // The pixel size of a text of relative size 1.
    double textBase() const { return std::min(m_source.width(), m_source.height()) / 12.0; }
    QCoro::Task<void> runFinish();

    QImage m_source;
    QByteArray m_sourceBytes;
    bool m_dark = false;
    QImage m_previewSource;
    double m_previewScale = 1;
    QImage m_preview;
    int m_previewRevision = 0;
    int m_previewGeneration = 0;

    EditHistory m_history;
    std::optional<EditHistory> m_session;
    std::optional<PhotoEditDocument> m_transient; // a layer drag in progress
    QString m_tool;
    PaintMode m_paintMode = PaintMode::FreeStyle;
    QColor m_paintColor = QColor(0xE5, 0x39, 0x35);
    double m_paintWidth = 8;
    std::optional<PaintStroke> m_pending;
    int m_selectedLayer = 0;
    QPointF m_dragStart;
    QPointF m_dragLayerStart;
    bool m_busy = false;
    bool m_closed = false;
    QByteArray m_finished;
};
