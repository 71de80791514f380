/*
 * Shows a layout of picture tiles in a bare Qt Quick window and measures how it scrolls.
 * measurePicturesWindow() saves the layout to a temporary file and starts a child, where
 * servePictures() loads it, builds a PicturesWindow and runs the script. Before each frame
 * Impl::place() compares the tiles in view with those shown and moves Image items between the view
 * and a pool. Scrolling only changes the Flickable's contentY; place() reads it back, so the
 * script and the tile placement share no other state.
 */
#include "pictures_window.h"

#include "child_process.h"
#include "event_wait.h"
#include "process_memory.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The Image component is exposed as a property so that the C++ side can create items from it.
// jumpTo() animates only the last screen of the way: with a height of 1000 and contentY at 0, a
// jump to 5000 first sets contentY to 4000 and then runs to 5000, while a jump to 800 starts where
// it stands. The target is clamped to the range the content can scroll.
const char kPicturesQml[] = R"(
import QtQuick
import QtQuick.Window
Window {
    id: window
    required property real areaX
    required property real areaY
    required property real areaWidth
    required property real areaHeight
    required property real totalHeight
    readonly property Component picture: pictureComponent
    visible: true
    color: "#16140f"
    Component {
        id: pictureComponent
        Image {
            asynchronous: true
            cache: false
            fillMode: Image.PreserveAspectCrop
        }
    }
    Flickable {
        id: flick
        objectName: "picturesFlickable"
        x: window.areaX
        y: window.areaY
        width: window.areaWidth
        height: window.areaHeight
        contentHeight: window.totalHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        readonly property bool jumping: jump.running
        function jumpTo(target) {
            jump.stop()
            const to = Math.max(0, Math.min(target, contentHeight - height))
            const from = Math.abs(to - contentY) <= height ? contentY
                       : Math.max(0, to > contentY ? to - height : to + height)
            contentY = from
            jump.from = from
            jump.to = to
            jump.start()
        }
        NumberAnimation {
            id: jump
            target: flick
            property: "contentY"
            duration: 240
            easing.type: Easing.InOutQuad
        }
    }
}
)";
// Stands first in a saved layout, so that load() can turn away other files.
constexpr quint32 kLayoutMagic = 0x51504c31; // "QPL1"
} // namespace

bool PicturesLayout::save(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    // load() reads these fields in the same order and with the same types, so a change here needs
    // the same change there. The tile count goes ahead of the tiles to tell load() how many
    // follow.
    out << kLayoutMagic << files << decodeSizes << contentHeight << marks << qint64(tiles.size());
    for (const PictureTile& tile : tiles)
        out << float(tile.rect.x()) << float(tile.rect.y()) << float(tile.rect.width())
            << float(tile.rect.height()) << tile.file;
    return out.status() == QDataStream::Ok && file.flush();
}

std::optional<PicturesLayout> PicturesLayout::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    quint32 magic = 0;
    qint64 count = 0;
    PicturesLayout layout;
    in >> magic >> layout.files >> layout.decodeSizes >> layout.contentHeight >> layout.marks >> count;
    // Checked before the count is used to reserve memory or to run the loop.
    if (magic != kLayoutMagic || count < 0)
        return std::nullopt;
    layout.tiles.reserve(count);
    for (qint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        float x = 0, y = 0, w = 0, h = 0;
        qint32 f = 0;
        in >> x >> y >> w >> h >> f;
        layout.tiles.append(PictureTile{QRectF(x, y, w, h), f});
    }
    // A file that ends early stops the loop at the failed read and is refused here. A layout
    // without files is refused too, while one without tiles is accepted.
    if (in.status() != QDataStream::Ok || layout.files.isEmpty())
        return std::nullopt;
    return layout;
}

// Walks the rows from the top, with the file index running on from row to row. With left 0, side
// 100 and gap 2, the third tile of a row starts at x 204; with three files and two tiles a row,
// the first row shows files 0 and 1 and the second 2 and 0. The tiles come out sorted by top edge
// as long as no row height is negative, which place() relies on.
QList<PictureTile> pictureTilesOf(const PictureRows& rows, int files) {
    QList<PictureTile> tiles;
    double y = rows.top;
    qint32 next = 0;
    for (qsizetype r = 0; r < rows.rowHeights.size(); ++r) {
        // A row missing from rowTiles counts as 0 tiles but still takes up its height.
        const int count = rows.rowTiles.value(r);
        for (int i = 0; i < count; ++i) {
            tiles.append(PictureTile{QRectF(rows.left + i * (rows.side + rows.gap), y, rows.side, rows.side), next});
            next = files > 0 ? (next + 1) % files : 0;
        }
        // The gap is applied only between the tiles of a row, so a row's height has to include any
        // space below it.
        y += rows.rowHeights.at(r);
    }
    return tiles;
}

// The tiles in view, each an Image from a pool: a tile scrolled out gives its item back, a tile
// scrolled in takes one and its picture is decoded again (each tile's address is its own, as every
// tile of a gallery is its own file), as a list that reuses its rows does.
struct PicturesWindow::Impl {
    PicturesLayout layout;
    QList<QUrl> urls; // one per file; each tile adds its own fragment
    QQmlEngine engine;
    QQuickItem* flick = nullptr;
    QQuickItem* content = nullptr;
    QQmlComponent* picture = nullptr;
    // Between calls of place() an item is either here or in pool, never in both.
    QHash<qint32, QQuickItem*> shown; // by tile
    QList<QQuickItem*> pool;
    int made = 0;
    // Set once by the constructor; place() needs it to know how far above the view a visible tile
    // can start.
    double tallest = 0;

    // Makes a new item only when the pool is empty. Items are not destroyed when they leave the
    // view, so made equals the largest number shown at one time. Answers null when the component
    // cannot create an item.
    QQuickItem* take() {
        if (!pool.isEmpty())
            return pool.takeLast();
        auto* item = qobject_cast<QQuickItem*>(picture->create(qmlContext(flick)));
        if (!item)
            return nullptr;
        // An item is drawn only as part of a visual parent, and being a child of the Flickable's
        // content makes it scroll along.
        item->setParentItem(content);
        ++made;
        return item;
    }

    void place() {
        if (!flick || !content)
            return;
        const double top = flick->property("contentY").toDouble();
        const double bottom = top + flick->height();
        // Binary search over tiles sorted by top edge. A tile that starts above the view can still
        // reach into it, but not from further up than the tallest tile: with contentY 1000 and
        // tallest 300 the search starts at top 700, as a tile at 650 ends by 950.
        const auto first = std::lower_bound(layout.tiles.cbegin(), layout.tiles.cend(), top - tallest,
                                            [](const PictureTile& t, double y) { return t.rect.top() < y; });
        QHash<qint32, QQuickItem*> next;
        QList<qint32> entering;
        for (auto it = first; it != layout.tiles.cend() && it->rect.top() < bottom; ++it) {
            if (it->rect.bottom() <= top)
                continue;
            const auto index = static_cast<qint32>(it - layout.tiles.cbegin());
            // take() also removes the entry, so what is left in shown after this loop is exactly
            // the tiles that went out of view.
            if (QQuickItem* item = shown.take(index))
                next.insert(index, item);
            else
                entering.append(index);
        }
        // Done before the entering tiles are served, so that they can reuse these items in the
        // same frame; the other way round, more items would be made.
        for (QQuickItem* item : std::as_const(shown)) {
            item->setVisible(false);
            pool.append(item);
        }
        for (qint32 index : std::as_const(entering)) {
            QQuickItem* item = take();
            if (!item)
                continue;
            const PictureTile& tile = layout.tiles.at(index);
            const QSize decode = layout.decodeSizes.value(tile.file);
            // Without a usable decode size the tile's own size is taken, rounded up so that the
            // picture is not decoded smaller than the tile: 120.5 becomes 121.
            const QSize size = decode.isValid() && !decode.isEmpty()
                                   ? decode
                                   : QSize(int(std::ceil(tile.rect.width())), int(std::ceil(tile.rect.height())));
            item->setPosition(tile.rect.topLeft());
            item->setSize(tile.rect.size());
            // An Image loads again when its sourceSize changes. Clearing the source first keeps a
            // reused item from decoding its previous picture at the new size.
            if (item->property("sourceSize").toSize() != size) {
                item->setProperty("source", QUrl());
                item->setProperty("sourceSize", size);
            }
            QUrl url = urls.value(tile.file);
            // Setting an unchanged source does nothing, so an item passed from tile 3 to tile 40
            // of the same file would not decode again. The fragments #3 and #40 make the addresses
            // differ.
            url.setFragment(QString::number(index));
            item->setProperty("source", url);
            item->setVisible(true);
            next.insert(index, item);
        }
        shown = std::move(next);
    }
};

PicturesWindow::PicturesWindow(QSize windowSize, QRectF viewport, PicturesLayout layout)
    : d(std::make_unique<Impl>()) {
    d->layout = std::move(layout);
    for (const QString& file : std::as_const(d->layout.files))
        d->urls.append(QUrl::fromLocalFile(file));
    for (const PictureTile& tile : std::as_const(d->layout.tiles))
        d->tallest = std::max(d->tallest, tile.rect.height());
    QQmlComponent component(&d->engine);
    component.setData(kPicturesQml, QUrl(QStringLiteral("qrc:/bench/PicturesWindow.qml")));
    // The area properties and totalHeight are required in the QML, so they have to be given at
    // creation. totalHeight is never less than the viewport's height, which keeps the upper limit
    // in run()'s scrollBy from falling below 0, as std::clamp demands.
    QObject* root = component.createWithInitialProperties(
        {{QStringLiteral("width"), windowSize.width()},
         {QStringLiteral("height"), windowSize.height()},
         {QStringLiteral("areaX"), viewport.x()},
         {QStringLiteral("areaY"), viewport.y()},
         {QStringLiteral("areaWidth"), viewport.width()},
         {QStringLiteral("areaHeight"), viewport.height()},
         {QStringLiteral("totalHeight"), std::max(d->layout.contentHeight, viewport.height())}});
    m_window = qobject_cast<QQuickWindow*>(root);
    // On failure m_window stays null, which isReady() and run() check.
    if (!m_window) {
        std::fprintf(stderr, "pictures window: %s\n", qPrintable(component.errorString()));
        delete root;
        return;
    }
    d->flick = m_window->findChild<QQuickItem*>(QStringLiteral("picturesFlickable"));
    d->content = d->flick ? d->flick->property("contentItem").value<QQuickItem*>() : nullptr;
    d->picture = m_window->property("picture").value<QQmlComponent*>();
    // Laid out just before each frame is synchronised, as a list lays out its rows when polished.
    QObject::connect(m_window, &QQuickWindow::afterAnimating, m_window, [impl = d.get()] { impl->place(); });
    waitFor([this] { return m_window->isExposed(); }, 10000);
    m_window->update();
    waitFor([] { return false; }, 300);
}

PicturesWindow::~PicturesWindow() {
    // Deleted here, before the members go: the window needs the engine in d, and its
    // afterAnimating connection holds a plain pointer to d.
    delete m_window;
}

int PicturesWindow::itemsMade() const {
    return d->made;
}

QList<double> PicturesWindow::run(const QList<ScrollMove>& moves, int marks) {
    if (!m_window || !d->flick)
        return {};
    QQuickItem* flick = d->flick;
    const QList<double> markOffsets = d->layout.marks;
    ScrollTarget target;
    target.jumpTo = [flick, marks, markOffsets](int mark) {
        const double total = flick->property("contentHeight").toDouble();
        // Without stored marks, mark 3 of 12 in a content of 24000 lands at 6000, and the max()
        // avoids a division by zero. With stored marks, one past the end of the list gives 0.
        const double y = markOffsets.isEmpty() ? total * mark / std::max(1, marks) : markOffsets.value(mark);
        // A QML function with untyped parameters takes its arguments as QVariant.
        QMetaObject::invokeMethod(flick, "jumpTo", Q_ARG(QVariant, y));
    };
    // True while the 240 ms animation runs; runScrollScript() holds back the next move until it is
    // false.
    target.isJumping = [flick] { return flick->property("jumping").toBool(); };
    target.scrollBy = [flick](double dy) {
        const double limit = flick->property("contentHeight").toDouble() - flick->height();
        flick->setProperty("contentY", std::clamp(flick->property("contentY").toDouble() + dy, 0.0, limit));
    };
    return runScrollScript(m_window, moves, target);
}

namespace {
const char kServePictures[] = "--serve-pictures-window";

// The child's side of the run. It answers 2 when arguments are missing, and 1 when the layout
// cannot be loaded, the window cannot be made or no frame was timed.
int servePictures(const QStringList& a) {
    // width height x y w h layoutFile marks frames dy
    if (a.size() < 10)
        return 2;
    const QSize size(a.at(0).toInt(), a.at(1).toInt());
    const QRectF viewport(a.at(2).toDouble(), a.at(3).toDouble(), a.at(4).toDouble(), a.at(5).toDouble());
    std::optional<PicturesLayout> layout = PicturesLayout::load(a.at(6));
    if (!layout) {
        std::fprintf(stderr, "pictures window: no layout in %s\n", qPrintable(a.at(6)));
        return 1;
    }
    BareScript script;
    script.marks = a.at(7).toInt();
    script.frames = a.at(8).toInt();
    script.dy = a.at(9).toDouble();
    PicturesWindow pictures(size, viewport, std::move(*layout));
    if (!pictures.isReady())
        return 1;
    const QList<double> frames = pictures.run(script.moves(), script.marks);
    // The last pictures land before the memory is read, as the benchmarks wait for their loads.
    waitFor([] { return false; }, 500);
    QByteArray line = "PICTURES_FRAMES";
    for (double f : frames)
        line += ' ' + QByteArray::number(f, 'f', 3);
    saveMemoryMap("pictures");
    std::printf("PICTURES_RSS %.1f\nPICTURES_ITEMS %d\n%s\n", residentMegabytes(), pictures.itemsMade(),
                line.constData());
    std::fflush(stdout);
    return frames.isEmpty() ? 1 : 0;
}
} // namespace

std::optional<int> servePicturesWindowIfAsked(int argc, char** argv) {
    return serveReferenceIfAsked(argc, argv, kServePictures, servePictures);
}

BareReference measurePicturesWindow(QSize windowSize, QRectF viewport, const PicturesLayout& layout,
                                    const BareScript& script) {
    BareReference reference;
    QTemporaryFile layoutFile;
    // open() provides a unique name, and save() then writes to that path through a file of its
    // own. The file is removed when layoutFile goes out of scope, so it lasts through
    // runReferenceChild().
    if (!layoutFile.open() || !layout.save(layoutFile.fileName())) {
        std::fprintf(stderr, "the pictures layout could not be written\n");
        return reference;
    }
    // After the switch come the ten values in the order in which servePictures() reads them by
    // position.
    const QStringList args{QString::fromLatin1(kServePictures),
                           QString::number(windowSize.width()),
                           QString::number(windowSize.height()),
                           QString::number(viewport.x()),
                           QString::number(viewport.y()),
                           QString::number(viewport.width()),
                           QString::number(viewport.height()),
                           layoutFile.fileName(),
                           QString::number(script.marks),
                           QString::number(script.frames),
                           QString::number(script.dy)};
    return runReferenceChild(args, "PICTURES", "pictures window");
}
