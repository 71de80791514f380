// The stand-in's drawn pictures behind the viewer's photo and file addresses.
#include "standin_bench.h"

#include "standin_media_store.h"

#include <QImage>
#include <QtTest>

class TstViewerMediaRoutes : public QObject {
    Q_OBJECT
private slots:
    void photoAndFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("as"); // "", "other", "bad"
        QTest::addColumn<int>("status");
        QTest::addColumn<QSize>("size");
        // 640 × 2 by 400 × 2 gives 1280 by 800 pixels.
        QTest::newRow("sized by w × dpr and h × dpr") << "/gallery/photo/%1?w=640&h=400&dpr=2.0" << "" << 200 << QSize(1280, 800);
        // The request works out at 6000 by 4000, more than the picture has, so the answer stops at
        // 4000 by 3000.
        QTest::newRow("never beyond the original") << "/gallery/photo/%1?w=3000&h=2000&dpr=2.0" << "" << 200 << QSize(4000, 3000);
        // A default QSize is invalid, which tells the test body to check the status and skip the
        // picture.
        QTest::newRow("missing dpr") << "/gallery/photo/%1?w=640&h=400" << "" << 400 << QSize();
        QTest::newRow("non-numeric w") << "/gallery/photo/%1?w=wide&h=400&dpr=1.0" << "" << 400 << QSize();
        // This path has its id written in and no %1, so the body uses it unchanged.
        QTest::newRow("unknown id") << "/gallery/photo/987654?w=1&h=1&dpr=1.0" << "" << 404 << QSize();
        QTest::newRow("others' media read as missing") << "/gallery/photo/%1?w=1&h=1&dpr=1.0" << "other" << 404 << QSize();
        QTest::newRow("no token") << "/gallery/photo/%1?w=1&h=1&dpr=1.0" << "bad" << 401 << QSize();
        QTest::newRow("the original") << "/gallery/file/%1" << "" << 200 << QSize(4000, 3000);
        QTest::newRow("raw is the same original") << "/gallery/file/%1?raw=1" << "" << 200 << QSize(4000, 3000);
    }
    void photoAndFile() {
        QFETCH(QString, path);
        QFETCH(QString, as);
        QFETCH(int, status);
        QFETCH(QSize, size);
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        StandinMediaRecord photo;
        photo.shotAtSecs = QDateTime(QDate(2024, 3, 5), QTime(14, 7), Qt::UTC).toSecsSinceEpoch();
        // The photo belongs to the bench's own account, which is what makes the request from a
        // second account a foreign one.
        const qint64 id = media.addMedia(media.personalSpace(b.accountId), photo);
        QString token;
        if (as == QLatin1String("other"))
            token = b.signUp(QStringLiteral("bo")).second;
        else if (as == QLatin1String("bad"))
            token = QStringLiteral("not-a-token");
        // arg() expects a placeholder and warns when there is none, so it is applied just to the
        // paths that contain %1.
        const StandinFetched answer = b.get(path.contains(QLatin1String("%1")) ? path.arg(id) : path, {}, token);
        QCOMPARE(answer.status, status);
        if (size.isValid()) {
            // Decoding the body proves that it is a readable picture, and its real dimensions are
            // compared instead of any header.
            QCOMPARE(QImage::fromData(answer.body).size(), size);
            // EXIF keeps text as plain bytes, so the camera name can be searched for in the
            // undecoded file.
            if (path.startsWith(QLatin1String("/gallery/file/")))
                QVERIFY(answer.body.contains("H-20 Mark II")); // the camera in its EXIF
        }
    }

    void recordsHandOutTheDrawnPhoto() {
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        // Three files fit within the page of 10 asked for below, so one request is enough.
        media.generate(media.personalSpace(b.accountId), 3, QDate(2024, 6, 1), 1, 5);
        const QJsonObject list{{QStringLiteral("page"), 1}, {QStringLiteral("per_page"), 10}, {QStringLiteral("type"), 1}};
        const QJsonObject page = b.post(QStringLiteral("/gallery/list"), list).object();
        // The whole answer is searched as text, so the check does not depend on which field holds
        // the address. Qt writes slashes in JSON unescaped, which lets the path match as it
        // stands.
        QVERIFY(QJsonDocument(page).toJson().contains("/gallery/photo/"));
    }
};

// Runs without a display: QImage decodes pictures with just a core application.
QTEST_GUILESS_MAIN(TstViewerMediaRoutes)
#include "tst_viewer_media_routes.moc"
