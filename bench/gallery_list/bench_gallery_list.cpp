// bench_gallery_list: the paged gallery list over 100,000 loaded files. The flat layout is rebuilt
// and applied to the list model (a page appended to the end, as paging does), then a list view over
// the model is scrolled top to bottom one step per frame under a display. Prints the rebuild time,
// the median frame and the resident memory.
#include "process_memory.h"

#include "domain/global_gallery/gallery_timeline_ops.h"
#include "presentation/global_gallery/gallery_list_model.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kFiles = 100000;
constexpr int kFilesPerDay = 37;

GalleryTree makeTree(int files) {
    GalleryTree tree;
    const QDate newest(2026, 12, 31);
    for (int pos = 0; pos < files; ++pos) {
        const QDate date = newest.addDays(-(pos / kFilesPerDay));
        if (tree.isEmpty() || tree.last().year != date.year())
            tree.append(GalleryDataEntity{date.year(), 0, {}});
        auto& months = tree.last().months;
        if (months.isEmpty() || months.last().month != date.month())
            months.append(GalleryMonthEntity{date.month(), 0, {}});
        auto& days = months.last().days;
        if (days.isEmpty() || days.last().day != date.day())
            days.append(GalleryDayEntity{date.day(), QString::number(date.dayOfWeek()), kFilesPerDay, {}});
        auto f = std::make_shared<MediaFileEntity>();
        f->id = pos + 1;
        f->fileType = MediaFileEntity::sharedFileType(pos % 9 == 0 ? QStringLiteral("video") : QStringLiteral("image"));
        f->thumbUrl = QStringLiteral("https://h.example/media/%1/thumb").arg(pos + 1);
        days.last().files.append(f);
    }
    return tree;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const GalleryTree full = makeTree(kFiles);
    // The tree before its last page (sharing every other day's list): the apply below is what a new
    // page costs, with the whole layout rebuilt.
    QSet<qint64> lastPage;
    for (qint64 id = kFiles - 99; id <= kFiles; ++id)
        lastPage.insert(id);
    const GalleryTree before = GalleryTimelineOps::removeFilesByIds(full, lastPage);

    GalleryListModel model;
    model.setColumns(6);
    model.applyTree(before, {});
    QElapsedTimer timer;
    std::vector<double> rebuilds;
    for (int i = 0; i < 5; ++i) {
        model.applyTree(before, {});
        timer.start();
        model.applyTree(full, {});
        rebuilds.push_back(double(timer.nsecsElapsed()) / 1e6);
        model.applyTree(before, {});
    }
    model.applyTree(full, {});

    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("benchModel"), &model);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1200; height: 800; visible: true
    property alias list: list
    ListView {
        id: list
        anchors.fill: parent
        model: benchModel
        cacheBuffer: 500
        reuseItems: true
        delegate: Item {
            required property int kind
            required property var files
            width: ListView.view.width
            height: kind === 3 ? 196 : 44
            Row {
                visible: parent.kind === 3
                spacing: 2
                Repeater {
                    model: parent.parent.files
                    Rectangle { required property var modelData; width: 194; height: 194; color: modelData.selected ? "gold" : "#88a" }
                }
            }
            Text { visible: parent.kind !== 3; text: "header " + parent.kind }
        }
    }
}
)", QUrl());
    QObject* root = component.create();
    auto* window = qobject_cast<QQuickWindow*>(root);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto* list = root->property("list").value<QQuickItem*>();
    std::vector<double> frames;
    QElapsedTimer frameTimer;
    frameTimer.start();
    // frameSwapped comes from the render thread: step the list on the interface thread.
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        frames.push_back(double(frameTimer.nsecsElapsed()) / 1e6);
        frameTimer.restart();
        const qreal y = list->property("contentY").toReal() + 400;
        const qreal end = list->property("contentHeight").toReal() - list->height();
        if (y >= end) {
            app.quit();
            return;
        }
        list->setProperty("contentY", y);
        window->update();
    }, Qt::QueuedConnection);
    window->update();
    app.exec();
    if (frames.size() > 1)
        frames.erase(frames.begin()); // the first frame pays for the window
    std::printf("RESULT name=gallery_list_rebuild value=%.2f unit=ms\n", median(rebuilds));
    std::printf("RESULT name=gallery_list_frame_median value=%.2f unit=ms\n", median(frames));
    std::printf("RESULT name=gallery_list_rss value=%.1f unit=MB\n", residentMegabytes());
    return 0;
}
