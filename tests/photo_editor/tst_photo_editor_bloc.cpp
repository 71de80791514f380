// The editor's state holder: the history of documents through every kind of step, the sessions of
// crop and tune, crop ratios across quarter turns, the polygon, layers with their text options and
// the finished image; and the canvas's pan, which keeps the picture in view.
#include "async_test.h"
#include "photo_editor_fixtures.h"

#include "presentation/photo_editor/photo_edit_canvas.h"
#include "presentation/photo_editor/photo_edit_renderer.h"
#include "presentation/photo_editor/photo_editor_bloc.h"
#include "presentation/photo_editor/photo_image_codec.h"

#include <QSignalSpy>
#include <QtTest>

using namespace PhotoFixtures;

// Drives the editor's state holder through the calls its screens make and checks the committed
// document, the history and the finished image. A tool is a session: openTool starts it, setters
// change a working document, and toolDone commits the result as one step while toolBack drops it.
// Strokes and layers commit without such a session. Tests build their own bloc with make(), and
// step() supplies typical user actions for the history tests. Finishing and the preview deliver
// their results through signals, so those tests wait on the event loop.
Q_DECLARE_METATYPE(CropRatio)

class TstPhotoEditorBloc : public QObject {
    Q_OBJECT

    static std::unique_ptr<PhotoEditorBloc> make(QImage image = markedImage(60, 40)) {
        return std::make_unique<PhotoEditorBloc>(image, QByteArray(), false);
    }

    // One kind of step each, as a user makes them.
    static void step(PhotoEditorBloc& b, const QString& kind) {
        // A branch has to end in exactly one committed step, because undoRedoThroughout pairs one
        // undo with one call. An unknown kind falls through and is reported there as having made
        // no step.
        if (kind == "stroke") {
            b.setPaintMode(int(PaintMode::Line));
            b.beginStroke(QPointF(5, 5));
            b.extendStroke(QPointF(30, 20));
            b.endStroke();
        } else if (kind == "text") {
            // Id 0 asks for a new layer; the last two arguments are the text's size and alignment.
            b.commitText(0, QStringLiteral("Hi"), Qt::white, 1, 1);
        } else if (kind == "emoji") {
            b.addEmoji(QString::fromUtf8("😀"));
        } else if (kind == "crop") {
            b.openTool("crop");
            // Two changes in one session, as with tune below, to show that the history gains one
            // step and not two.
            b.setRatio(int(CropRatio::Square));
            b.rotate();
            b.toolDone();
        } else if (kind == "tune") {
            b.openTool("tune");
            b.setTune(int(TuneControl::Brightness), 0.3);
            b.setTune(int(TuneControl::Contrast), 0.2);
            b.toolDone();
        } else if (kind == "filter") {
            b.openTool("filter");
            b.setFilter(1);
            b.toolDone();
        } else if (kind == "blur") {
            b.openTool("blur");
            b.setBlur(0.5);
            b.toolDone();
        }
    }

private slots:
    void undoRedoThroughout_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("paint and layers") << QStringList{"stroke", "text", "emoji"};
        QTest::newRow("every tool") << QStringList{"crop",   "tune", "filter", "blur",
                                                   "stroke", "text", "emoji"};
        QTest::newRow("one session") << QStringList{"tune"};
    }
    void undoRedoThroughout() {
        QFETCH(QStringList, steps);
        auto b = make();
        // seen[i] is the committed document after i steps, with the untouched one at index 0.
        std::vector<PhotoEditDocument> seen{b->committed()};
        for (const QString& s : steps) {
            step(*b, s);
            seen.push_back(b->committed());
            // Catches an action that changed nothing; comparing equal documents during the undos
            // would prove little.
            QVERIFY2(!(seen.back() == seen[seen.size() - 2]), qPrintable(s + " made no step"));
        }
        // A crop or tune session of several changes is one step.
        for (size_t i = seen.size() - 1; i > 0; --i) {
            QVERIFY(b->canUndo());
            b->undo();
            QVERIFY(b->committed() == seen[i - 1]);
        }
        QVERIFY(!b->canUndo());
        // Undoing everything must lead back to a document equal to a default one, not just to one
        // that looks the same.
        QVERIFY(b->committed() == PhotoEditDocument{});
        QVERIFY(!b->hasChanges());
        while (b->canRedo())
            b->redo();
        QVERIFY(b->committed() == seen.back());
    }

    void stepAfterUndoDropsTheTail() {
        auto b = make();
        step(*b, "stroke");
        step(*b, "text");
        b->undo();
        QVERIFY(b->canRedo());
        // The history is stroke, text with the text undone, so the new step takes the text's
        // place. What remains is one stroke and one layer, the emoji.
        step(*b, "emoji");
        QVERIFY(!b->canRedo());
        QCOMPARE(b->committed().layers.size(), size_t(1));
        QCOMPARE(b->committed().layers[0].kind, LayerKind::Emoji);
        QCOMPARE(b->committed().strokes.size(), size_t(1));
    }

    void sessionsCommitOnDoneOnly() {
        auto b = make();
        b->openTool("tune");
        b->setTune(int(TuneControl::Saturation), -1);
        b->setTune(int(TuneControl::Hue), 40);
        // The session has an undo of its own.
        QVERIFY(b->canUndo());
        // Takes back the last change inside the session, the hue, and leaves the session open.
        // Outside, the committed document has not moved yet.
        b->undo();
        QCOMPARE(b->tuneValue(int(TuneControl::Hue)), 0.0);
        b->redo();
        b->toolBack();
        QVERIFY(b->committed() == PhotoEditDocument{});
        // The session's own history goes away with it, so nothing is left to undo although two
        // values had been set.
        QVERIFY(!b->canUndo());

        b->openTool("crop");
        b->setRatio(int(CropRatio::Square));
        b->flip();
        b->toolBack(); // Cancel and Back both leave the document as it was
        QVERIFY(b->committed() == PhotoEditDocument{});
        b->openTool("crop");
        b->setRatio(int(CropRatio::Square));
        b->toolDone();
        // The largest square in 60 × 40 has sides of 40. The flip of the cancelled session must
        // not turn up here either.
        QCOMPARE(b->committed().geometry.outputSize(QSize(60, 40)), QSize(40, 40));
        QCOMPARE(b->outputSize(), QSize(40, 40));
    }

    void cropTurnsWithThePhoto() {
        auto b = make(markedImage(60, 40));
        b->openTool("crop");
        // The rectangle is set before the turn and has to turn along: in the 40 × 60 picture it
        // becomes (20, 0, 20, 30), hence the output of 20 × 30 with red at its top right.
        b->setCropRect(QRectF(0, 0, 30, 20)); // the top left quarter, where red is
        b->rotate();
        b->toolDone();
        const QImage out = PhotoEditRenderer::render(markedImage(60, 40), b->committed());
        QCOMPARE(out.size(), QSize(20, 30));
        QVERIFY(near(out.pixel(17, 2), QColor(255, 0, 0)));
        // A layer added now stands upright on the turned photo.
        b->addEmoji(QString::fromUtf8("😀"));
        // Layers turn with the photo, so one added after a clockwise turn is stored with −90
        // degrees, and the two cancel out on screen.
        QCOMPARE(b->committed().layers.back().rotation, -90.0);
    }

    // A 600 × 400 photo; the ratio chosen after some quarter turns, then turned further.
    void ratioFollowsTheTurns_data() {
        // A ratio applies to the photo as it stands when chosen: 4:3 on the turned 400 × 600 photo
        // gives 400 × 300. Later turns carry the crop along, and an odd number of them swaps its
        // sides, so the tool then marks the opposite ratio: 533 × 400 becomes 400 × 533, shown as
        // 3:4. Original and 1:1 keep their mark.
        QTest::addColumn<CropRatio>("ratio");
        QTest::addColumn<int>("turnsBefore");
        QTest::addColumn<int>("turnsAfter");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<CropRatio>("shown"); // the ratio the crop tool marks afterwards
        QTest::newRow("original") << CropRatio::Original << 0 << 0 << QSize(600, 400) << CropRatio::Original;
        QTest::newRow("original on the turned photo")
            << CropRatio::Original << 1 << 0 << QSize(400, 600) << CropRatio::Original;
        QTest::newRow("original, then turned")
            << CropRatio::Original << 0 << 1 << QSize(400, 600) << CropRatio::Original;
        QTest::newRow("original on three turns")
            << CropRatio::Original << 3 << 0 << QSize(400, 600) << CropRatio::Original;
        QTest::newRow("4:3") << CropRatio::FourThree << 0 << 0 << QSize(533, 400) << CropRatio::FourThree;
        QTest::newRow("4:3 on the turned photo")
            << CropRatio::FourThree << 1 << 0 << QSize(400, 300) << CropRatio::FourThree;
        QTest::newRow("4:3, then turned")
            << CropRatio::FourThree << 0 << 1 << QSize(400, 533) << CropRatio::ThreeFour;
        QTest::newRow("4:3, turned twice")
            << CropRatio::FourThree << 0 << 2 << QSize(533, 400) << CropRatio::FourThree;
        QTest::newRow("16:9 turned, then turned again")
            << CropRatio::SixteenNine << 1 << 1 << QSize(225, 400) << CropRatio::NineSixteen;
        QTest::newRow("9:16, then three turns")
            << CropRatio::NineSixteen << 0 << 3 << QSize(400, 225) << CropRatio::SixteenNine;
        QTest::newRow("1:1, then turned") << CropRatio::Square << 1 << 1 << QSize(400, 400) << CropRatio::Square;
    }
    void ratioFollowsTheTurns() {
        QFETCH(CropRatio, ratio);
        QFETCH(int, turnsBefore);
        QFETCH(int, turnsAfter);
        QFETCH(QSize, size);
        QFETCH(CropRatio, shown);
        auto b = make(markedImage(600, 400));
        b->openTool("crop");
        for (int i = 0; i < turnsBefore; ++i)
            b->rotate();
        b->setRatio(int(ratio));
        for (int i = 0; i < turnsAfter; ++i)
            b->rotate();
        QCOMPARE(b->ratio(), int(shown));
        const QRectF crop = b->cropRect();
        // toSize() rounds, so a crop 533.33 wide counts as 533.
        QCOMPARE(crop.size().toSize(), size);
        // Dragging a corner keeps the crop's shape: it does not snap back to the unturned one.
        for (int handle = 0; handle < 4; ++handle) {
            // Handles 0 and 3 are on the left side, where inward means to the right; 1 and 2 are
            // on the right. The drag is purely horizontal, so the height can follow only through
            // the ratio: at 600 × 400, a width of 570 needs a height of 380.
            const QPointF inward(handle == 0 || handle == 3 ? 30 : -30, 0);
            const QRectF dragged = b->dragCrop(crop, handle, inward);
            QVERIFY2(dragged.width() < crop.width(), qPrintable(QString::number(handle)));
            QVERIFY2(std::abs(dragged.width() / dragged.height() - crop.width() / crop.height()) < 0.01,
                     qPrintable(QStringLiteral("handle %1: %2 x %3").arg(handle).arg(dragged.width()).arg(dragged.height())));
        }
        b->toolDone();
        // The dragged rectangles were returned and not stored, so the committed size is still that
        // of the chosen crop.
        QCOMPARE(b->outputSize(), size);
    }

    // A 600 × 400 picture on a canvas of 300 × 300: fitted 300 × 200.
    void panKeepsThePictureInView_data() {
        // The pan may go as far as half of what overhangs. At 2x the picture is 600 × 400, so 150
        // sideways and 50 up or down. At 1.2x it is 360 × 240, which leaves 30 sideways and none
        // vertically, as 240 fits into 300.
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("asked");
        QTest::addColumn<QPointF>("pan");
        QTest::newRow("1x: no pan") << 1.0 << QPointF(80, -40) << QPointF(0, 0);
        QTest::newRow("2x: within") << 2.0 << QPointF(100, 30) << QPointF(100, 30);
        QTest::newRow("2x: past the edges") << 2.0 << QPointF(1000, -1000) << QPointF(150, -50);
        QTest::newRow("1.2x: wider than the canvas, not taller") << 1.2 << QPointF(-500, 90) << QPointF(-30, 0);
    }
    void panKeepsThePictureInView() {
        QFETCH(double, zoom);
        QFETCH(QPointF, asked);
        QFETCH(QPointF, pan);
        auto b = make(markedImage(600, 400));
        // Declared after the bloc, so it is destroyed first and does not outlive the object whose
        // plain pointer it is given.
        PhotoEditCanvas canvas;
        canvas.setSize(QSizeF(300, 300));
        canvas.setBloc(b.get());
        // Zoom comes before pan, since the limits of the pan depend on it: at 1x the same request
        // would end at (0, 0).
        canvas.setZoom(zoom);
        canvas.setPan(asked);
        QCOMPARE(canvas.pan(), pan);
        // The picture covers the canvas where it is larger than it.
        const QRectF shown = canvas.imageRect();
        if (shown.width() >= 300)
            QVERIFY(shown.left() <= 0 && shown.right() >= 300);
        // Back to 1x, the picture sits centred again.
        canvas.setZoom(1);
        // Zooming out has to pull the old pan back within the new limits by itself. The picture,
        // 200 high, then sits 50 below the top of the 300 high canvas.
        QCOMPARE(canvas.pan(), QPointF(0, 0));
        QCOMPARE(canvas.imageRect(), QRectF(0, 50, 300, 200));
    }

    void polygonClosesOnItsFirstPointOrADoubleClick() {
        auto b = make(markedImage(200, 200));
        b->setPaintMode(int(PaintMode::Polygon));
        b->addPolygonPoint(QPointF(20, 20));
        b->addPolygonPoint(QPointF(180, 20));
        b->addPolygonPoint(QPointF(100, 180));
        QCOMPARE(b->polygonPoints(), 3);
        // An open polygon is not part of the history; it becomes a step when it closes.
        QVERIFY(!b->canUndo());
        // About 2.2 pixels from the first point. A hit this close closes the shape and is not
        // added as a corner, so the stroke keeps three points.
        b->addPolygonPoint(QPointF(22, 21)); // the first point again
        QCOMPARE(b->polygonPoints(), 0);
        QCOMPARE(b->committed().strokes.size(), size_t(1));
        QCOMPARE(b->committed().strokes[0].points.size(), 3);
        b->addPolygonPoint(QPointF(10, 10));
        b->addPolygonPoint(QPointF(50, 10));
        b->addPolygonPoint(QPointF(50, 50));
        // The other way to finish: no return to the first point, the three corners are committed
        // as they are.
        b->closePolygon();
        QCOMPARE(b->committed().strokes.size(), size_t(2));
    }

    void layersPickMoveScaleRemove() {
        auto b = make(markedImage(400, 300));
        b->commitText(0, QStringLiteral("Hello"), Qt::white, 1, 1);
        // A new text is selected at once and lands in the middle of the photo, (200, 150) for 400
        // × 300. Ids start above 0, as 0 stands for no layer, also in pickLayer.
        const int id = b->selectedLayer();
        QVERIFY(id > 0);
        QCOMPARE(b->committed().layer(id)->position, QPointF(200, 150));
        QCOMPARE(b->pickLayer(QPointF(5, 5)), 0);
        QCOMPARE(b->pickLayer(QPointF(200, 150)), id);
        // The grab is at the layer's centre, so the layer ends where the pointer does. The two
        // moves between begin and end make one step in the history.
        b->beginLayerMove(QPointF(200, 150));
        b->moveLayerTo(QPointF(250, 170));
        b->moveLayerTo(QPointF(260, 180));
        b->endLayerMove();
        QCOMPARE(b->committed().layer(id)->position, QPointF(260, 180));
        b->scaleLayer(id, 2);
        b->rotateLayer(id, 15);
        QCOMPARE(b->committed().layer(id)->scale, 2.0);
        QCOMPARE(b->committed().layer(id)->rotation, 15.0);
        // Editing the text again changes that layer, not a new one.
        b->commitText(id, QStringLiteral("Hello again"), Qt::red, 1, 0);
        QCOMPARE(b->committed().layers.size(), size_t(1));
        QCOMPARE(b->committed().layer(id)->content, QStringLiteral("Hello again"));
        b->undo();
        QCOMPARE(b->committed().layer(id)->content, QStringLiteral("Hello"));
        // The edit has just been undone, so this step follows the text, the move, the scale and
        // the turn, and takes the place of the edit. Four undos from here lead back to before the
        // move.
        b->removeLayer(id);
        QVERIFY(b->committed().layers.empty());
        QCOMPARE(b->selectedLayer(), 0);
        // The move was one step: undo the removal, the edit, the turn, the scale, the move.
        b->undo();
        b->undo();
        b->undo();
        b->undo();
        QCOMPARE(b->committed().layer(id)->position, QPointF(200, 150));
    }

    void textOptionsBelongToTheirLayer() {
        auto b = make(markedImage(120, 120)); // a text of size 1 is 10 px high
        // Two layers with different options, so that values kept once for the whole editor would
        // show up: the second commit would overwrite the first.
        b->commitText(0, QStringLiteral("Big"), Qt::yellow, 2.5, 2);
        const int big = b->selectedLayer();
        b->commitText(0, QStringLiteral("small"), Qt::white, 0.5, 0);
        const int small = b->selectedLayer();
        QCOMPARE(b->layerTextSize(big), 2.5);
        QCOMPARE(b->layerAlignment(big), 2);
        QCOMPARE(b->layerTextSize(small), 0.5);
        QCOMPARE(b->layerAlignment(small), 0);
        // Id 0 is no layer, and the answer is then the default alignment, 1.
        QCOMPARE(b->layerAlignment(0), 1);
    }

    void doneFinishesWithAJpegThenCloses() {
        auto b = make(markedImage(120, 80));
        step(*b, "crop");
        // The spies must exist before finish(), or a signal sent early would be missed.
        QSignalSpy finished(b.get(), &PhotoEditorBloc::imageFinished);
        QSignalSpy closed(b.get(), &PhotoEditorBloc::closed);
        b->finish();
        // finish() returns while the work is still going on. closed must arrive later through the
        // event loop, since wait() succeeds only on a signal that comes while it is waiting.
        QVERIFY(b->busy());
        QVERIFY(closed.wait(10000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!b->busy());
        const QImage out = PhotoImageCodec::decode(b->finishedBytes());
        // The square crop of 120 × 80 has sides of 80, and the turn in the step does not change
        // that.
        QCOMPARE(out.size(), QSize(80, 80));
    }

    void closingWithoutDoneKeepsNothing() {
        auto b = make();
        step(*b, "stroke");
        QSignalSpy closed(b.get(), &PhotoEditorBloc::closed);
        b->close();
        // Without an image to produce, closed is sent during the call itself, so no waiting is
        // needed.
        QCOMPARE(closed.count(), 1);
        QVERIFY(b->finishedBytes().isEmpty());
    }

    void previewIsScreenSized() {
        auto b = make(markedImage(4000, 3000));
        QSignalSpy preview(b.get(), &PhotoEditorBloc::previewChanged);
        // The preview is made after the constructor has returned, so a spy attached afterwards
        // still sees the signal.
        QVERIFY(preview.wait(10000));
        // The longer side is brought down to 1600 and the shape kept: 4000 × 3000 times 0.4.
        QCOMPARE(b->preview().size(), QSize(1600, 1200));
    }
};

// The application object this creates supplies the event loop that the waiting tests depend on.
QTEST_MAIN(TstPhotoEditorBloc)
#include "tst_photo_editor_bloc.moc"
