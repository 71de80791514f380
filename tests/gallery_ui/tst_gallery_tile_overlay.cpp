// What a gallery tile paints into its picture: the sheen, the favourite button or badge, the video
// badges, the stack pill, the primary star and the lock, each where the tile's items stand, and a key
// that tells the looks apart (a picture painted with another look is another cached picture).
#include "core/design/design_fonts.h"
#include "presentation/global_gallery/gallery_tile_overlay.h"

#include <QGuiApplication>
#include <QImage>
#include <QtTest>

namespace {
constexpr int kSide = 160;
const QColor kGrey(128, 128, 128);
const QColor kGold(200, 160, 40);

QImage painted(GalleryTileOverlay& overlay) {
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    picture.fill(kGrey);
    overlay.painter()(picture, QSizeF(kSide, kSide));
    return picture;
}

void configure(GalleryTileOverlay& overlay) {
    overlay.setGold(kGold);
    overlay.setIconFamily(QStringLiteral("Material Icons"));
    QFont code(QStringLiteral("DM Mono"));
    code.setPixelSize(10);
    overlay.setCodeFont(code);
}

// Pixels of the square that are darker, lighter or gold against the grey.
struct Marks {
    int darker = 0;
    int lighter = 0;
    int gold = 0;
};
Marks marksIn(const QImage& image, const QRect& square) {
    Marks m;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            m.darker += c.lightness() < kGrey.lightness() - 20 ? 1 : 0;
            m.lighter += c.lightness() > kGrey.lightness() + 40 && c.saturation() < 60 ? 1 : 0;
            m.gold += c.red() > c.blue() + 60 && c.green() > c.blue() + 30 ? 1 : 0;
        }
    return m;
}
} // namespace

class TestGalleryTileOverlay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Design::registerFonts(); }

    void paintsEachBadgeWhereTheTileShowsIt() {
        GalleryTileOverlay overlay;
        configure(overlay);
        const QImage bare = painted(overlay);
        const QRect topRight(kSide - 4 - 28, 4, 28, 28);
        const QRect centre(kSide / 2 - 16, kSide / 2 - 16, 32, 32);
        const QRect bottomLeft(6, kSide - 6 - 24, 24, 24);
        QCOMPARE(marksIn(bare, topRight).darker, 0);
        QCOMPARE(marksIn(bare, centre).darker, 0);
        QCOMPARE(marksIn(bare, bottomLeft).darker, 0);

        // The favourite button: a dark disc with a white outline heart; gold once a favourite.
        overlay.setFavoriteButton(true);
        Marks button = marksIn(painted(overlay), topRight);
        QVERIFY(button.darker > 200);
        QVERIFY(button.lighter > 10);
        QCOMPARE(button.gold, 0);
        overlay.setFavorite(true);
        button = marksIn(painted(overlay), topRight);
        QVERIFY(button.gold > 10);
        // Without the button (selection mode) a favourite keeps a smaller gold badge, 6 in.
        overlay.setFavoriteButton(false);
        const QImage badge = painted(overlay);
        QVERIFY(marksIn(badge, QRect(kSide - 6 - 24, 6, 24, 24)).gold > 5);
        QCOMPARE(marksIn(badge, QRect(kSide - 4 - 28, 4, 28, 1)).darker, 0);

        // A video: the play disc in the centre and its duration at the bottom right.
        overlay.setVideo(true);
        overlay.setDuration(QStringLiteral("62:05"));
        const QImage video = painted(overlay);
        QVERIFY(marksIn(video, centre).darker > 300);
        QVERIFY(marksIn(video, QRect(kSide - 40, kSide - 18, 36, 14)).lighter > 10);

        // Bottom left: the lock, then the stack pill (wider than a disc).
        overlay.setLocked(true);
        QVERIFY(marksIn(painted(overlay), bottomLeft).darker > 200);
        overlay.setLocked(false);
        overlay.setStackCount(3);
        const QImage stack = painted(overlay);
        QVERIFY(marksIn(stack, QRect(6 + 26, kSide - 6 - 20, 8, 16)).darker > 20);
    }

    void theSheenLightensTheTopOnly() {
        GalleryTileOverlay overlay;
        configure(overlay);
        overlay.setSheen(0.15);
        const QImage image = painted(overlay);
        QVERIFY(image.pixelColor(kSide / 2, 1).lightness() > kGrey.lightness() + 10);
        QCOMPARE(image.pixelColor(kSide / 2, kSide - 2), kGrey);
    }

    void theKeyTellsTheLooksApart() {
        GalleryTileOverlay overlay;
        configure(overlay);
        QSet<QString> keys{overlay.key()};
        QSignalSpy changed(&overlay, &PictureOverlay::changed);
        overlay.setFavoriteButton(true);
        keys.insert(overlay.key());
        overlay.setFavorite(true);
        keys.insert(overlay.key());
        overlay.setVideo(true);
        keys.insert(overlay.key());
        overlay.setDuration(QStringLiteral("0:10"));
        keys.insert(overlay.key());
        overlay.setStackCount(2);
        keys.insert(overlay.key());
        overlay.setPrimary(true);
        keys.insert(overlay.key());
        overlay.setLocked(true);
        keys.insert(overlay.key());
        overlay.setSheen(0.06);
        keys.insert(overlay.key());
        QCOMPARE(keys.size(), 9);
        QCOMPARE(changed.count(), 8);
        // The same value again changes nothing.
        overlay.setLocked(true);
        QCOMPARE(changed.count(), 8);
    }

    void thePainterKeepsTheLookItWasMadeWith() {
        GalleryTileOverlay overlay;
        configure(overlay);
        overlay.setFavoriteButton(true);
        const PictureOverlay::Painter before = overlay.painter();
        overlay.setFavoriteButton(false);
        QImage picture(kSide, kSide, QImage::Format_RGB32);
        picture.fill(kGrey);
        before(picture, QSizeF(kSide, kSide));
        QVERIFY(marksIn(picture, QRect(kSide - 4 - 28, 4, 28, 28)).darker > 200);
    }
};

QTEST_MAIN(TestGalleryTileOverlay)
#include "tst_gallery_tile_overlay.moc"
