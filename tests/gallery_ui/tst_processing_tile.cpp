// A new upload on the server shows a placeholder tile until the server announces its thumbnail,
// then its picture — the tile's retries, the processing tracker and the realtime stream together.
#include "gallery_app_harness.h"

#include "core/di/service_locator.h"
#include "core/widgets/cache_widget_loader.h"
#include "standin_gallery.h"
#include "standin_realtime.h"

#include <QDateTime>
#include <QtTest>

namespace {
// The cached image of a media id among the items on screen (delegates have no QObject parent).
QQuickItem* findImage(QQuickItem* item, qint64 mediaId) {
    const QVariant id = item->property("mediaId");
    if (id.isValid() && qint64(id.toDouble()) == mediaId && item->property("status").isValid())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findImage(child, mediaId))
            return found;
    return nullptr;
}

int statusOf(QQuickWindow* window, qint64 mediaId) {
    QQuickItem* image = findImage(window->contentItem(), mediaId);
    return image ? image->property("status").toInt() : -1;
}
} // namespace

class TestProcessingTile : public QObject {
    Q_OBJECT
private slots:
    void newUploadShowsItsPictureOnceProcessed() {
        sl().reset();
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        auto& gallery = server.state<StandinGalleryStore>();
        gallery.generate(0, 40, QDate::currentDate().addDays(-3), 1, 7);
        GalleryAppHarness app;
        QVERIFY(app.start(server, QStringLiteral("uploader"), QStringLiteral("up@quillane.test"),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryViewWindow.qml")));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());
        GlobalGalleryBloc* bloc = app.bloc();
        QVERIFY(bloc);
        QTRY_VERIFY_WITH_TIMEOUT(bloc->hasSkeleton(), 20000);

        // The upload lands: the server holds the file, its thumbnail comes only once the tile has
        // used up its own retries (4 × 3 s) and waits for the server's word.
        StandinMediaRecord record;
        record.shotAtSecs = QDateTime::currentSecsSinceEpoch();
        const qint64 id = gallery.addMedia(0, record);
        standinScheduleProcessing(server, app.accountId, id, 24 * 3600 * 1000);
        bloc->refresh();

        const int loading = int(CacheWidgetLoader::Status::Loading);
        const int loaded = int(CacheWidgetLoader::Status::Loaded);
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(window, id), loading, 20000); // the placeholder tile
        // The tile hands its media id to the tracker, which opens the realtime stream.
        const QString topic = StandinRealtimeStore::topicOf(app.accountId);
        QTRY_COMPARE_WITH_TIMEOUT(server.state<StandinRealtimeStore>().connectedCount(topic), 1, 60000);
        QVERIFY(statusOf(window, id) != loaded);
        standinFinishProcessing(server, app.accountId, id);
        // The server announces the thumbnail; the tile loads its picture without any action.
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(window, id), loaded, 30000);
        QVERIFY(!server.requestsTo(QStringLiteral("/gallery/thumb/") + QString::number(id)).isEmpty());
    }
};

QTEST_MAIN(TestProcessingTile)
#include "tst_processing_tile.moc"
