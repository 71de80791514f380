/*
 * Works out which part of an image file a view shows and at what size to decode it. The setters
 * store an input and call relayout, which recomputes the whole Layout from the current inputs and,
 * unless forced, signals only when it differs. Setting a file also starts a size read on a worker
 * thread; its answer comes back through a watcher and leads to one more relayout.
 */
#include "presentation/people/face_bbox_image_state.h"

#include "presentation/people/face_crop.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent>

#include <cmath>

namespace {
// QImageReader wants a file name, not a URL, so a resource such as "qrc:/a/b.png" becomes
// ":/a/b.png".
QString readablePath(const QUrl& file) {
    if (file.isLocalFile())
        return file.toLocalFile();
    if (file.scheme() == u"qrc")
        return QLatin1Char(':') + file.path();
    return file.toString();
}
} // namespace

FaceBboxImageState::FaceBboxImageState(QObject* parent)
    : QObject(parent) {}

void FaceBboxImageState::setFile(const QUrl& file) {
    if (file == m_file)
        return;
    m_file = file;
    m_imageSize = QSize();
    m_failed = false;
    // A size read still running holds the previous number, which is how readSize tells that its
    // answer is stale.
    ++m_generation;
    emit fileChanged();
    // Forced because imageSize and failed are also announced by layoutChanged, and they may have
    // been reset while the layout itself stays equal.
    relayout(true);
    if (!m_file.isEmpty())
        readSize();
}

void FaceBboxImageState::readSize() {
    const quint64 generation = m_generation;
    const QString path = readablePath(m_file);
    auto* watcher = new QFutureWatcher<QSize>(this);
    QPointer<FaceBboxImageState> self(this);
    connect(watcher, &QFutureWatcher<QSize>::finished, this, [self, watcher, generation] {
        // Released before the check so that a dropped answer frees its watcher too; the deletion
        // waits for the event loop, so result() below still works.
        watcher->deleteLater();
        // An answer about a file this view no longer shows.
        if (!self || generation != self->m_generation)
            return;
        const QSize size = watcher->result();
        self->m_imageSize = size.isValid() && !size.isEmpty() ? size : QSize();
        self->m_failed = !self->m_imageSize.isValid();
        self->relayout(true);
    });
    // The worker gets only a copy of the path and never touches this object, which may be
    // destroyed meanwhile. The future is set after connecting, so the finished signal can't be
    // missed.
    watcher->setFuture(QtConcurrent::run([path] { return QImageReader(path).size(); }));
}

void FaceBboxImageState::setBox(const QVariant& box) {
    std::optional<FaceBboxEntity> next;
    // A value that doesn't convert clears the box, just as null does.
    if (box.isValid() && !box.isNull() && box.canConvert<FaceBboxEntity>())
        next = box.value<FaceBboxEntity>();
    if (next == m_box)
        return;
    m_box = next;
    emit inputChanged();
    relayout();
}

void FaceBboxImageState::setPadding(double padding) {
    if (padding == m_padding)
        return;
    m_padding = padding;
    emit inputChanged();
    relayout();
}

void FaceBboxImageState::setViewWidth(double width) {
    if (width == m_viewWidth)
        return;
    m_viewWidth = width;
    emit inputChanged();
    relayout();
}

void FaceBboxImageState::setViewHeight(double height) {
    if (height == m_viewHeight)
        return;
    m_viewHeight = height;
    emit inputChanged();
    relayout();
}

void FaceBboxImageState::setDevicePixelRatio(double dpr) {
    // Written as a negated comparison so that NaN is refused as well; the last good ratio stays.
    if (dpr == m_dpr || !(dpr > 0))
        return;
    m_dpr = dpr;
    emit inputChanged();
    relayout();
}

FaceBboxImageState::Layout FaceBboxImageState::computeLayout() const {
    Layout whole;
    whole.mode = Whole;
    const bool bounded = qIsFinite(m_viewWidth) && qIsFinite(m_viewHeight);
    if (bounded)
        whole.decodeSize = QSize(int(std::ceil(m_viewWidth * m_dpr)), int(std::ceil(m_viewHeight * m_dpr)));
    if (m_file.isEmpty() || (bounded && (m_viewWidth <= 0 || m_viewHeight <= 0)))
        return {};
    // No box, an unreadable file or an unbounded view: the whole picture, at once.
    if (!m_box || m_failed || !bounded)
        return whole;
    // The size is still being read: drawing nothing avoids decoding the whole picture first and
    // then again for the crop.
    if (!m_imageSize.isValid())
        return {};
    const double width = m_imageSize.width();
    const double height = m_imageSize.height();
    const auto crop = faceCropSquare(width, height, *m_box, m_padding);
    if (!crop)
        return whole;
    const auto drawing = faceCropDrawing(*crop, m_viewWidth, m_viewHeight);
    if (!drawing)
        return whole;
    // Decoded at the size shown: the picture scaled by the drawing's scale (never above its own size),
    // and the square cut out of that.
    const double wanted = drawing->scale * m_dpr;
    double factor = 1;
    Layout layout;
    layout.mode = Crop;
    // For a 4000 × 3000 image, a crop side of 1000 and a 200 × 200 view at ratio 2, the scale is
    // 0.2 and wanted is 0.4. The picture is decoded 1600 wide and the clip side is 400, the view's
    // device pixels. The factor comes from the rounded width, so the clip fits the pixels really
    // decoded; height 0 leaves the height to follow the proportions.
    if (wanted < 1) {
        const int decodedWidth = std::max(1, int(std::lround(width * wanted)));
        factor = double(decodedWidth) / width;
        layout.decodeSize = QSize(decodedWidth, 0);
    }
    layout.clipRect =
        QRectF(crop->left * factor, crop->top * factor, crop->side * factor, crop->side * factor);
    return layout;
}

void FaceBboxImageState::relayout(bool force) {
    const Layout next = computeLayout();
    if (!force && next == m_layout)
        return;
    m_layout = next;
    emit layoutChanged();
}
