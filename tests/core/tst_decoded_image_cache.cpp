// The decoded-picture cache behind the gallery tiles: pictures read at the size they are shown
// (cropped or fitted), kept within a byte bound with the least recently used out, one decode per
// picture however many views ask, decodes nobody waits for any more dropped before they run; and
// the picture view over it, which draws a cached picture at once and never a previous source's.
#include "core/widgets/decoded_image_cache.h"
#include "core/widgets/decoded_picture.h"
#include "core/widgets/picture_overlay.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A picture of that size, a different colour for each seed.
QString writePicture(const QTemporaryDir& dir, const QString& name, QSize size, int seed = 0) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 47) % 360, 200, 200));
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::black);
    const QString path = dir.filePath(name);
    return image.save(path, "JPG", 90) ? path : QString();
}

QImage decodedNow(DecodedImageCache& cache, const DecodeRequest& request) {
    QImage result;
    bool done = false;
    auto interest = std::make_shared<int>(0);
    cache.decode(request, &cache, interest, [&](const QImage& image) {
        result = image;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qWarning("decode did not finish");
    return result;
}

// Fills the picture's top-left quarter with the colour it holds.
class QuarterOverlay : public PictureOverlay {
public:
    QColor colour = Qt::red;
    QString key() const override { return QStringLiteral("quarter:") + colour.name(); }
    Painter painter() const override {
        const QColor c = colour;
        return [c](QImage& picture, QSizeF) {
            QPainter(&picture).fillRect(QRect(0, 0, picture.width() / 2, picture.height() / 2), c);
        };
    }
    void setColour(const QColor& c) {
        colour = c;
        emit changed();
    }
};

// 100 × 100 pictures in RGB32: 40,000 bytes each.
constexpr qint64 kTileBytes = 100 * 100 * 4;
// A DecodedPicture of 100 × 100 made from QML with the given cache (and overlay) before it completes.
struct PictureView {
    QQmlEngine engine;
    QQmlComponent component{&engine};
    std::unique_ptr<QObject> object;
    DecodedPicture* view = nullptr;

    PictureView(std::shared_ptr<DecodedImageCache> cache, PictureOverlay* overlay = nullptr) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        component.setData("import QtQuick\nimport Quillane\nDecodedPicture { width: 100; height: 100 }", QUrl());
        object.reset(component.beginCreate(engine.rootContext()));
        view = qobject_cast<DecodedPicture*>(object.get());
        if (!view)
            return;
        view->setCache(std::move(cache));
        if (overlay)
            view->setOverlay(overlay);
        component.completeCreate();
    }
};
} // namespace

class TestDecodedImageCache : public QObject {
    Q_OBJECT
private slots:
    void decodesAtTheShownSize_data() {
        QTest::addColumn<QSize>("file");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<bool>("crop");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("landscape cropped to a square") << QSize(400, 300) << QSize(100, 100) << true << QSize(100, 100);
        QTest::newRow("portrait cropped to a square") << QSize(300, 400) << QSize(90, 90) << true << QSize(90, 90);
        QTest::newRow("landscape fitted in a square") << QSize(400, 300) << QSize(100, 100) << false << QSize(100, 75);
        QTest::newRow("smaller than asked, cropped") << QSize(60, 40) << QSize(100, 100) << true << QSize(100, 100);
        QTest::newRow("its own size") << QSize(64, 48) << QSize() << true << QSize(64, 48);
    }
    void decodesAtTheShownSize() {
        QFETCH(QSize, file);
        QFETCH(QSize, wanted);
        QFETCH(bool, crop);
        QFETCH(QSize, decoded);
        QTemporaryDir dir;
        const QString path = writePicture(dir, QStringLiteral("a.jpg"), file);
        const QImage image = DecodedImageCache::decodeFile(DecodeRequest{path, wanted, crop});
        QCOMPARE(image.size(), decoded);
        // Opaque pictures come in the format the renderer draws as it is.
        QCOMPARE(image.format(), QImage::Format_RGB32);
    }

    void cropKeepsTheCentre() {
        QTemporaryDir dir;
        // Left half black, right half coloured: the centre column of a square crop is the boundary.
        const QString path = writePicture(dir, QStringLiteral("a.jpg"), QSize(400, 200), 3);
        const QImage image = DecodedImageCache::decodeFile(DecodeRequest{path, QSize(50, 50), true});
        QCOMPARE(image.size(), QSize(50, 50));
        QVERIFY(qGray(image.pixel(5, 25)) < 40);
        QVERIFY(qGray(image.pixel(45, 25)) > 80);
    }

    void keepsWithinItsByteBound() {
        QTemporaryDir dir;
        DecodedImageCache cache(3 * kTileBytes, 1);
        QList<DecodeRequest> requests;
        for (int i = 0; i < 5; ++i)
            requests.append(DecodeRequest{writePicture(dir, QStringLiteral("p%1.jpg").arg(i), QSize(200, 200), i),
                                          QSize(100, 100), true});
        for (int i = 0; i < 3; ++i)
            QVERIFY(!decodedNow(cache, requests.at(i)).isNull());
        QCOMPARE(cache.bytesUsed(), 3 * kTileBytes);
        // The first is used again: the second is now the least recently used.
        QVERIFY(cache.lookup(requests.at(0)));
        QVERIFY(!decodedNow(cache, requests.at(3)).isNull());
        QCOMPARE(cache.entryCount(), 3);
        QVERIFY(cache.bytesUsed() <= cache.byteBound());
        QVERIFY(cache.lookup(requests.at(0)));
        QVERIFY(!cache.lookup(requests.at(1)));
        QVERIFY(cache.lookup(requests.at(2)));
        QVERIFY(cache.lookup(requests.at(3)));
        // A lower bound lets the oldest go at once.
        cache.setByteBound(kTileBytes);
        QCOMPARE(cache.entryCount(), 1);
        QVERIFY(cache.lookup(requests.at(3)));
        // Another size of the same file is another picture.
        DecodeRequest smaller = requests.at(3);
        smaller.size = QSize(50, 50);
        QVERIFY(!cache.lookup(smaller));
    }

    void aPictureLargerThanTheBoundIsShownButNotKept() {
        QTemporaryDir dir;
        DecodedImageCache cache(kTileBytes / 2, 1);
        const DecodeRequest request{writePicture(dir, QStringLiteral("a.jpg"), QSize(200, 200)), QSize(100, 100), true};
        QCOMPARE(decodedNow(cache, request).size(), QSize(100, 100));
        QCOMPARE(cache.entryCount(), 0);
        QCOMPARE(cache.bytesUsed(), 0);
    }

    void onePictureIsDecodedOnceForEveryView() {
        QTemporaryDir dir;
        DecodedImageCache cache(10 * kTileBytes, 2);
        const DecodeRequest request{writePicture(dir, QStringLiteral("a.jpg"), QSize(200, 200)), QSize(100, 100), true};
        auto interest = std::make_shared<int>(0);
        int answers = 0;
        for (int i = 0; i < 3; ++i)
            cache.decode(request, &cache, interest, [&](const QImage& image) { answers += image.isNull() ? 0 : 1; });
        QTRY_COMPARE(answers, 3);
        QCOMPARE(cache.decodesStarted(), 1);
        QVERIFY(cache.lookup(request));
    }

    void aDecodeNobodyWaitsForIsNotRun() {
        QTemporaryDir dir;
        DecodedImageCache cache(10 * kTileBytes, 1);
        const DecodeRequest first{writePicture(dir, QStringLiteral("a.jpg"), QSize(800, 800), 1), QSize(100, 100), true};
        const DecodeRequest second{writePicture(dir, QStringLiteral("b.jpg"), QSize(200, 200), 2), QSize(100, 100), true};
        const DecodeRequest third{writePicture(dir, QStringLiteral("c.jpg"), QSize(200, 200), 3), QSize(100, 100), true};
        auto kept = std::make_shared<int>(0);
        auto dropped = std::make_shared<int>(0);
        bool firstDone = false;
        bool secondDone = false;
        bool thirdDone = false;
        cache.decode(first, &cache, kept, [&](const QImage&) { firstDone = true; });
        // Queued behind the first; its view moves on to another picture before its turn.
        cache.decode(second, &cache, dropped, [&](const QImage&) { secondDone = true; });
        cache.decode(third, &cache, kept, [&](const QImage&) { thirdDone = true; });
        dropped.reset();
        QTRY_VERIFY(firstDone && thirdDone);
        QVERIFY(!secondDone);
        QCOMPARE(cache.decodesStarted(), 2);
        QVERIFY(!cache.lookup(second));
    }

    void aFileThatCannotBeDecodedIsRemembered() {
        QTemporaryDir dir;
        QFile broken(dir.filePath(QStringLiteral("broken.jpg")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\xFF\xD8\xFF not really a picture");
        broken.close();
        DecodedImageCache cache(10 * kTileBytes, 1);
        const DecodeRequest request{broken.fileName(), QSize(100, 100), true};
        QVERIFY(decodedNow(cache, request).isNull());
        const std::optional<QImage> cached = cache.lookup(request);
        QVERIFY(cached);
        QVERIFY(cached->isNull());
    }

    void anOverlayIsPaintedIntoThePictureAndNamesIt() {
        QTemporaryDir dir;
        DecodedImageCache cache(10 * kTileBytes, 1);
        const QString path = writePicture(dir, QStringLiteral("a.jpg"), QSize(200, 200), 5);
        QuarterOverlay overlay;
        DecodeRequest plain{path, QSize(100, 100), true};
        DecodeRequest painted = plain;
        painted.overlayKey = overlay.key();
        painted.overlay = overlay.painter();
        QVERIFY(plain.key() != painted.key());
        const QImage image = decodedNow(cache, painted);
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
        QVERIFY(image.pixelColor(90, 90) != QColor(Qt::red));
        QVERIFY(!cache.lookup(plain));
        QVERIFY(cache.lookup(painted));
    }

    void anotherOverlayKeepsThePictureOnScreenUntilItsOwnIsReady() {
        QTemporaryDir dir;
        auto cache = std::make_shared<DecodedImageCache>(10 * kTileBytes, 1);
        const QUrl file = QUrl::fromLocalFile(writePicture(dir, QStringLiteral("a.jpg"), QSize(300, 200), 1));
        QuarterOverlay overlay;
        PictureView made(cache, &overlay);
        DecodedPicture* view = made.view;
        QVERIFY2(view, qPrintable(made.component.errorString()));
        view->setSource(file);
        QTRY_COMPARE(view->status(), DecodedPicture::Status::Ready);
        const int decodes = cache->decodesStarted();
        // The overlay changes (a favourite toggled): the picture stays while the new one decodes.
        overlay.setColour(Qt::blue);
        QCOMPARE(view->status(), DecodedPicture::Status::Ready);
        QCOMPARE(view->pictureSize(), QSize(100, 100));
        QTRY_COMPARE(cache->decodesStarted(), decodes + 1);
        QTRY_VERIFY(cache->decodesRunning() == 0);
        QCOMPARE(view->status(), DecodedPicture::Status::Ready);
        // Back to the first look: it is still in the cache.
        overlay.setColour(Qt::red);
        QCOMPARE(cache->decodesStarted(), decodes + 1);
        QCOMPARE(view->status(), DecodedPicture::Status::Ready);
    }

    void theViewDrawsACachedPictureAtOnceAndNeverThePreviousOne() {
        QTemporaryDir dir;
        auto cache = std::make_shared<DecodedImageCache>(10 * kTileBytes, 1);
        const QUrl first = QUrl::fromLocalFile(writePicture(dir, QStringLiteral("a.jpg"), QSize(300, 200), 1));
        const QUrl second = QUrl::fromLocalFile(writePicture(dir, QStringLiteral("b.jpg"), QSize(300, 200), 2));
        PictureView made(cache);
        DecodedPicture* view = made.view;
        QVERIFY2(view, qPrintable(made.component.errorString()));
        QCOMPARE(view->status(), DecodedPicture::Status::Null);

        view->setSource(first);
        QCOMPARE(view->status(), DecodedPicture::Status::Loading);
        QTRY_COMPARE(view->status(), DecodedPicture::Status::Ready);
        QCOMPARE(view->pictureSize(), QSize(100, 100));

        // Another file: nothing is drawn until it is decoded.
        view->setSource(second);
        QCOMPARE(view->status(), DecodedPicture::Status::Loading);
        QVERIFY(view->pictureSize().isEmpty());
        QTRY_COMPARE(view->status(), DecodedPicture::Status::Ready);

        // Back to the first: it is in the cache and is drawn in the same frame.
        view->setSource(first);
        QCOMPARE(view->status(), DecodedPicture::Status::Ready);
        QCOMPARE(cache->decodesStarted(), 2);

        // No source lets the picture go.
        view->setSource(QUrl());
        QCOMPARE(view->status(), DecodedPicture::Status::Null);
        QVERIFY(view->pictureSize().isEmpty());

        // A missing file is an error.
        view->setSource(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.jpg"))));
        QTRY_COMPARE(view->status(), DecodedPicture::Status::Error);
    }
};

QTEST_MAIN(TestDecodedImageCache)
#include "tst_decoded_image_cache.moc"
