/*
 * Holds the state of one editing session and turns user actions into new documents. A change
 * copies the current document, alters the copy and passes it to setDocument, which records a step
 * and starts a new preview on a worker thread. Crop, tune, filter and blur work on a history of
 * their own that toolDone merges into the main one as a single step. Unfinished strokes and layer
 * drags are kept apart until they end. Finishing commits the open tool, renders the main history's
 * document at full size, announces the result and closes.
 */
#include "presentation/photo_editor/photo_editor_bloc.h"

#include "presentation/photo_editor/photo_edit_renderer.h"
#include "presentation/photo_editor/photo_editor_texts.h"
#include "presentation/photo_editor/photo_image_codec.h"
#include "presentation/photo_editor/photo_tune.h"

#include <QCoroFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

#include <cmath>

namespace {
// The crop tool shows the whole turned photo with the crop drawn over it.
PhotoEditDocument withoutCrop(PhotoEditDocument doc) {
    // An empty crop stands for the whole photo; the copy leaves the real document's crop alone.
    doc.geometry.crop = QRectF();
    return doc;
}

// A new layer stands upright on the photo as it is shown now; later turns take it along.
double uprightRotation(const EditGeometry& g) {
    // Cancels the angle layerFrame will add. After one turn the result is -90, and 90 + (-90) is
    // 0; when flipped, the frame subtracts the rotation, so the result is +90.
    const double turns = 90.0 * g.quarterTurns;
    return g.flipped ? turns : -turns;
}

// These tools are tried out on a separate history, so leaving with toolBack discards all their
// steps at once. Edits made with other tools go straight into the main history.
bool isSessionTool(const QString& tool) {
    return tool == QLatin1String("crop") || tool == QLatin1String("tune") ||
           tool == QLatin1String("filter") || tool == QLatin1String("blur");
}
} // namespace

PhotoEditorBloc::PhotoEditorBloc(QImage upright, QByteArray sourceBytes, bool dark, QObject* parent)
    : QObject(parent)
    , m_source(std::move(upright))
    , m_sourceBytes(std::move(sourceBytes))
    , m_dark(dark) {
    // Only a photo above the limit gets a smaller copy; others are previewed from the source
    // itself.
    const int longSide = std::max(m_source.width(), m_source.height());
    if (longSide > kPreviewSide) {
        m_previewSource =
            m_source.scaled(m_source.size().scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio),
                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_previewScale = double(m_previewSource.width()) / m_source.width();
    } else {
        m_previewSource = m_source;
    }
    refreshPreview();
}

// The running layer drag comes first, then the open tool's session, then the main history. The
// reference points into that state, so callers that change the document work on a copy.
const PhotoEditDocument& PhotoEditorBloc::document() const {
    if (m_transient)
        return *m_transient;
    return m_session ? m_session->current() : m_history.current();
}

// With a tool open only its own steps count, so undo can't go back past the moment it was opened.
bool PhotoEditorBloc::canUndo() const {
    return m_session ? m_session->canUndo() : m_history.canUndo();
}
bool PhotoEditorBloc::canRedo() const {
    return m_session ? m_session->canRedo() : m_history.canRedo();
}

// While cropping, this is the size of the whole turned photo. It must leave out the crop in the
// same cases as toOutput and refreshPreview, or points and picture would no longer match.
QSize PhotoEditorBloc::outputSize() const {
    const PhotoEditDocument& doc = document();
    return (m_tool == QLatin1String("crop") ? withoutCrop(doc) : doc).geometry.outputSize(m_source.size());
}

QTransform PhotoEditorBloc::toOutput() const {
    const PhotoEditDocument& doc = document();
    return (m_tool == QLatin1String("crop") ? withoutCrop(doc) : doc).geometry.transform(m_source.size());
}

// The transform holds only turns, a mirror and a shift, so an inverse always exists. With just a
// crop at (100, 50), output point (10, 10) is source point (110, 60).
QPointF PhotoEditorBloc::toSource(QPointF p) const {
    return toOutput().inverted().map(p);
}

// In pixels of the turned photo, and the whole of it when no crop is set.
QRectF PhotoEditorBloc::cropRect() const {
    return document().geometry.cropIn(m_source.size());
}

void PhotoEditorBloc::setPaintMode(int mode) {
    // Out-of-range numbers go to the nearest mode. An unfinished stroke, such as a half-drawn
    // polygon, is dropped, as it belongs to the old mode.
    m_paintMode = PaintMode(std::clamp(mode, 0, kPaintModeCount - 1));
    m_pending.reset();
    emit changed();
}

QStringList PhotoEditorBloc::paintModeNames() const {
    return PhotoEditorTexts::paintModes();
}

QStringList PhotoEditorBloc::filterNames() const {
    // The order is that of the filter table, so a name's position is the index setFilter takes.
    QStringList names;
    for (const PhotoFilter& f : PhotoFilters::all())
        names << f.name;
    return names;
}

QStringList PhotoEditorBloc::ratioNames() const {
    return PhotoEditorTexts::ratios();
}

QVariantMap PhotoEditorBloc::editorTexts() const {
    return PhotoEditorTexts::options();
}

QVariantList PhotoEditorBloc::emojiCategories() const {
    QVariantList out;
    for (const auto& c : PhotoEditorTexts::emojiCategories())
        out << QVariantMap{{QStringLiteral("name"), c.name}, {QStringLiteral("emoji"), c.emoji}};
    return out;
}

// The one way a finished change enters a history. An unchanged document adds no step there, but
// listeners are still told and the preview is still rendered.
void PhotoEditorBloc::setDocument(PhotoEditDocument doc) {
    if (m_session)
        m_session->push(std::move(doc));
    else
        m_history.push(std::move(doc));
    emit changed();
    refreshPreview();
}

void PhotoEditorBloc::refreshPreview() {
    // The worker gets copies of everything it needs, so editing can go on while it renders.
    const PhotoEditDocument doc = m_tool == QLatin1String("crop") ? withoutCrop(document()) : document();
    const int generation = ++m_previewGeneration;
    const QImage source = m_previewSource;
    // The document's positions refer to the full-size photo, so the renderer needs that size next
    // to the smaller copy.
    const QSize full = m_source.size();
    // A watcher owned here, not QFuture::then with a context: under load Qt 6.4's context
    // continuation crashed starting its (already used) promise.
    // The watcher is the editor's child, so its signal never outlives the editor.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        // This runs inside the watcher's own signal, so it can't be deleted on the spot. It comes
        // before the check below so that outdated watchers are released too.
        watcher->deleteLater();
        // Only the newest render counts.
        if (generation != m_previewGeneration)
            return;
        m_preview = watcher->result();
        ++m_previewRevision;
        emit previewChanged();
    });
    // Set after the connection, so that even a render that ends at once is reported.
    watcher->setFuture(
        QtConcurrent::run([source, doc, full] { return PhotoEditRenderer::render(source, doc, full); }));
}

void PhotoEditorBloc::openTool(const QString& tool) {
    m_pending.reset();
    // Switching tools without toolDone discards the steps of the earlier session.
    m_session.reset();
    m_tool = tool;
    if (isSessionTool(tool))
        m_session.emplace(m_history.current());
    // The selected layer survives only for the text and emoji tools and when no tool is open.
    if (tool != QLatin1String("text") && tool != QLatin1String("emoji") && !tool.isEmpty())
        m_selectedLayer = 0;
    emit changed();
    // Needed although the document is unchanged: opening or leaving the crop tool changes which
    // part of the photo is shown.
    refreshPreview();
}

void PhotoEditorBloc::toolDone() {
    if (m_session) {
        // Copied out first, since current() refers into the session that is about to be destroyed.
        // Ten tune changes thus become one undo step, and a session that ends where it began adds
        // none.
        PhotoEditDocument result = m_session->current();
        m_session.reset();
        m_history.push(std::move(result));
    }
    m_pending.reset();
    m_tool.clear();
    emit changed();
    refreshPreview();
}

// Only the session is thrown away. Strokes already in the main history stay, and can be taken back
// with undo.
void PhotoEditorBloc::toolBack() {
    m_session.reset();
    m_pending.reset();
    m_tool.clear();
    emit changed();
    refreshPreview();
}

void PhotoEditorBloc::undo() {
    if (m_session)
        m_session->undo();
    else
        m_history.undo();
    // The step undone may have been the one that added the selected layer.
    if (!document().layer(m_selectedLayer))
        m_selectedLayer = 0;
    emit changed();
    refreshPreview();
}

void PhotoEditorBloc::redo() {
    if (m_session)
        m_session->redo();
    else
        m_history.redo();
    emit changed();
    refreshPreview();
}

void PhotoEditorBloc::rotate() {
    PhotoEditDocument doc = document();
    // Size and crop are read before the turn count changes, because the new crop is computed from
    // the old ones.
    const QSize turned = doc.geometry.turnedSize(m_source.size());
    const QRectF c = doc.geometry.cropIn(m_source.size());
    // The crop turns with the photo: (x, y, w, h) in a turned image of height H becomes (H − y − h, x, h, w).
    doc.geometry.quarterTurns = (doc.geometry.quarterTurns + 1) % 4;
    // A fixed ratio turns with the picture, so dragging a handle keeps the crop's new shape.
    doc.geometry.ratio = turnedRatio(doc.geometry.ratio);
    // In a 400×300 picture the crop (50, 20, 100, 80) becomes (200, 50, 80, 100). No crop stays
    // empty, so it goes on meaning the whole photo.
    doc.geometry.crop = doc.geometry.crop.isEmpty()
                            ? QRectF()
                            : QRectF(turned.height() - c.y() - c.height(), c.x(), c.height(), c.width());
    setDocument(std::move(doc));
}

void PhotoEditorBloc::flip() {
    PhotoEditDocument doc = document();
    const QSize turned = doc.geometry.turnedSize(m_source.size());
    const QRectF c = doc.geometry.cropIn(m_source.size());
    // A mirror before the turns shows as a mirror of the turned picture across its vertical axis only
    // for even turns; for odd turns it mirrors vertically, so the turn count is mirrored as well.
    doc.geometry.flipped = !doc.geometry.flipped;
    // One turn unflipped becomes three turns flipped, and a second flip leads back to one turn.
    // The count stays odd, so the turned size read above still holds.
    if (doc.geometry.quarterTurns % 2)
        doc.geometry.quarterTurns = (doc.geometry.quarterTurns + 2) % 4;
    // Only x changes: in a picture 400 wide, a crop at 50 with width 100 moves to 250.
    doc.geometry.crop = doc.geometry.crop.isEmpty()
                            ? QRectF()
                            : QRectF(turned.width() - c.x() - c.width(), c.y(), c.width(), c.height());
    setDocument(std::move(doc));
}

void PhotoEditorBloc::setRatio(int ratio) {
    PhotoEditDocument doc = document();
    doc.geometry.ratio = CropRatio(std::clamp(ratio, 0, int(CropRatio::NineSixteen)));
    const QSize turned = doc.geometry.turnedSize(m_source.size());
    // Choosing a ratio replaces the crop the user had by the biggest one that fits; Free removes
    // it.
    doc.geometry.crop = doc.geometry.ratio == CropRatio::Free
                            ? QRectF()
                            : cropForRatio(doc.geometry.ratio, turned);
    setDocument(std::move(doc));
}

// Takes a rectangle in pixels of the turned photo. It leaves the chosen ratio as it is and doesn't
// enforce it; dragCrop is what fits a rectangle to the ratio.
void PhotoEditorBloc::setCropRect(const QRectF& rect) {
    PhotoEditDocument doc = document();
    const QRectF whole(QPointF(0, 0), QSizeF(doc.geometry.turnedSize(m_source.size())));
    QRectF r = rect.normalized().intersected(whole);
    // Slivers under 16 pixels on a side are ignored and the earlier crop stays.
    if (r.width() < 16 || r.height() < 16)
        return;
    r = QRectF(std::round(r.x()), std::round(r.y()), std::round(r.width()), std::round(r.height()));
    // A crop of the whole photo is stored as empty, the same as never having cropped, so the two
    // compare equal.
    doc.geometry.crop = r == whole ? QRectF() : r;
    setDocument(std::move(doc));
}

// Also clears the ratio. Strokes and layers need no change, as they are kept in source pixels.
void PhotoEditorBloc::resetGeometry() {
    PhotoEditDocument doc = document();
    doc.geometry = EditGeometry{};
    setDocument(std::move(doc));
}

// Computes the new rectangle without storing it. The start is the crop when the drag began and d
// the whole movement since. Handles 0 to 3 are the corners clockwise from the top left; 4 moves
// the crop as it is.
QRectF PhotoEditorBloc::dragCrop(const QRectF& start, int handle, QPointF d) const {
    const QRectF whole(QPointF(0, 0), QSizeF(document().geometry.turnedSize(m_source.size())));
    if (handle == 4) {
        QRectF moved = start.translated(d);
        // The start must not be larger than the photo, or the upper limit here would fall below
        // the lower one.
        moved.moveLeft(std::clamp(moved.left(), 0.0, whole.width() - moved.width()));
        moved.moveTop(std::clamp(moved.top(), 0.0, whole.height() - moved.height()));
        return moved;
    }
    QRectF r = start;
    if (handle == 0)
        r.setTopLeft(r.topLeft() + d);
    if (handle == 1)
        r.setTopRight(r.topRight() + d);
    if (handle == 2)
        r.setBottomRight(r.bottomRight() + d);
    if (handle == 3)
        r.setBottomLeft(r.bottomLeft() + d);
    // A corner dragged past the opposite one turns the rectangle inside out; normalized puts it
    // right.
    r = r.normalized().intersected(whole);
    const CropRatio ratio = document().geometry.ratio;
    if (ratio != CropRatio::Free) {
        const double aspect = ratioAspect(ratio, whole.size().toSize());
        // Keep the width, fit the height; shrink both when the height leaves the photo.
        double w = r.width();
        double h = w / aspect;
        const bool top = handle == 0 || handle == 1;
        // The height available between the fixed edge and the photo's border. Square in a 600×350
        // photo, start (100, 100, 200, 200), corner 2 dragged by (100, 20): the width 300 asks for
        // a height of 300, the room is 250, so the result is 250×250 at (100, 100).
        const double room = top ? start.bottom() : whole.height() - start.top();
        if (h > room) {
            h = room;
            w = h * aspect;
        }
        const bool left = handle == 0 || handle == 3;
        // The corner opposite the dragged one stays where it was.
        const double x = left ? start.right() - w : start.left();
        const double y = top ? start.bottom() - h : start.top();
        r = QRectF(x, y, w, h).intersected(whole);
    }
    return r;
}

double PhotoEditorBloc::tuneMin(int control) const {
    return PhotoTune::range(TuneControl(control)).min;
}
double PhotoEditorBloc::tuneMax(int control) const {
    return PhotoTune::range(TuneControl(control)).max;
}

void PhotoEditorBloc::setTune(int control, double value) {
    // An unknown control is ignored because the number indexes the array below.
    if (control < 0 || control >= kTuneControlCount)
        return;
    PhotoEditDocument doc = document();
    const TuneRange r = PhotoTune::range(TuneControl(control));
    // The same range tuneMin and tuneMax report.
    doc.tune[size_t(control)] = std::clamp(value, r.min, r.max);
    setDocument(std::move(doc));
}

void PhotoEditorBloc::setFilter(int index) {
    PhotoEditDocument doc = document();
    // Index 0 means no filter, the last entry of the table is the upper limit.
    doc.filter = std::clamp(index, 0, int(PhotoFilters::all().size()) - 1);
    setDocument(std::move(doc));
}

void PhotoEditorBloc::setBlur(double strength) {
    PhotoEditDocument doc = document();
    doc.blur = std::clamp(strength, 0.0, 1.0);
    setDocument(std::move(doc));
}

QImage PhotoEditorBloc::filterThumbnail(int index) const {
    // The shorter side becomes 96, so a 200×100 photo gives 192×96. It shows the photo without the
    // user's edits, in the pixel format render also hands to the filters.
    QImage small = m_previewSource.scaled(96, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    PhotoFilters::apply(small, index);
    return small;
}

// Points arrive in output pixels and are kept in source pixels. Polygons are built click by click
// in addPolygonPoint instead.
void PhotoEditorBloc::beginStroke(QPointF p) {
    if (m_paintMode == PaintMode::MoveZoom || m_paintMode == PaintMode::Polygon)
        return;
    m_pending = PaintStroke{m_paintMode, {toSource(p)}, m_paintColor, m_paintWidth};
    // The preview isn't rendered again, since the pending stroke is not part of the document yet.
    emit changed();
}

void PhotoEditorBloc::extendStroke(QPointF p) {
    if (!m_pending || m_pending->mode == PaintMode::Polygon)
        return;
    // Freehand strokes collect each point. Other shapes keep the first point and replace the last,
    // so they never have more than two.
    const bool freehand = m_pending->mode == PaintMode::FreeStyle || m_pending->mode == PaintMode::Eraser;
    if (!freehand && m_pending->points.size() > 1)
        m_pending->points.last() = toSource(p);
    else
        m_pending->points.append(toSource(p));
    emit changed();
}

void PhotoEditorBloc::endStroke() {
    if (!m_pending || m_pending->mode == PaintMode::Polygon)
        return;
    PaintStroke stroke = *m_pending;
    m_pending.reset();
    // A click without movement gives a line or shape no extent, so it is dropped; with the pen or
    // the eraser it counts as a dot.
    if (stroke.points.size() == 1 && stroke.mode != PaintMode::FreeStyle &&
        stroke.mode != PaintMode::Eraser) {
        emit changed();
        return;
    }
    PhotoEditDocument doc = document();
    doc.strokes.push_back(std::move(stroke));
    setDocument(std::move(doc));
}

void PhotoEditorBloc::addPolygonPoint(QPointF p) {
    const QPointF source = toSource(p);
    // The first click, or a pending stroke of another kind, starts a new polygon.
    if (!m_pending || m_pending->mode != PaintMode::Polygon) {
        m_pending = PaintStroke{PaintMode::Polygon, {source}, m_paintColor, m_paintWidth};
        emit changed();
        return;
    }
    // A click near the first point (in output pixels) closes the shape.
    const QPointF first = toOutput().map(m_pending->points.first());
    // The reach grows with the picture: 50 pixels when the longer side is 4000, but 12 when it is
    // 800. The closing click is not added as a corner.
    const double near = std::max(12.0, std::max(outputSize().width(), outputSize().height()) / 80.0);
    if (m_pending->points.size() >= 3 && QLineF(first, p).length() <= near) {
        closePolygon();
        return;
    }
    m_pending->points.append(source);
    emit changed();
}

void PhotoEditorBloc::closePolygon() {
    if (!m_pending || m_pending->mode != PaintMode::Polygon)
        return;
    PaintStroke stroke = *m_pending;
    m_pending.reset();
    // Fewer than three corners enclose nothing, so the attempt is discarded without a step.
    if (stroke.points.size() < 3) {
        emit changed();
        return;
    }
    PhotoEditDocument doc = document();
    doc.strokes.push_back(std::move(stroke));
    setDocument(std::move(doc));
}

int PhotoEditorBloc::pickLayer(QPointF p) {
    const PhotoEditDocument& doc = document();
    // Goes backwards because later layers are painted over earlier ones, so the topmost hit wins.
    // The scale is 1 as the point is in full-size output pixels.
    for (auto it = doc.layers.rbegin(); it != doc.layers.rend(); ++it) {
        if (PhotoEditRenderer::layerOutline(*it, doc.geometry, toOutput(), 1.0)
                .containsPoint(p, Qt::OddEvenFill)) {
            selectLayer(it->id);
            return it->id;
        }
    }
    // A click beside all layers clears the selection.
    selectLayer(0);
    return 0;
}

void PhotoEditorBloc::selectLayer(int id) {
    // An id that is not in the document selects nothing.
    m_selectedLayer = document().layer(id) ? id : 0;
    emit changed();
}

QString PhotoEditorBloc::layerText(int id) const {
    const EditLayer* l = document().layer(id);
    return l ? l->content : QString();
}

bool PhotoEditorBloc::layerIsEmoji(int id) const {
    const EditLayer* l = document().layer(id);
    return l && l->kind == LayerKind::Emoji;
}

QColor PhotoEditorBloc::layerColor(int id) const {
    const EditLayer* l = document().layer(id);
    return l ? l->color : QColor(Qt::white);
}

double PhotoEditorBloc::layerTextSize(int id) const {
    const EditLayer* l = document().layer(id);
    // The reverse of commitText, which multiplies by the same base; a base of zero or a missing
    // layer gives 1.
    return l && textBase() > 0 ? l->size / textBase() : 1.0;
}

int PhotoEditorBloc::layerAlignment(int id) const {
    const EditLayer* l = document().layer(id);
    if (!l)
        return 1;
    // 0 is left, 1 centre and 2 right, the codes commitText takes.
    return l->alignment & Qt::AlignLeft ? 0 : l->alignment & Qt::AlignRight ? 2 : 1;
}

// Changes the layer with this id or, if there is none, adds a new one in the middle of the visible
// picture. A changed layer keeps its position, rotation and scale.
void PhotoEditorBloc::commitText(int id, const QString& text, const QColor& color, double size,
                                 int alignment) {
    m_tool.clear();
    PhotoEditDocument doc = document();
    const Qt::Alignment align = alignment == 0   ? Qt::AlignLeft
                                : alignment == 2 ? Qt::AlignRight
                                                 : Qt::AlignHCenter;
    const double base = textBase();
    for (EditLayer& l : doc.layers) {
        if (l.id == id) {
            if (text.trimmed().isEmpty()) {
                // Clearing the text deletes the layer. removeLayer takes its own copy and records
                // the step, so this copy is simply abandoned.
                removeLayer(id);
                return;
            }
            l.content = text;
            l.color = color;
            l.size = base * size;
            l.alignment = align;
            setDocument(std::move(doc));
            // The loop must end here, as the document it runs over has just been moved away.
            return;
        }
    }
    if (text.trimmed().isEmpty()) {
        // Nothing to record, but the tool was closed above and listeners must hear of it.
        emit changed();
        return;
    }
    EditLayer layer;
    layer.id = doc.nextLayerId();
    layer.kind = LayerKind::Text;
    layer.content = text;
    layer.color = color;
    layer.size = base * size;
    layer.alignment = align;
    const QSize out = outputSize();
    // The centre of the cropped picture, not of the source, so the layer always appears in view.
    layer.position = toSource(QPointF(out.width() / 2.0, out.height() / 2.0));
    layer.rotation = uprightRotation(doc.geometry);
    m_selectedLayer = layer.id;
    doc.layers.push_back(std::move(layer));
    setDocument(std::move(doc));
}

void PhotoEditorBloc::addEmoji(const QString& emoji) {
    m_tool.clear();
    PhotoEditDocument doc = document();
    EditLayer layer;
    layer.id = doc.nextLayerId();
    layer.kind = LayerKind::Emoji;
    layer.content = emoji;
    // A sixth of the shorter side: 500 on a 4000×3000 photo.
    layer.size = std::min(m_source.width(), m_source.height()) / 6.0;
    const QSize out = outputSize();
    layer.position = toSource(QPointF(out.width() / 2.0, out.height() / 2.0));
    layer.rotation = uprightRotation(doc.geometry);
    m_selectedLayer = layer.id;
    doc.layers.push_back(std::move(layer));
    setDocument(std::move(doc));
}

void PhotoEditorBloc::beginLayerMove(QPointF p) {
    const EditLayer* l = document().layer(m_selectedLayer);
    if (!l)
        return;
    // Both starting points are kept, so each move is computed from the beginning of the drag and
    // rounding doesn't add up.
    m_dragStart = toSource(p);
    m_dragLayerStart = l->position;
    // The drag changes this copy only, which keeps every small move out of the history.
    m_transient = document();
}

void PhotoEditorBloc::moveLayerTo(QPointF p) {
    if (!m_transient)
        return;
    for (EditLayer& l : m_transient->layers)
        if (l.id == m_selectedLayer)
            l.position = m_dragLayerStart + (toSource(p) - m_dragStart);
    emit changed();
    // Rendering on each move is affordable because results overtaken by a newer request are
    // dropped.
    refreshPreview();
}

void PhotoEditorBloc::endLayerMove() {
    if (!m_transient)
        return;
    PhotoEditDocument moved = *m_transient;
    // Cleared before setDocument, otherwise document() would go on returning the drag's copy. The
    // whole drag becomes one step, and a click without movement none.
    m_transient.reset();
    setDocument(std::move(moved));
}

void PhotoEditorBloc::scaleLayer(int id, double factor) {
    PhotoEditDocument doc = document();
    for (EditLayer& l : doc.layers)
        if (l.id == id)
            l.scale = std::clamp(l.scale * factor, 0.1, 20.0);
    setDocument(std::move(doc));
}

void PhotoEditorBloc::rotateLayer(int id, double degrees) {
    PhotoEditDocument doc = document();
    for (EditLayer& l : doc.layers)
        if (l.id == id)
            l.rotation = std::fmod(l.rotation + degrees, 360.0);
    setDocument(std::move(doc));
}

void PhotoEditorBloc::removeLayer(int id) {
    PhotoEditDocument doc = document();
    std::erase_if(doc.layers, [id](const EditLayer& l) { return l.id == id; });
    if (m_selectedLayer == id)
        m_selectedLayer = 0;
    setDocument(std::move(doc));
}

QVariantList PhotoEditorBloc::layerOutline(int id) const {
    QVariantList points;
    const EditLayer* l = document().layer(id);
    if (!l)
        return points;
    // Full-size output pixels, with the first corner repeated at the end to close the outline.
    for (const QPointF& p : PhotoEditRenderer::layerOutline(*l, document().geometry, toOutput(), 1.0))
        points << p;
    return points;
}

// Works from the full-size photo and the main history, so an open session is not included; finish
// commits it first. The locals are copies, so neither the worker nor the rest of this coroutine
// touches the editor again.
QCoro::Task<QByteArray> PhotoEditorBloc::renderFinal() {
    const QImage source = m_source;
    const QByteArray bytes = m_sourceBytes;
    const PhotoEditDocument doc = m_history.current();
    auto future = QtConcurrent::run([source, bytes, doc] {
        const QImage image = PhotoEditRenderer::render(source, doc);
        return PhotoImageCodec::encode(image, bytes);
    });
    const QByteArray jpeg = co_await future;
    co_return jpeg;
}

void PhotoEditorBloc::finish() {
    // A second call during rendering or after closing does nothing.
    if (m_busy || m_closed)
        return;
    if (m_session || !m_tool.isEmpty())
        toolDone();
    // Not awaited: the outcome is reported through the signals imageFinished and closed.
    runFinish();
}

QCoro::Task<void> PhotoEditorBloc::runFinish() {
    // The editor may be destroyed during the render, so no member is touched before this pointer
    // has been checked.
    QPointer<PhotoEditorBloc> self(this);
    m_busy = true;
    emit changed();
    const QByteArray jpeg = co_await renderFinal();
    if (!self)
        co_return;
    m_busy = false;
    if (!jpeg.isEmpty()) {
        // Stored before the signal, so a listener already finds the result in the editor. An empty
        // result is not announced, but the editor closes all the same.
        m_finished = jpeg;
        emit imageFinished(jpeg);
    }
    emit changed();
    close();
}

void PhotoEditorBloc::close() {
    if (m_closed)
        return;
    // Set before the signal, so a listener that calls close again doesn't trigger it twice.
    m_closed = true;
    emit closed();
}
