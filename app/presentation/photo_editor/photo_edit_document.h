#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>

#include <array>
#include <vector>

// One edit of one photo as plain data. Every position is in the pixels of the upright source, so a
// later crop, turn or flip moves paint and layers together with the photo.

enum class CropRatio { Free, Original, Square, FourThree, ThreeFour, SixteenNine, NineSixteen };

struct EditGeometry {
    int quarterTurns = 0; // clockwise, 0..3
    bool flipped = false; // mirrored left to right, before the turns
    // In the turned image's pixels; empty: the whole turned image.
    QRectF crop;
    CropRatio ratio = CropRatio::Free;

    bool operator==(const EditGeometry&) const = default;

    QSize turnedSize(QSize source) const { return quarterTurns % 2 ? source.transposed() : source; }
    QRectF cropIn(QSize source) const;
    // Upright source pixels to output pixels.
    QTransform transform(QSize source) const;
    QSize outputSize(QSize source) const;
};

// The nine tune controls; each 0 is the neutral value. Ranges and formulas: photo_tune.h.
enum class TuneControl {
    Brightness,
    Contrast,
    Saturation,
    Exposure,
    Hue,
    Temperature,
    Sharpness,
    Fade,
    Luminance
};
constexpr int kTuneControlCount = 9;
using TuneValues = std::array<double, kTuneControlCount>;

enum class PaintMode {
    MoveZoom,
    FreeStyle,
    Arrow,
    Line,
    Rectangle,
    Circle,
    DashLine,
    DashDotLine,
    Hexagon,
    Polygon,
    Pixelate,
    Blur,
    Eraser
};
constexpr int kPaintModeCount = 13;

struct PaintStroke {
    PaintMode mode = PaintMode::FreeStyle;
    QList<QPointF> points;
    QColor color = Qt::red;
    double width = 8;

    bool operator==(const PaintStroke&) const = default;
    // Area tools (pixelate, blur) work on the rectangle of their first and last point.
    bool isArea() const { return mode == PaintMode::Pixelate || mode == PaintMode::Blur; }
};

enum class LayerKind { Text, Emoji };

struct EditLayer {
    int id = 0;
    LayerKind kind = LayerKind::Text;
    QString content;
    QColor color = Qt::white;
    double size = 64; // the font's pixel size in source pixels
    Qt::Alignment alignment = Qt::AlignHCenter;
    QPointF position; // the centre, in source pixels
    double scale = 1;
    double rotation = 0; // degrees, clockwise, on top of the photo's turns

    bool operator==(const EditLayer&) const = default;
};

struct PhotoEditDocument {
    EditGeometry geometry;
    TuneValues tune{};
    int filter = 0;  // index into the filter table; 0: none
    double blur = 0; // 0..1 over the whole photo; 0: none
    std::vector<PaintStroke> strokes;
    std::vector<EditLayer> layers;

    bool operator==(const PhotoEditDocument&) const = default;
    int nextLayerId() const;
    const EditLayer* layer(int id) const;
};

// Width over height of a ratio on the photo as it is shown (Original: the turned photo's own; Free: 0).
double ratioAspect(CropRatio ratio, QSize turnedSize);
// The same ratio after a clockwise quarter turn of the photo: 4:3 becomes 3:4, 16:9 9:16.
CropRatio turnedRatio(CropRatio ratio);
// The biggest centred rectangle of the ratio inside the turned photo; Free: the whole of it.
QRectF cropForRatio(CropRatio ratio, QSize turnedSize);

// The documents of an edit with a cursor at the current one.
class EditHistory {
public:
    explicit EditHistory(PhotoEditDocument start = {})
        : m_steps{std::move(start)} {}
    const PhotoEditDocument& current() const { return m_steps[m_cursor]; }
    // A new step after an undo drops the redo tail.
    void push(PhotoEditDocument next);
    bool canUndo() const { return m_cursor > 0; }
    bool canRedo() const { return m_cursor + 1 < m_steps.size(); }
    void undo() {
        if (canUndo())
            --m_cursor;
    }
    void redo() {
        if (canRedo())
            ++m_cursor;
    }
    size_t size() const { return m_steps.size(); }

private:
    std::vector<PhotoEditDocument> m_steps;
    size_t m_cursor = 0;
};
