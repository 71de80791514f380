/*
 * Measures how evenly a bare Qt Quick window presents frames while memories pictures change, in a
 * process that holds nothing else. measureMemoriesPictures() writes the pictures to a temporary
 * list and starts this same program with kServePictures; serveMemoriesPicturesIfAsked() catches
 * that argument in the child and hands over to servePictures(). There each swapped frame drives
 * the next: the handler records the interval, makes, drops and poses the items for the current
 * time, then asks for another frame. The child prints its intervals as one line on standard
 * output, which the parent parses into FrameStats.
 */
#include "memories_pictures_window.h"

#include "event_wait.h"

#include "presentation/memories_player/memories_transitions.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {
const char kServePictures[] = "--serve-memories-pictures";
// Bounds both the child's slideshow and the parent's wait for the child. At 4 s an item, 225
// pictures take 224 × 4 + 2 = 898 s, so a longer list does not fit in these 900 s.
constexpr int kPicturesTimeoutMs = 900000;
// The slideshow's pace: an item enters over 2 s and stays 4 s; a photo zooms for 4 s.
constexpr qint64 kEnterMs = 2000;
constexpr qint64 kItemMs = 4000;
constexpr qint64 kZoomMs = 4000;

// One item of the stage: the pose of its transition outside, the photo's zoom inside, the pictures.
const char kItemQml[] = R"(
import QtQuick
Item {
    id: item
    property url thumbnail
    property url full
    property bool video: false
    property real poseOpacity: 1
    property real poseScale: 1
    property real poseRotation: 0
    property real poseDx: 0
    property real poseDy: 0
    property real zoom: 1
    Item {
        anchors.fill: parent
        opacity: item.poseOpacity
        scale: item.poseScale
        rotation: item.poseRotation
        transform: Translate { x: item.poseDx * item.width; y: item.poseDy * item.height }
        Item {
            anchors.fill: parent
            scale: item.zoom
            Image {
                anchors.fill: parent
                visible: !item.video
                source: item.video ? "" : item.thumbnail
                fillMode: Image.PreserveAspectCrop
                sourceSize.width: Math.ceil(width)
                sourceSize.height: Math.ceil(height)
                asynchronous: true
            }
            Image {
                anchors.fill: parent
                source: item.video ? item.thumbnail : item.full
                fillMode: Image.PreserveAspectFit
                sourceSize.width: Math.ceil(width)
                sourceSize.height: Math.ceil(height)
                asynchronous: true
            }
        }
    }
}
)";

// Times are milliseconds on the clock of servePictures(). A leftAt of -1 marks the item that is
// entering or staying; once it is set, the item runs backwards from leftFrom.
struct LiveItem {
    std::unique_ptr<QQuickItem> item;
    int index = 0;
    bool video = false;
    qint64 madeAt = 0;
    qint64 leftAt = -1;   // when the next item started to enter
    double leftFrom = 1;  // its progress then
};

// The entering progress of an item at a time (items at index 0 show at once).
double enteringProgress(const LiveItem& live, qint64 now) {
    if (live.index == 0)
        return 1;
    // An item made at 4000 stands at 500 / 2000 = 0.25 at 4500, and at 1 from 6000 on.
    return std::clamp(double(now - live.madeAt) / kEnterMs, 0.0, 1.0);
}

double progressAt(const LiveItem& live, qint64 now) {
    if (live.leftAt < 0)
        return enteringProgress(live, now);
    // Leaving takes kEnterMs whatever the progress was at the start. With leftFrom 1 and leftAt
    // 8000, the item is at 0.75 at 8500 and reaches 0 at 10000, when step() drops it.
    return std::max(0.0, live.leftFrom * (1.0 - double(now - live.leftAt) / kEnterMs));
}

// Derives the whole look of an item from the time alone, so a late or missed frame shifts nothing
// that follows. The item at index 0 keeps the default pose even while it leaves, and simply lies
// under the next one until it is dropped.
void place(LiveItem& live, qint64 now) {
    QQuickItem* item = live.item.get();
    const bool animated = live.index > 0;
    const double progress = progressAt(live, now);
    MemoriesTransition::Pose pose;
    if (animated) {
        const MemoriesPlayerEffect effect = MemoriesTransition::effectFor(live.index);
        // The mosaics keep the item as it stands: their tiles are the application's own.
        pose = MemoriesTransition::poseAt(effect, MemoriesTransition::curved(progress, live.leftAt < 0));
    }
    item->setProperty("poseOpacity", pose.opacity);
    item->setProperty("poseScale", pose.scale);
    item->setProperty("poseRotation", pose.turns * 360.0);
    item->setProperty("poseDx", pose.dx);
    item->setProperty("poseDy", pose.dy);
    // The entering item lies above the one it replaces.
    item->setZ(live.leftAt < 0 ? 1 : 0);
    if (!live.video) {
        static const QEasingCurve zoomCurve(QEasingCurve::InOutQuad);
        // The zoom runs from the item's creation, so it is complete when the next item is due and
        // holds its last value while the item leaves. After 1 s the curve gives 0.125: an even
        // item stands at 1.0075, an odd one at 1.0525.
        const double t = zoomCurve.valueForProgress(std::clamp(double(now - live.madeAt) / kZoomMs, 0.0, 1.0));
        const bool grows = live.index % 2 == 0;
        item->setProperty("zoom", grows ? 1.0 + 0.06 * t : 1.06 - 0.06 * t);
    }
}

// True while an animated item stands between 0 and 1, as the benchmark counts the player's frames.
bool moving(const QList<LiveItem*>& items, qint64 now) {
    // Both ends are excluded: an item just made is at 0 and one just told to leave is still at its
    // full progress, so the frame that creates an item does not count as moving by itself.
    return std::any_of(items.cbegin(), items.cend(), [now](const LiveItem* live) {
        const double p = progressAt(*live, now);
        return live->index > 0 && p > 0 && p < 1;
    });
}

// Returns 2 for unusable arguments or lists, 1 when the item does not compile or no interval was
// collected, and 0 after a measurement.
int servePictures(const QStringList& a) {
    // list-file width height
    if (a.size() < 3)
        return 2;
    QList<MemoriesPicture> pictures;
    QFile list(a.at(0));
    if (!list.open(QIODevice::ReadOnly))
        return 2;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Also drops the empty piece that split() leaves after the final newline.
        if (fields.size() < 3)
            continue;
        pictures.append({QString::fromUtf8(fields.at(1)), QString::fromUtf8(fields.at(2)), fields.at(0) == "video"});
    }
    // The first item does not animate, so a single picture has no transition to measure.
    if (pictures.size() < 2)
        return 2;
    const QSize size(a.at(1).toInt(), a.at(2).toInt());

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kItemQml, QUrl(QStringLiteral("qrc:/bench/MemoriesPictureItem.qml")));
    if (component.isError()) {
        std::fprintf(stderr, "pictures window: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(size);
    window.setColor(Qt::black);
    window.show();
    waitFor([&] { return window.isExposed(); }, 10000);
    // This predicate never holds, which makes the wait a plain pause before the clock starts.
    waitFor([] { return false; }, 300);

    std::vector<std::unique_ptr<LiveItem>> live;
    const auto make = [&](int index, qint64 now) {
        const MemoriesPicture& picture = pictures.at(index);
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("thumbnail"), QUrl::fromLocalFile(picture.thumbnail)},
             {QStringLiteral("full"), picture.full.isEmpty() ? QUrl() : QUrl::fromLocalFile(picture.full)},
             {QStringLiteral("video"), picture.video}});
        auto* item = qobject_cast<QQuickItem*>(object);
        if (!item) {
            delete object;
            return;
        }
        // This sets only the visual parent; the LiveItem's unique_ptr is what deletes the item.
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(size));
        for (auto& before : live)
            if (before->leftAt < 0) {
                // Must come before leftAt is set, because progressAt() switches to the leaving
                // formula as soon as leftAt is no longer negative.
                before->leftFrom = progressAt(*before, now);
                before->leftAt = now;
            }
        auto entry = std::make_unique<LiveItem>();
        entry->item.reset(item);
        entry->index = index;
        entry->video = picture.video;
        entry->madeAt = now;
        live.push_back(std::move(entry));
    };

    QList<double> entering;
    QElapsedTimer clock;
    qint64 last = -1;
    bool lastMoving = false;
    int next = 0;
    // The last item's entrance closes the run: three pictures end at 2 × 4000 + 2000 = 10000 ms.
    const qint64 end = qint64(pictures.size() - 1) * kItemMs + kEnterMs;
    bool done = false;
    const auto step = [&](qint64 nowMs) {
        // A loop rather than a test, so that a stall longer than an item's stay still makes every
        // item that has fallen due.
        while (next < pictures.size() && nowMs >= next * kItemMs)
            make(next++, nowMs);
        std::erase_if(live, [nowMs](const std::unique_ptr<LiveItem>& item) {
            return item->leftAt >= 0 && nowMs - item->leftAt >= kEnterMs;
        });
        QList<LiveItem*> items;
        for (auto& item : live) {
            place(*item, nowMs);
            items.append(item.get());
        }
        lastMoving = moving(items, nowMs);
    };
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        const qint64 now = clock.nsecsElapsed();
        // A frame belongs to the transition that was on screen when it was made.
        if (last >= 0 && lastMoving)
            entering.append((now - last) / 1e6);
        last = now;
        const qint64 nowMs = now / 1000000;
        if (nowMs >= end) {
            done = true;
            return;
        }
        step(nowMs);
        // Asked for even when no property changed, since without a further swap this handler, and
        // with it the slideshow, would stop.
        window.update();
    });
    clock.start();
    step(0);
    window.update();
    waitFor([&] { return done; }, kPicturesTimeoutMs);
    live.clear();

    QByteArray line = "PICTURES_FRAMES";
    for (double f : entering)
        line += ' ' + QByteArray::number(f, 'f', 3);
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
    return entering.isEmpty() ? 1 : 0;
}
} // namespace

std::optional<int> serveMemoriesPicturesIfAsked(int argc, char** argv) {
    if (argc < 2 || QByteArray(argv[1]) != kServePictures)
        return std::nullopt;
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    // The basic loop renders on the GUI thread, so the frameSwapped handler can change items
    // directly. It has to be chosen before the first window exists.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return servePictures(args);
}

// On failure the returned reference holds no frames.
MemoriesPicturesReference measureMemoriesPictures(QSize windowSize, const QList<MemoriesPicture>& pictures) {
    MemoriesPicturesReference reference;
    QTemporaryFile list;
    if (!list.open())
        return reference;
    for (const MemoriesPicture& picture : pictures)
        list.write((picture.video ? "video\t" : "photo\t") + picture.thumbnail.toUtf8() + '\t' + picture.full.toUtf8() +
                   '\n');
    // The child opens the list by name, so the buffered bytes must reach the file first. The list
    // object has to outlive the child, as its destructor removes the file.
    list.flush();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kServePictures), list.fileName(), QString::number(windowSize.width()),
                 QString::number(windowSize.height())});
    // The benchmark's own window keeps still meanwhile: only the child's frames are asked for.
    if (!child.waitForStarted() || !child.waitForFinished(kPicturesTimeoutMs) || child.exitCode() != 0) {
        std::fprintf(stderr, "the pictures window did not report\n");
        child.kill();
        child.waitForFinished(5000);
        return reference;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("PICTURES_FRAMES"))
            for (const QByteArray& value : line.mid(15).simplified().split(' '))
                if (!value.isEmpty())
                    reference.enteringFrames.append(value.toDouble());
    reference.entering = FrameStats::of(reference.enteringFrames);
    return reference;
}

MemoriesPicturesReference pooledPictures(const QList<MemoriesPicturesReference>& runs) {
    MemoriesPicturesReference pooled;
    // The statistics are taken anew over all intervals rather than averaged, so each frame weighs
    // the same: runs of 300 and 100 frames give figures over 400.
    for (const MemoriesPicturesReference& run : runs)
        pooled.enteringFrames += run.enteringFrames;
    pooled.entering = FrameStats::of(pooled.enteringFrames);
    return pooled;
}
