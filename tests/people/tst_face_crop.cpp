// The face crop: the square around a face (side, cap at the shorter edge, centring, clamping), how
// it covers a view (scale and offset), the people grids' measures, and what the crop image draws of
// a real file while its size is read: empty, the whole picture, or the square cut out at the size
// shown; a file replaced while its size is still being read shows the second.
#include "presentation/people/face_bbox_image_state.h"
#include "presentation/people/face_crop.h"
#include "presentation/people/people_layout.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {
// Checks the crop in two stages: first the geometry as plain functions fed from tables, then the
// image state that applies it to files written into a temporary directory. The state learns a
// file's size some time after the file is set, so those tests look at the mode at once, let the
// event loop run until the size or a failure arrives, and look again. The squares worked out in
// the first tables come back in the later ones, scaled to the view, so a change to the crop rule
// shows in both.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Writes a one-coloured picture, as the tests look at its size and not its content. The format
// follows the suffix of the name, and a second call with the same name overwrites the file.
QString picture(const QTemporaryDir& dir, const QString& name, int width, int height) {
    const QString path = dir.filePath(name);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path);
    return path;
}
} // namespace

// Lets the optional types serve as data columns. The macro has to stand at global scope, hence
// after the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<FaceCropSquare>)
Q_DECLARE_METATYPE(std::optional<FaceCropDrawing>)

class TestFaceCrop : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void square_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<FaceBboxEntity>("box");
        QTest::addColumn<double>("padding");
        QTest::addColumn<std::optional<FaceCropSquare>>("expected");
        // The face is 500 × 400 px; its longer side times 2 is 1000, cut to the shorter edge, 800.
        // Centred on (500, 400) this gives left 100 and top 0.
        QTest::newRow("the side capped at the shorter edge")
            << 1000.0 << 800.0 << FaceBboxEntity{0.25, 0.25, 0.5, 0.5} << 2.0
            << std::optional<FaceCropSquare>(FaceCropSquare{100, 0, 800});
        // The face is 48 × 45 px, so the side is 48 × 1.8 = 86.4. Its centre (564, 45) would put
        // the left edge at 520.8, past the limit of 600 − 86.4 = 513.6; the top, 45 − 43.2 = 1.8,
        // fits.
        QTest::newRow("pulled back at the right edge")
            << 600.0 << 450.0 << FaceBboxEntity{0.9, 0.05, 0.08, 0.1} << 1.8
            << std::optional<FaceCropSquare>(FaceCropSquare{513.6, 1.8, 86.4});
        // Side 80 around the centre (20, 15) would start at (−20, −25); both are raised to 0 and
        // the side keeps its length.
        QTest::newRow("pushed in at the top left")
            << 400.0 << 300.0 << FaceBboxEntity{0.0, 0.0, 0.1, 0.1} << 2.0
            << std::optional<FaceCropSquare>(FaceCropSquare{0, 0, 80});
        // Sides are compared in pixels: 40 wide and 80 tall give 80, centred on (180, 200).
        QTest::newRow("the taller side of the box decides")
            << 400.0 << 400.0 << FaceBboxEntity{0.4, 0.4, 0.1, 0.2} << 1.0
            << std::optional<FaceCropSquare>(FaceCropSquare{140, 160, 80});
        // No square is the answer here, not one of side 0; callers take it as a sign to show the
        // whole picture.
        QTest::newRow("a zero box: the whole image")
            << 600.0 << 450.0 << FaceBboxEntity{0.3, 0.3, 0, 0} << 2.0 << std::optional<FaceCropSquare>();
        QTest::newRow("an image without size: the whole image")
            << 0.0 << 450.0 << FaceBboxEntity{0.3, 0.3, 0.2, 0.2} << 2.0 << std::optional<FaceCropSquare>();
    }
    void square() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(FaceBboxEntity, box);
        QFETCH(double, padding);
        QFETCH(std::optional<FaceCropSquare>, expected);
        const auto got = faceCropSquare(width, height, box, padding);
        // Once both sides agree on having a value, testing got alone is enough before expected is
        // read too.
        QCOMPARE(got.has_value(), expected.has_value());
        if (!got)
            return;
        // Values such as 513.6 have no exact binary form, so the parts are compared within a small
        // tolerance.
        QVERIFY2(qAbs(got->left - expected->left) < 1e-9, qPrintable(QString::number(got->left)));
        QVERIFY2(qAbs(got->top - expected->top) < 1e-9, qPrintable(QString::number(got->top)));
        QVERIFY2(qAbs(got->side - expected->side) < 1e-9, qPrintable(QString::number(got->side)));
    }

    void drawing_data() {
        QTest::addColumn<double>("viewWidth");
        QTest::addColumn<double>("viewHeight");
        QTest::addColumn<std::optional<FaceCropDrawing>>("expected");
        // Always the square (100, 0) with side 800.
        QTest::newRow("a square view")
            << 80.0 << 80.0 << std::optional<FaceCropDrawing>(FaceCropDrawing{0.1, -10, 0});
        // The longer view side sets the scale, 100 ÷ 800 = 0.125. The square is then 100 px high
        // in a view of 60, so it moves up by 20; the −12.5 brings its left edge, 100 × 0.125, to
        // the view's edge.
        QTest::newRow("a wide view: the square covers it, centred")
            << 100.0 << 60.0 << std::optional<FaceCropDrawing>(FaceCropDrawing{0.125, -12.5, -20});
        QTest::newRow("an unbounded width") << kInf << 60.0 << std::optional<FaceCropDrawing>();
        QTest::newRow("an unbounded height") << 60.0 << kInf << std::optional<FaceCropDrawing>();
    }
    void drawing() {
        QFETCH(double, viewWidth);
        QFETCH(double, viewHeight);
        QFETCH(std::optional<FaceCropDrawing>, expected);
        QCOMPARE(faceCropDrawing(FaceCropSquare{100, 0, 800}, viewWidth, viewHeight), expected);
    }

    void gridMeasures_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("inset");
        // The content stops growing at 1112 px: 1400 − 2 × 144, and likewise 1200 − 2 × 44. At
        // 1160 the smallest inset, 24, leaves exactly that, and narrower windows keep 24.
        QTest::newRow("1400 px") << 1400.0 << 144.0;
        QTest::newRow("1000 px") << 1000.0 << 24.0;
        QTest::newRow("just the content") << 1160.0 << 24.0;
        QTest::newRow("1200 px") << 1200.0 << 44.0;
    }
    void gridMeasures() {
        QFETCH(double, width);
        QFETCH(double, inset);
        QCOMPARE(PeopleLayout::desktopInset(width), inset);
        // No tile wider than 168 px, as few columns as that allows.
        const double content = width - 2 * inset;
        // For 1112 px this must be 7: tiles of about 147 px fit the limit, while 6 columns would
        // make them about 173. The 12 is the gap, counted once per column.
        const int columns = PeopleLayout::columns(content, 168, 12);
        QVERIFY(content / columns - 12 <= 168);
        QVERIFY(content / (columns - 1) - 12 > 168);
    }

    // What the crop image draws of a file while and after its header is read.
    void imageState_data() {
        QTest::addColumn<QString>("file"); // "a": 600 × 450, "bad": not a picture
        QTest::addColumn<QVariant>("box");
        QTest::addColumn<double>("viewWidth");
        QTest::addColumn<int>("before"); // the mode until the size is known
        QTest::addColumn<int>("after");
        QTest::addColumn<QRectF>("clip");
        QTest::addColumn<QSize>("decode");
        using S = FaceBboxImageState;
        const QVariant faceBox = QVariant::fromValue(FaceBboxEntity{0.9, 0.05, 0.08, 0.1});
        // The 86.4 px square in a 43.2 px view gives a scale of 0.5, so the file is decoded 300
        // wide and the clip is (513.6, 1.8, 86.4) halved.
        QTest::newRow("a box: empty, then the square at half size")
            << "a" << faceBox << 43.2 << int(S::Empty) << int(S::Crop) << QRectF(256.8, 0.9, 43.2, 43.2)
            << QSize(300, 0);
        // The scale would be 2, but the decode never exceeds the file: no decode size is set and
        // the clip stays in the file's own pixels.
        QTest::newRow("a box shown larger than the file: cut at full size")
            << "a" << faceBox << 172.8 << int(S::Empty) << int(S::Crop) << QRectF(513.6, 1.8, 86.4, 86.4)
            << QSize();
        // Without a box the size is not needed to decide, so nothing is held back; a zero box, in
        // the next row, still waits for it.
        QTest::newRow("no box: the whole picture at once")
            << "a" << QVariant() << 60.0 << int(S::Whole) << int(S::Whole) << QRectF() << QSize(60, 60);
        QTest::newRow("a zero box: the whole picture")
            << "a" << QVariant::fromValue(FaceBboxEntity{}) << 60.0 << int(S::Empty) << int(S::Whole)
            << QRectF() << QSize(60, 60);
        QTest::newRow("a file that cannot be read: the whole picture")
            << "bad" << faceBox << 60.0 << int(S::Empty) << int(S::Whole) << QRectF() << QSize(60, 60);
        QTest::newRow("an unbounded view: the whole picture")
            << "a" << faceBox << kInf << int(S::Whole) << int(S::Whole) << QRectF() << QSize();
        // Knowing the file's size changes nothing while the view has none, so the mode stays
        // empty.
        QTest::newRow("a view without size draws nothing")
            << "a" << faceBox << 0.0 << int(S::Empty) << int(S::Empty) << QRectF() << QSize();
    }
    void imageState() {
        QFETCH(QString, file);
        QFETCH(QVariant, box);
        QFETCH(double, viewWidth);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QRectF, clip);
        QFETCH(QSize, decode);
        QString path = picture(m_dir, QStringLiteral("a.png"), 600, 450);
        if (file == u"bad") {
            path = m_dir.filePath(QStringLiteral("bad.jpg"));
            // The file object closes at the end of this block, which puts the bytes on disk before
            // the state opens the path.
            QFile bad(path);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("not a picture at all");
        }
        FaceBboxImageState state;
        state.setPadding(1.8);
        state.setBox(box);
        state.setViewWidth(viewWidth);
        state.setViewHeight(viewWidth == kInf ? 60.0 : viewWidth);
        state.setFile(QUrl::fromLocalFile(path));
        // Has to come straight after setFile: the next line runs the event loop, and the size may
        // then arrive and change the mode.
        QCOMPARE(int(state.mode()), before);
        // Waits for either outcome, since an unreadable file never gets a valid size.
        QTRY_VERIFY(state.imageSize().isValid() || state.failed());
        QCOMPARE(state.failed(), file == u"bad");
        QCOMPARE(int(state.mode()), after);
        QCOMPARE(state.decodeSize(), decode);
        QCOMPARE(state.clipRect().isNull(), clip.isNull());
        if (!clip.isNull()) {
            QVERIFY2(qAbs(state.clipRect().x() - clip.x()) < 1e-6 &&
                         qAbs(state.clipRect().y() - clip.y()) < 1e-6 &&
                         qAbs(state.clipRect().width() - clip.width()) < 1e-6,
                     qPrintable(QStringLiteral("%1,%2 %3")
                                    .arg(state.clipRect().x())
                                    .arg(state.clipRect().y())
                                    .arg(state.clipRect().width())));
        }
    }

    // A new file while the first one's size is still being read: the first answer never shows, and
    // a new box for the same file is drawn at once without reading again.
    void replacedFileShowsTheSecond() {
        const QString first = picture(m_dir, QStringLiteral("first.png"), 600, 450);
        const QString second = picture(m_dir, QStringLiteral("second.png"), 1000, 800);
        FaceBboxImageState state;
        state.setBox(QVariant::fromValue(FaceBboxEntity{0.25, 0.25, 0.5, 0.5}));
        state.setViewWidth(80);
        state.setViewHeight(80);
        QList<QSize> seen;
        // Connected before the first file is set, so that even a brief appearance of its size is
        // recorded.
        connect(&state, &FaceBboxImageState::layoutChanged, this, [&] { seen.append(state.imageSize()); });
        state.setFile(QUrl::fromLocalFile(first));
        state.setFile(QUrl::fromLocalFile(second));
        QTRY_COMPARE(state.imageSize(), QSize(1000, 800));
        // Gives a late answer for the first file time to arrive; without the wait the check below
        // could pass too early.
        QTest::qWait(200);
        QVERIFY2(!seen.contains(QSize(600, 450)), "the first file's size showed");
        QCOMPARE(state.mode(), FaceBboxImageState::Crop);
        QCOMPARE(state.clipRect(), QRectF(10, 0, 80, 80)); // (100, 0, 800) decoded at 80 ÷ 800

        seen.clear();
        state.setBox(QVariant::fromValue(FaceBboxEntity{0.0, 0.0, 0.1, 0.1}));
        // No event loop runs between setBox and these checks, so the new crop must come from the
        // size already known, with a single layout change.
        QCOMPARE(state.mode(), FaceBboxImageState::Crop);
        QCOMPARE(state.imageSize(), QSize(1000, 800));
        QCOMPARE(seen.size(), 1);
    }
};

// The application object made here supplies the event loop that the waiting checks run.
QTEST_MAIN(TestFaceCrop)
#include "tst_face_crop.moc"
