// The renderer's chain on small generated pictures: each tune control's neutral value and its
// direction, the filters, the geometry, the thirteen paint modes, the eraser and the layers.
#include "photo_editor_fixtures.h"

#include "presentation/photo_editor/photo_edit_renderer.h"
#include "presentation/photo_editor/photo_editor_bloc.h"
#include "presentation/photo_editor/photo_tune.h"

#include <QtTest>

using namespace PhotoFixtures;

// Draws edit documents onto small generated pictures and compares the resulting pixels with
// colours worked out by hand. A test fills in a PhotoEditDocument, directly or through a
// PhotoEditorBloc, hands it to PhotoEditRenderer::render together with a picture and reads the
// returned image. Qt Test calls a slot with the suffix _data first and then runs its partner once
// per row, where QFETCH reads the columns by name. Enum columns need the metatype declarations
// here, or addColumn does not compile. Pictures and documents are built inside the tests, so no
// test depends on what an earlier one left behind.
Q_DECLARE_METATYPE(TuneControl)
Q_DECLARE_METATYPE(PaintMode)
Q_DECLARE_METATYPE(CropRatio)

class TstPhotoEditRenderer : public QObject {
    Q_OBJECT

    static QImage tuned(TuneControl c, double v) {
        // The other controls keep their neutral defaults, so a colour shift in the result comes
        // from this one value. The enum value is also the index into tune, so the order of the
        // enum and the array must stay in step.
        PhotoEditDocument doc;
        doc.tune[size_t(c)] = v;
        return PhotoEditRenderer::render(stripImage(), doc);
    }

private slots:
    // The moved values go up for some controls and down for others. They have to be far enough
    // from neutral to change at least one pixel of the marked picture, or the first check of the
    // test fails.
    void tuneNeutralIsIdentity_data() {
        QTest::addColumn<TuneControl>("control");
        QTest::addColumn<double>("moved"); // where the slider goes before it comes back
        QTest::newRow("brightness") << TuneControl::Brightness << 0.6;
        QTest::newRow("contrast") << TuneControl::Contrast << -0.5;
        QTest::newRow("saturation") << TuneControl::Saturation << -1.0;
        QTest::newRow("exposure") << TuneControl::Exposure << 1.5;
        QTest::newRow("hue") << TuneControl::Hue << 90.0;
        QTest::newRow("temperature") << TuneControl::Temperature << 0.8;
        QTest::newRow("sharpness") << TuneControl::Sharpness << 1.0;
        QTest::newRow("fade") << TuneControl::Fade << 0.7;
        QTest::newRow("luminance") << TuneControl::Luminance << -0.8;
    }
    // Works through the bloc instead of a bare document, because the picture during a session
    // comes from document() and the one after it from committed().
    void tuneNeutralIsIdentity() {
        QFETCH(TuneControl, control);
        QFETCH(double, moved);
        // A slider moved and moved back to its neutral value, as the tune tool does it: no byte changes.
        PhotoEditorBloc bloc(markedImage(), QByteArray(), false);
        bloc.openTool(QStringLiteral("tune"));
        bloc.setTune(int(control), moved);
        // Without this a control that does nothing at all would pass as neutral.
        QVERIFY(changedPixels(PhotoEditRenderer::render(markedImage(), bloc.document()), markedImage()) > 0);
        // 0 is the neutral value of all nine controls, whatever range the slider has.
        bloc.setTune(int(control), 0);
        bloc.toolDone();
        // Two calls of setTune were made, yet the session ends on the values it began with, so it
        // must not count as a change.
        QVERIFY(!bloc.hasChanges());
        QCOMPARE(PhotoEditRenderer::render(markedImage(), bloc.committed()), markedImage());
        // QImage's comparison also looks at the pixel format, hence the conversion before the two
        // are compared.
        QCOMPARE(PhotoEditRenderer::render(stripImage(), bloc.committed()).convertToFormat(QImage::Format_RGB32),
                 stripImage());
    }

    // Sharpness has no row, as it depends on neighbouring pixels and not on a pixel's own colour;
    // sharpnessRaisesEdges covers it.
    void tuneMovesColours_data() {
        QTest::addColumn<TuneControl>("control");
        QTest::addColumn<double>("value");
        QTest::newRow("brightness up") << TuneControl::Brightness << 0.2;
        QTest::newRow("contrast up") << TuneControl::Contrast << 0.5;
        QTest::newRow("desaturated") << TuneControl::Saturation << -1.0;
        QTest::newRow("exposure +1") << TuneControl::Exposure << 1.0;
        QTest::newRow("hue 180") << TuneControl::Hue << 180.0;
        QTest::newRow("warmer") << TuneControl::Temperature << 1.0;
        QTest::newRow("fade") << TuneControl::Fade << 1.0;
        QTest::newRow("luminance up") << TuneControl::Luminance << 1.0;
    }
    void tuneMovesColours() {
        QFETCH(TuneControl, control);
        QFETCH(double, value);
        // The strip holds one test colour per column, and the positions matter: 0 orange, 1 dark,
        // 2 mid grey, 3 white, 4 black.
        const QImage out = tuned(control, value);
        const QRgb orange = out.pixel(0, 0); // from (200, 100, 50)
        const QRgb dark = out.pixel(1, 0);   // from (20, 40, 60)
        const QRgb grey = out.pixel(2, 0);   // from 128
        const QRgb black = out.pixel(4, 0);
        switch (control) {
        case TuneControl::Brightness:
            // 0.2 adds 20 levels to grey and to black alike, so brightness is an offset and not a
            // factor, which would leave black at 0.
            QCOMPARE(qRed(grey), 128 + 20);
            QCOMPARE(qRed(black), 20);
            break;
        case TuneControl::Contrast:
            // 128 is the pivot and stays put. The dark pixel's red would land at (20 − 128)·1.5 +
            // 128 = −34 and is clamped to 0.
            QCOMPARE(qRed(grey), 128);
            QCOMPARE(qRed(orange), 236); // (200 − 128)·1.5 + 128
            QCOMPARE(qRed(dark), 0);
            break;
        case TuneControl::Saturation:
            QCOMPARE(qRed(orange), qGreen(orange));
            QCOMPARE(qGreen(orange), qBlue(orange));
            QCOMPARE(qRed(orange), 118); // Rec. 709 luma of (200, 100, 50): 117.65
            break;
        case TuneControl::Exposure:
            // One step of exposure doubles a channel: 20 becomes 40 and 60 becomes 120, while 200
            // would become 400 and stops at 255.
            QCOMPARE(qRed(dark), 40);
            QCOMPARE(qBlue(dark), 120);
            QCOMPARE(qRed(orange), 255);
            break;
        case TuneControl::Hue:
            QCOMPARE(qRed(grey), 128); // grey has no hue
            // Half a turn takes orange to the blue side of the colour wheel. The order of the
            // channels is checked, not their exact values.
            QVERIFY(qBlue(orange) > qRed(orange));
            break;
        case TuneControl::Temperature:
            // Full warmth adds 40 to red and takes 40 from blue; green stays, so 128 grey becomes
            // (168, 128, 88).
            QCOMPARE(qRed(grey), 168);
            QCOMPARE(qBlue(grey), 88);
            QCOMPARE(qGreen(grey), 128);
            break;
        case TuneControl::Fade:
            // Black is lifted halfway to mid grey, from 0 to 64, while 128 stays where it is:
            // fading narrows the range around the middle.
            QCOMPARE(qRed(black), 64);
            QCOMPARE(qRed(grey), 128);
            break;
        case TuneControl::Luminance:
            // Grey has to rise by more than 42 levels while black stays at 0, which a plain offset
            // like that of brightness could not do.
            QVERIFY(qRed(grey) > 170);
            QCOMPARE(qRed(black), 0);
            break;
        // A row added for a control without a case here fails, instead of passing with nothing
        // checked.
        default:
            QFAIL("no expectation");
        }
    }

    // A step from 100 to 160 between columns 9 and 10. Sharpening widens the contrast at the step,
    // so the values overshoot on both sides of it, while column 0 is far enough away to keep its
    // 100.
    void sharpnessRaisesEdges() {
        QImage edge(20, 1, QImage::Format_RGB32);
        for (int x = 0; x < 20; ++x)
            edge.setPixel(x, 0, x < 10 ? qRgb(100, 100, 100) : qRgb(160, 160, 160));
        PhotoEditDocument doc;
        doc.tune[size_t(TuneControl::Sharpness)] = 1;
        const QImage out = PhotoEditRenderer::render(edge, doc);
        QVERIFY(qRed(out.pixel(9, 0)) < 100);  // the dark side darker at the edge
        QVERIFY(qRed(out.pixel(10, 0)) > 160); // the light side lighter
        QCOMPARE(qRed(out.pixel(0, 0)), 100);  // flat areas untouched
    }

    void filters_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("none") << "No filter";
        QTest::newRow("mono") << "Mono";
        QTest::newRow("sepia") << "Sepia";
        QTest::newRow("warm") << "Warm";
        QTest::newRow("cool") << "Cool";
        QTest::newRow("vivid") << "Vivid";
        QTest::newRow("noir") << "Noir";
        QTest::newRow("faded") << "Faded";
    }
    void filters() {
        QFETCH(QString, name);
        // The document stores a filter as its index in PhotoFilters::all(), so the name is looked
        // up first. An unknown name leaves −1 and stops the test before that is used as an index.
        int index = -1;
        for (size_t i = 0; i < PhotoFilters::all().size(); ++i)
            if (PhotoFilters::all()[i].name == name)
                index = int(i);
        QVERIFY(index >= 0);
        PhotoEditDocument doc;
        doc.filter = index;
        const QImage out = PhotoEditRenderer::render(stripImage(), doc);
        const QRgb orange = out.pixel(0, 0);
        const QRgb grey = out.pixel(2, 0);
        const QRgb black = out.pixel(4, 0);
        const QRgb white = out.pixel(3, 0);
        if (name == "No filter") {
            QCOMPARE(out, stripImage());
        } else if (name == "Mono") {
            QCOMPARE(qRed(orange), 118);
            QCOMPARE(qGreen(orange), 118);
            QCOMPARE(qBlue(orange), 118);
        } else if (name == "Sepia") {
            QCOMPARE(qRed(grey), 173); // 128 · (0.393 + 0.769 + 0.189) = 172.9
            // The same sum with the sepia weights for green and blue: 128 · (0.349 + 0.686 +
            // 0.168) = 154.0 and 128 · (0.272 + 0.534 + 0.131) = 119.9.
            QCOMPARE(qGreen(grey), 154);
            QCOMPARE(qBlue(grey), 120);
        } else if (name == "Warm") {
            QVERIFY(qRed(grey) > qBlue(grey));
            QCOMPARE(qRed(grey), 151); // 128 · 1.1 + 10
        } else if (name == "Cool") {
            QVERIFY(qBlue(grey) > qRed(grey));
            // The mirror image of Warm, with the gain on blue: 128 · 1.1 + 10 = 150.8, rounded to
            // 151.
            QCOMPARE(qBlue(grey), 151);
        } else if (name == "Vivid") {
            // Grey has no saturation to strengthen and stays, while orange's channels are pushed
            // apart: red above 200, blue below 50.
            QCOMPARE(qRed(grey), 128);
            QVERIFY(qRed(orange) > 200 && qBlue(orange) < 50);
        } else if (name == "Noir") {
            QCOMPARE(qRed(orange), qBlue(orange));
            QCOMPARE(qRed(black), 0);
            QCOMPARE(qRed(white), 255);
            // The 37 is the luma of (20, 40, 60): 0.2126 · 20 + 0.7152 · 40 + 0.0722 · 60 = 37.2.
            // Black and white keep their places, so the extra contrast shows between them.
            QVERIFY(qRed(out.pixel(1, 0)) < 37); // dark tones deeper than plain mono (37)
        } else if (name == "Faded") {
            // Both ends move inwards, black up by 38 and white down by 42, which leaves a range of
            // 175 levels instead of 255.
            QCOMPARE(qRed(black), 38);
            QCOMPARE(qRed(white), 213);
        }
    }

    void filtersReachEveryRow() {
        // Rows are shared out among workers; none may be left out.
        QImage photo(1600, 1067, QImage::Format_RGB32);
        // Blue is fixed at 200 while red and green follow the position, so that filtered rows can
        // be told from unfiltered ones: pixel (10, 10) starts as (10, 10, 200) and must come out
        // grey.
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x % 256, y % 256, 200));
        // Repeated, since a fault in sharing out the rows may depend on how the threads happen to
        // be scheduled.
        for (int round = 0; round < 5; ++round) {
            PhotoEditDocument doc;
            doc.filter = 1; // mono
            const QImage out = PhotoEditRenderer::render(photo, doc);
            for (int y = 0; y < out.height(); ++y) {
                // One pixel per row is enough to see whether the row was handled. The modulo keeps
                // x inside the picture, and the message names the first row that fails.
                const QRgb p = out.pixel(y % out.width(), y);
                QVERIFY2(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p), qPrintable(QString::number(y)));
            }
        }
    }

    // The crop is the largest one of its shape that fits 6000 × 4000. 4:3 is limited by the
    // height, 4000 · 4 / 3 = 5333.3; 16:9 by the width, 6000 · 9 / 16 = 3375.
    void ratios_data() {
        QTest::addColumn<CropRatio>("ratio");
        QTest::addColumn<QSize>("size");
        QTest::newRow("free") << CropRatio::Free << QSize(6000, 4000);
        QTest::newRow("original") << CropRatio::Original << QSize(6000, 4000);
        QTest::newRow("1:1") << CropRatio::Square << QSize(4000, 4000);
        QTest::newRow("4:3") << CropRatio::FourThree << QSize(5333, 4000);
        QTest::newRow("3:4") << CropRatio::ThreeFour << QSize(3000, 4000);
        QTest::newRow("16:9") << CropRatio::SixteenNine << QSize(6000, 3375);
        QTest::newRow("9:16") << CropRatio::NineSixteen << QSize(2250, 4000);
    }
    void ratios() {
        QFETCH(CropRatio, ratio);
        QFETCH(QSize, size);
        const QSize source(6000, 4000);
        EditGeometry g;
        g.ratio = ratio;
        g.crop = cropForRatio(ratio, source);
        QCOMPARE(g.outputSize(source), size);
        // The renderer agrees on a proportionally smaller copy.
        PhotoEditDocument doc;
        doc.geometry = g;
        // The geometry is in pixels of the 6000 × 4000 source, but the picture handed in is a
        // tenth of that. The third argument names the size the document refers to, so that the
        // crop can be scaled down with it.
        const QImage out = PhotoEditRenderer::render(markedImage(600, 400), doc, source);
        // Sizes are rounded to the nearest pixel, with halves going up: 3375 / 10 = 337.5 gives
        // 338 for 16:9.
        QCOMPARE(out.width(), int(std::lround(size.width() / 10.0)));
        QCOMPARE(out.height(), int(std::lround(size.height() / 10.0)));
    }

    void turnsAndFlipsComeBack() {
        const QImage source = markedImage();
        PhotoEditDocument doc;
        doc.geometry.quarterTurns = 1;
        const QImage once = PhotoEditRenderer::render(source, doc);
        QCOMPARE(once.size(), QSize(40, 60));
        // Red (top left) goes to the top right after a clockwise turn.
        QVERIFY(near(once.pixel(37, 2), QColor(255, 0, 0)));
        QImage image = source;
        // Each pass turns the previous result once more, so four passes make a full circle. The
        // exact comparison demands that a turn moves pixels without blending them.
        for (int i = 0; i < 4; ++i)
            image = PhotoEditRenderer::render(image, doc);
        QCOMPARE(image, source);
        PhotoEditDocument flip;
        flip.geometry.flipped = true;
        const QImage flippedOnce = PhotoEditRenderer::render(source, flip);
        // Blue sits at the top right of the marked picture, and a flip about the vertical axis
        // brings it to the top left.
        QVERIFY(near(flippedOnce.pixel(2, 2), QColor(0, 0, 255)));
        QCOMPARE(PhotoEditRenderer::render(flippedOnce, flip), source);
    }

    void cropAfterTurnKeepsCorner() {
        const QImage source = markedImage();
        PhotoEditDocument doc;
        doc.geometry.quarterTurns = 1; // 40 × 60, red now at the top right
        // The crop is given in coordinates of the turned picture, so x = 20 to 40 is its right
        // half. Read in the unturned picture, the same rectangle would miss the red corner.
        doc.geometry.crop = QRectF(20, 0, 20, 20);
        const QImage out = PhotoEditRenderer::render(source, doc);
        QCOMPARE(out.size(), QSize(20, 20));
        // Backwards through the chain: (17, 2) in the crop is (37, 2) in the turned picture, which
        // is (2, 2) in the source.
        QVERIFY(near(out.pixel(17, 2), QColor(255, 0, 0)));
        QVERIFY(near(out.pixel(2, 17), QColor(128, 128, 128)));
        // The mapping of positions agrees with the pixels.
        QCOMPARE(doc.geometry.transform(source.size()).map(QPointF(0, 0)), QPointF(20, 0));
    }

    // The two modes that leave the canvas alone do so for different reasons: moving and zooming is
    // no paint at all, and an eraser has nothing to remove when no paint lies under it.
    void paintModes_data() {
        QTest::addColumn<PaintMode>("mode");
        QTest::addColumn<bool>("draws");
        QTest::newRow("move and zoom") << PaintMode::MoveZoom << false;
        QTest::newRow("free style") << PaintMode::FreeStyle << true;
        QTest::newRow("arrow") << PaintMode::Arrow << true;
        QTest::newRow("line") << PaintMode::Line << true;
        QTest::newRow("rectangle") << PaintMode::Rectangle << true;
        QTest::newRow("circle") << PaintMode::Circle << true;
        QTest::newRow("dashed line") << PaintMode::DashLine << true;
        QTest::newRow("dash-dot line") << PaintMode::DashDotLine << true;
        QTest::newRow("hexagon") << PaintMode::Hexagon << true;
        QTest::newRow("polygon") << PaintMode::Polygon << true;
        QTest::newRow("pixelate") << PaintMode::Pixelate << true;
        QTest::newRow("blur") << PaintMode::Blur << true;
        QTest::newRow("eraser") << PaintMode::Eraser << false;
    }
    void paintModes() {
        QFETCH(PaintMode, mode);
        QFETCH(bool, draws);
        // A checkered canvas, so that pixelate and blur have something to change.
        QImage blank(100, 100, QImage::Format_RGB32);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                blank.setPixel(x, y, ((x / 5 + y / 5) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        PhotoEditDocument doc;
        // Mode, points, colour and width. The same three points serve the other modes; pixelate
        // and blur take them as a dragged area.
        PaintStroke s{mode, {QPointF(20, 20), QPointF(50, 40), QPointF(80, 80)}, QColor(0, 200, 0), 4};
        // A polygon uses its points as corners, so it gets a wide triangle here.
        if (mode == PaintMode::Polygon)
            s.points = {QPointF(20, 20), QPointF(80, 20), QPointF(50, 80)};
        doc.strokes.push_back(s);
        const QImage out = PhotoEditRenderer::render(blank, doc);
        const int changed = changedPixels(out, blank);
        if (!draws) {
            QCOMPARE(changed, 0);
            return;
        }
        QVERIFY2(changed > 40, qPrintable(QString::number(changed)));
        if (mode == PaintMode::Pixelate || mode == PaintMode::Blur) {
            // Only inside the dragged area (20,20)–(80,80).
            QCOMPARE(out.pixel(5, 5), blank.pixel(5, 5));
            QCOMPARE(out.pixel(95, 95), blank.pixel(95, 95));
            // Both pixels lie near the middle of the area, and a change in one of them is enough.
            QVERIFY(out.pixel(52, 52) != blank.pixel(52, 52) || out.pixel(50, 50) != blank.pixel(50, 50));
            return;
        }
        // Nothing but the stroke's colour (and its soft edges) is added.
        QCOMPARE(out.pixel(99, 0), blank.pixel(99, 0));
    }

    void polygonClosesBackToFirstPoint() {
        QImage blank(100, 100, QImage::Format_RGB32);
        blank.fill(Qt::white);
        PhotoEditDocument doc;
        // Two edges run along y = 10 and x = 90, far from the middle. Dark paint at (50, 50) can
        // therefore come only from the diagonal that closes the shape.
        doc.strokes.push_back(
            {PaintMode::Polygon, {QPointF(10, 10), QPointF(90, 10), QPointF(90, 90)}, Qt::black, 3});
        const QImage out = PhotoEditRenderer::render(blank, doc);
        // The closing edge from (90, 90) back to (10, 10) is drawn.
        QVERIFY(qRed(out.pixel(50, 50)) < 128);
    }

    void eraserClearsPaintOnly() {
        const QImage photo = markedImage(100, 100);
        PhotoEditDocument doc;
        // The line is 6 wide, so it covers about y = 47 to 53 over the full width and runs beneath
        // the text at (50, 50).
        doc.strokes.push_back({PaintMode::Line, {QPointF(0, 50), QPointF(100, 50)}, QColor(0, 255, 0), 6});
        EditLayer text;
        text.id = 1;
        text.content = QStringLiteral("X");
        text.color = QColor(255, 255, 0);
        text.size = 30;
        text.position = QPointF(50, 50);
        doc.layers.push_back(text);
        const QImage painted = PhotoEditRenderer::render(photo, doc);
        // Strokes take effect in the order of the list, so the eraser must come after the line. At
        // a width of 20 it covers the line's whole thickness; its black is not painted.
        doc.strokes.push_back({PaintMode::Eraser, {QPointF(0, 50), QPointF(100, 50)}, Qt::black, 20});
        const QImage erased = PhotoEditRenderer::render(photo, doc);
        // The line's pixels far from the text are the photo again; the text stays.
        QVERIFY(near(painted.pixel(10, 50), QColor(0, 255, 0), 10));
        // Compared exactly: the photo has to show through again, without a trace of green or of
        // the eraser's colour.
        QCOMPARE(erased.pixel(10, 50), photo.pixel(10, 50));
        QCOMPARE(erased.pixel(2, 2), photo.pixel(2, 2));
        // Counts the text's pixels in a window around its position, right in the eraser's path.
        // near() yields a bool, which adds 1 per match.
        int yellow = 0;
        for (int y = 30; y < 70; ++y)
            for (int x = 35; x < 65; ++x)
                yellow += near(erased.pixel(x, y), QColor(255, 255, 0), 30);
        QVERIFY(yellow > 20);
    }

    void layersMoveScaleRemoveAndFollowTurns() {
        const QImage photo = markedImage(200, 100);
        // Finds a layer by its colour: the smallest rectangle around the yellow pixels. It starts
        // as a null rectangle, which stays invalid if no pixel matches.
        auto yellowBox = [](const QImage& img) {
            QRect box;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (near(img.pixel(x, y), QColor(255, 255, 0), 30))
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        PhotoEditDocument doc;
        EditLayer layer;
        layer.id = 1;
        layer.content = QStringLiteral("■");
        layer.color = QColor(255, 255, 0);
        layer.size = 20;
        layer.position = QPointF(40, 30);
        doc.layers.push_back(layer);
        // The tolerances leave room for the glyph's place within its line box, which depends on
        // the font.
        const QRect at = yellowBox(PhotoEditRenderer::render(photo, doc));
        QVERIFY(at.isValid());
        QVERIFY(std::abs(at.center().x() - 40) <= 3 && std::abs(at.center().y() - 30) <= 4);

        // The same document is changed step by step from here on, so later checks build on this
        // position and on the scale set next.
        doc.layers[0].position = QPointF(150, 60);
        const QRect moved = yellowBox(PhotoEditRenderer::render(photo, doc));
        QVERIFY(std::abs(moved.center().x() - 150) <= 3 && std::abs(moved.center().y() - 60) <= 4);

        doc.layers[0].scale = 2;
        const QRect scaled = yellowBox(PhotoEditRenderer::render(photo, doc));
        QVERIFY(scaled.width() > moved.width() * 1.6);

        // A quarter turn takes the layer along: (150, 60) in 200 × 100 lands at (100 − 60, 150). The
        // glyph sits a little above the middle of its line box, which the turn makes a shift to the left.
        doc.geometry.quarterTurns = 1;
        const QRect turned = yellowBox(PhotoEditRenderer::render(photo, doc));
        QVERIFY2(std::abs(turned.center().x() - 40) <= 7 && std::abs(turned.center().y() - 150) <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(turned.center().x()).arg(turned.center().y())));

        // With the layer gone no yellow is left, which also shows that the boxes above did not
        // pick up parts of the photo.
        doc.layers.clear();
        QVERIFY(!yellowBox(PhotoEditRenderer::render(photo, doc)).isValid());
    }

    void emojiComesFromTheColourFont() {
        PhotoEditDocument doc;
        EditLayer emoji;
        emoji.id = 1;
        emoji.kind = LayerKind::Emoji;
        emoji.content = QString::fromUtf8("🍎");
        emoji.size = 60;
        emoji.position = QPointF(50, 50);
        doc.layers.push_back(emoji);
        QImage white(100, 100, QImage::Format_RGB32);
        white.fill(Qt::white);
        const QImage out = PhotoEditRenderer::render(white, doc);
        // White has a green of 255 and is not counted, so the count comes from the drawn glyph. A
        // glyph in black or grey would not count either, as its red and green are equal.
        int reddish = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                reddish += qRed(out.pixel(x, y)) > 150 && qGreen(out.pixel(x, y)) < 90;
        QVERIFY2(reddish > 100, "the apple is drawn in colour");
    }
};

// Expands to a main function that creates the application object before the tests run; Qt needs it
// for the fonts used by the text and emoji layers. The moc include belongs to it, since the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstPhotoEditRenderer)
#include "tst_photo_edit_renderer.moc"
