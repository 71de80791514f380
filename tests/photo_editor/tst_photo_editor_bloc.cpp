// The editor's state holder: the history of documents through every kind of step, the sessions of
// crop and tune, the polygon, layers and the finished image.
#include "async_test.h"
#include "photo_editor_fixtures.h"

#include "presentation/photo_editor/photo_edit_renderer.h"
#include "presentation/photo_editor/photo_editor_bloc.h"
#include "presentation/photo_editor/photo_image_codec.h"

#include <QSignalSpy>
#include <QtTest>

using namespace PhotoFixtures;

class TstPhotoEditorBloc : public QObject {
    Q_OBJECT

    static std::unique_ptr<PhotoEditorBloc> make(QImage image = markedImage(60, 40)) {
        return std::make_unique<PhotoEditorBloc>(image, QByteArray(), false);
    }

    // One kind of step each, as a user makes them.
    static void step(PhotoEditorBloc& b, const QString& kind) {
        if (kind == "stroke") {
            b.setPaintMode(int(PaintMode::Line));
            b.beginStroke(QPointF(5, 5));
            b.extendStroke(QPointF(30, 20));
            b.endStroke();
        } else if (kind == "text") {
            b.commitText(0, QStringLiteral("Hi"), Qt::white, 1, 1);
        } else if (kind == "emoji") {
            b.addEmoji(QString::fromUtf8("😀"));
        } else if (kind == "crop") {
            b.openTool("crop");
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
        std::vector<PhotoEditDocument> seen{b->committed()};
        for (const QString& s : steps) {
            step(*b, s);
            seen.push_back(b->committed());
            QVERIFY2(!(seen.back() == seen[seen.size() - 2]), qPrintable(s + " made no step"));
        }
        // A crop or tune session of several changes is one step.
        for (size_t i = seen.size() - 1; i > 0; --i) {
            QVERIFY(b->canUndo());
            b->undo();
            QVERIFY(b->committed() == seen[i - 1]);
        }
        QVERIFY(!b->canUndo());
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
        b->undo();
        QCOMPARE(b->tuneValue(int(TuneControl::Hue)), 0.0);
        b->redo();
        b->toolBack();
        QVERIFY(b->committed() == PhotoEditDocument{});
        QVERIFY(!b->canUndo());

        b->openTool("crop");
        b->setRatio(int(CropRatio::Square));
        b->flip();
        b->toolBack(); // Cancel and Back both leave the document as it was
        QVERIFY(b->committed() == PhotoEditDocument{});
        b->openTool("crop");
        b->setRatio(int(CropRatio::Square));
        b->toolDone();
        QCOMPARE(b->committed().geometry.outputSize(QSize(60, 40)), QSize(40, 40));
        QCOMPARE(b->outputSize(), QSize(40, 40));
    }

    void cropTurnsWithThePhoto() {
        auto b = make(markedImage(60, 40));
        b->openTool("crop");
        b->setCropRect(QRectF(0, 0, 30, 20)); // the top left quarter, where red is
        b->rotate();
        b->toolDone();
        const QImage out = PhotoEditRenderer::render(markedImage(60, 40), b->committed());
        QCOMPARE(out.size(), QSize(20, 30));
        QVERIFY(near(out.pixel(17, 2), QColor(255, 0, 0)));
        // A layer added now stands upright on the turned photo.
        b->addEmoji(QString::fromUtf8("😀"));
        QCOMPARE(b->committed().layers.back().rotation, -90.0);
    }

    void polygonClosesOnItsFirstPointOrADoubleClick() {
        auto b = make(markedImage(200, 200));
        b->setPaintMode(int(PaintMode::Polygon));
        b->addPolygonPoint(QPointF(20, 20));
        b->addPolygonPoint(QPointF(180, 20));
        b->addPolygonPoint(QPointF(100, 180));
        QCOMPARE(b->polygonPoints(), 3);
        QVERIFY(!b->canUndo());
        b->addPolygonPoint(QPointF(22, 21)); // the first point again
        QCOMPARE(b->polygonPoints(), 0);
        QCOMPARE(b->committed().strokes.size(), size_t(1));
        QCOMPARE(b->committed().strokes[0].points.size(), 3);
        b->addPolygonPoint(QPointF(10, 10));
        b->addPolygonPoint(QPointF(50, 10));
        b->addPolygonPoint(QPointF(50, 50));
        b->closePolygon();
        QCOMPARE(b->committed().strokes.size(), size_t(2));
    }

    void layersPickMoveScaleRemove() {
        auto b = make(markedImage(400, 300));
        b->commitText(0, QStringLiteral("Hello"), Qt::white, 1, 1);
        const int id = b->selectedLayer();
        QVERIFY(id > 0);
        QCOMPARE(b->committed().layer(id)->position, QPointF(200, 150));
        QCOMPARE(b->pickLayer(QPointF(5, 5)), 0);
        QCOMPARE(b->pickLayer(QPointF(200, 150)), id);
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

    void doneFinishesWithAJpegThenCloses() {
        auto b = make(markedImage(120, 80));
        step(*b, "crop");
        QSignalSpy finished(b.get(), &PhotoEditorBloc::imageFinished);
        QSignalSpy closed(b.get(), &PhotoEditorBloc::closed);
        b->finish();
        QVERIFY(b->busy());
        QVERIFY(closed.wait(10000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!b->busy());
        const QImage out = PhotoImageCodec::decode(b->finishedBytes());
        QCOMPARE(out.size(), QSize(80, 80));
    }

    void closingWithoutDoneKeepsNothing() {
        auto b = make();
        step(*b, "stroke");
        QSignalSpy closed(b.get(), &PhotoEditorBloc::closed);
        b->close();
        QCOMPARE(closed.count(), 1);
        QVERIFY(b->finishedBytes().isEmpty());
    }

    void previewIsScreenSized() {
        auto b = make(markedImage(4000, 3000));
        QSignalSpy preview(b.get(), &PhotoEditorBloc::previewChanged);
        QVERIFY(preview.wait(10000));
        QCOMPARE(b->preview().size(), QSize(1600, 1200));
    }
};

QTEST_MAIN(TstPhotoEditorBloc)
#include "tst_photo_editor_bloc.moc"
