// The editor under a display, driven as a user drives it: a page on the application's navigator with
// the window's title bar, every tool on the canvas, undo and redo, Done, the close warning, the save
// confirmation, the dark theme, a narrow window and German. With QUILLANE_SHOTS_DIR set it saves
// pictures.
#include "async_test.h"
#include "fake_platform_services.h"
#include "fakes.h"
#include "pages_at_rest.h"
#include "photo_editor_fixtures.h"

#include "app_entry.h"
#include "core/design/design_fonts.h"
#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "core/services/snackbar_service.h"
#include "presentation/photo_editor/photo_edit_canvas.h"
#include "presentation/photo_editor/photo_edit_flow.h"
#include "presentation/photo_editor/photo_editor_bloc.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/photo_editor/photo_editor_launcher.h"
#include "presentation/photo_editor/photo_editor_registrations.h"
#include "presentation/photo_editor/photo_image_codec.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace PhotoFixtures;

namespace {
// The whole scene every test runs in: a 1440 × 900 window whose navigator starts on a page holding
// one filling item named "host". That item is what the tests pass as the context to the launcher
// and to the save dialog, so its object name must stay in step with host().
const char* kWindow =
    "import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
    "ApplicationWindow { width: 1440; height: 900; visible: true; color: Theme.colors.background\n"
    "  AppNavigator { objectName: \"appNavigator\"; anchors.fill: parent\n"
    "    initialItem: Page { Item { objectName: \"host\"; anchors.fill: parent } } } }\n";

// Stands in for the snackbar service and keeps each message in the order it was asked for, so a
// test can compare the list of notices.
class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown << message; }
};

// A photo with something to look at: a sky, a sun, a field, the red corner.
QByteArray scenery() {
    // The size is relied on further down: a 1:1 crop of 1200 × 800 has to come out as 800 × 800,
    // and a quarter turn has to give 800 × 1200. The sky takes rows 0 to 519 and the field the
    // remaining 280.
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 520);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(190, 220, 240));
    p.fillRect(0, 0, 1200, 520, sky);
    p.fillRect(0, 520, 1200, 280, QColor(80, 150, 60));
    p.setBrush(QColor(250, 210, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(900, 200), 90, 90);
    p.fillRect(0, 0, 60, 60, QColor(255, 0, 0));
    // Painting is finished before the image goes to the writer, which needs the completed pixels.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}
} // namespace

// Holds one window, one engine and one set of services for all tests, so a test that changes the
// theme, the language or the window size puts it back. A test calls open(), which starts the
// launcher's edit() in a coroutine and waits for the editor's screen; it then clicks items found
// by object name and checks the bloc behind the screen. When the editor closes, the coroutine
// stores the answer in m_result.
class TstPhotoEditorUi : public QObject {
    Q_OBJECT
    std::shared_ptr<AppearanceConfigServiceImpl> m_appearance;
    std::shared_ptr<RecordingSnackbar> m_snackbar = std::make_shared<RecordingSnackbar>();
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_window = nullptr;
    std::shared_ptr<RecordingWindowManager> m_windowManager = std::make_shared<RecordingWindowManager>();
    std::shared_ptr<PhotoEditorLauncher> m_launcher;
    // Two levels with different meanings: the outer one is empty while the editor is still open,
    // the inner one is empty when it closed without a photo. After Done both are filled, and the
    // JPEG bytes are read with a double dereference.
    std::optional<std::optional<QByteArray>> m_result;

    // Walks the visual tree depth first and adds a parent before its children, so the first match
    // in the list is the outermost one on its branch.
    static void collect(QQuickItem* item, QList<QQuickItem*>& out) {
        out.append(item);
        for (auto* child : item->childItems())
            collect(child, out);
    }
    // Looks through the tree afresh on each call and skips items that are not visible, which
    // includes those under a hidden parent. A non-null answer therefore also says the item is
    // showing, and the tests use a null answer to see that a page or screen has gone.
    QQuickItem* find(const QString& name) {
        QList<QQuickItem*> items;
        collect(m_window->contentItem(), items);
        for (auto* item : items)
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    // A visible button of the shared dialog by its label.
    QQuickItem* button(const QString& label) {
        QList<QQuickItem*> items;
        collect(m_window->contentItem(), items);
        // The label alone is not enough, because the editor's own toolDone carries a label
        // property too. The class name is compared by its start since QML adds a generated suffix
        // to the names of its types.
        for (auto* item : items)
            if (item->isVisible() && item->property("label").toString() == label &&
                QString::fromLatin1(item->metaObject()->className())
                    .startsWith(QLatin1String("DialogButton")))
                return item;
        return nullptr;
    }
    QQuickItem* host() { return find(QStringLiteral("host")); }
    // Read from the visible screen each time, so it belongs to the editor that is open now. It is
    // null when no editor is shown, for instance after bytes that could not be decoded.
    PhotoEditorBloc* bloc() {
        QQuickItem* screen = find(QStringLiteral("photoEditorScreen"));
        return screen ? screen->property("bloc").value<PhotoEditorBloc*>() : nullptr;
    }
    PhotoEditCanvas* canvas() {
        return qobject_cast<PhotoEditCanvas*>(find(QStringLiteral("photoEditCanvas")));
    }

    // Does nothing unless the directory variable is set, so the tests must not depend on the wait
    // in here. With it set, "main_light" becomes photo_editor_main_light.png, and a picture that
    // can't be saved fails the test.
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        // Gives running animations and pending frames some time before the window is grabbed.
        QTest::qWait(150);
        QVERIFY(m_window->grabWindow().save(dir + QStringLiteral("/photo_editor_") + name +
                                            QStringLiteral(".png")));
    }
    // A negative x, as in the default, means the middle of the item: one of 100 × 40 is clicked at
    // (50, 20). A failed check in this or another helper marks the test as failed but returns from
    // the helper alone, so the calling test goes on.
    void click(QQuickItem* item, QPointF at = QPointF(-1, -1)) {
        QVERIFY(item);
        const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
        // The mouse functions take window coordinates, so the local point is mapped to the scene
        // first.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(local).toPoint());
        QTest::qWait(30);
    }
    void clickNamed(const QString& name) {
        QQuickItem* item = find(name);
        QVERIFY2(item, qPrintable(name));
        click(item);
    }
    // A drag over the canvas between two points of the output image.
    void drag(QPointF fromImage, QPointF toImage) {
        auto* c = canvas();
        // Two mappings in a row: from the output image to the canvas item, then from the item to
        // the window. The tests can so name image points whatever the scale the canvas shows them
        // at.
        const QPoint a = c->mapToScene(c->fromImage(fromImage)).toPoint();
        const QPoint b = c->mapToScene(c->fromImage(toImage)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, a);
        // Six moves, 10 ms apart, give the canvas a path rather than one jump. For a drag of 300
        // pixels they come at 50, 100 and so on, and the sixth lands exactly on b, where the
        // button is released.
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(m_window, a + (b - a) * i / 6, 10);
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, b);
        QTest::qWait(30);
    }
    // Takes a point of the output image, as drag() does, and not a point of the window.
    void clickImage(QPointF imagePoint, bool twice = false) {
        auto* c = canvas();
        const QPoint at = c->mapToScene(c->fromImage(imagePoint)).toPoint();
        if (twice)
            QTest::mouseDClick(m_window, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
        QTest::qWait(30);
    }
    // A slider set where a click at `share` of its track puts it.
    void setSlider(const QString& rowName, double share) {
        QQuickItem* row = find(rowName);
        QVERIFY2(row, qPrintable(rowName));
        QQuickItem* slider = nullptr;
        QList<QQuickItem*> items;
        // The named item is the whole row, so the slider inside it is found among its descendants.
        collect(row, items);
        for (auto* i : items)
            if (i->objectName() == QLatin1String("slider"))
                slider = i;
        QVERIFY(slider);
        // Half the height keeps the click on the track; a share of 0.7 on a slider 200 wide clicks
        // at x = 140.
        click(slider, QPointF(slider->width() * share, slider->height() / 2));
    }

    void open(const QByteArray& bytes) {
        // The last editor's page has gone.
        QVERIFY(pagesAtRest(m_window));
        QTRY_VERIFY(!find(QStringLiteral("photoEditorPage")));
        // Cleared before the new edit starts, otherwise the wait below would be satisfied by the
        // previous editor's answer.
        m_result.reset();
        // The lambda captures nothing and takes the fixture and the bytes as parameters.
        // Parameters are kept in the coroutine's frame, while captures would live in the lambda
        // object, which is gone once open() returns and the editor is still waiting.
        auto task = [](TstPhotoEditorUi* self, QByteArray b) -> QCoro::Task<void> {
            auto editing = self->m_launcher->edit(self->host(), b);
            auto answer = co_await std::move(editing);
            self->m_result.emplace(answer);
        };
        // Not awaited: the coroutine runs up to the point where it waits for the editor, and
        // control comes back here. It goes on later from the event loop and fills m_result.
        task(this, bytes);
        // Either outcome ends the wait, because bytes that can't be decoded give an answer without
        // a screen ever appearing.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("photoEditorScreen")) || m_result, 10000);
        // The page has moved in: the stack takes clicks again.
        QVERIFY(pagesAtRest(m_window));
        // With a screen there is a bloc, and a revision above zero means a first preview has been
        // made, so the tests start with a picture on the canvas.
        if (bloc())
            QTRY_VERIFY(bloc()->previewRevision() > 0);
    }
    // The editor's page has moved out, the first page is back.
    void closed() {
        // The answer can arrive while the page is still moving out, so the result, the resting
        // pages and the missing editor page are waited for in turn before the host is looked up
        // again.
        QTRY_VERIFY(m_result.has_value());
        QVERIFY(pagesAtRest(m_window));
        QTRY_VERIFY(!find(QStringLiteral("photoEditorPage")));
        QVERIFY(host());
    }
    void waitPreview() {
        const int before = bloc()->previewRevision();
        QTest::qWait(60);
        QTRY_VERIFY_WITH_TIMEOUT(bloc()->previewRevision() >= before, 5000);
        QTest::qWait(60);
    }

private slots:
    void initTestCase() {
        Design::registerFonts();
        m_appearance =
            std::make_shared<AppearanceConfigServiceImpl>(std::make_shared<MemoryPreferencesStore>());
        // The language is fixed because button() finds dialog buttons by their English labels, and
        // the theme because the first editor is expected to open light.
        QVERIFY(m_appearance->setLanguageCode(QStringLiteral("en")).ok());
        QVERIFY(m_appearance->setThemeId(QStringLiteral("light")).ok());
        // The appearance, snackbar and window services are in the locator before the navigation
        // and editor registrations, and the launcher is fetched after them.
        sl().registerSingleton<IAppearanceConfigService>(m_appearance);
        sl().registerSingleton<ISnackbarService>(m_snackbar);
        sl().registerSingleton<IWindowManager>(m_windowManager);
        registerNavigationServices(sl());
        registerPhotoEditor(sl());
        m_launcher = sl().get<PhotoEditorLauncher>();
        // Set before the engine loads any QML, since it applies to the next instance that is
        // created.
        ThemeSettings::setServiceForNextInstance(m_appearance);
        m_engine = new QQmlApplicationEngine(this);
        Quillane::configureEngine(*m_engine);
        // Data loaded from memory has no location of its own, so a URL is given for the engine to
        // use as the document's address.
        m_engine->loadData(kWindow, QUrl(QStringLiteral("qrc:/Quillane/photo_editor_test.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
        // Clicks and grabbed pictures need a window that is really on the display.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanupTestCase() {
        // The engine goes first and takes the window and its QML objects with it, so none of them
        // is left when the locator is emptied.
        delete m_engine;
        sl().reset();
    }

    // One long session in which each part builds on the one before: the crop sets the 800 × 800
    // area the later points are meant for, the filter decides the colour checked at the end, and
    // the undo steps rely on what was done last. Moving a part changes what the later ones see.
    void everyToolThenDone() {
        open(scenery());
        QVERIFY(bloc());
        QVERIFY(!bloc()->dark());
        // The tool bar in its order, without a sticker tool.
        QStringList tools;
        for (const QString& id : {"paint", "text", "crop", "tune", "filter", "blur", "emoji"})
            if (find(QStringLiteral("tool_") + id))
                tools << id;
        shoot(QStringLiteral("main_light"));
        // Hidden tools are not counted, so a missing one shows up as a number below seven.
        QCOMPARE(tools.size(), 7);

        // Crop to 1:1 and turn once.
        clickNamed(QStringLiteral("tool_crop"));
        clickNamed(QStringLiteral("ratio2"));
        clickNamed(QStringLiteral("cropRotate"));
        waitPreview();
        shoot(QStringLiteral("crop"));
        // The crop tool's own undo and redo.
        clickNamed(QStringLiteral("toolUndo"));
        // Undo takes back the last step inside the tool, the turn, and redo brings it back: the
        // count goes from 1 to 0 and to 1 again.
        QCOMPARE(bloc()->document().geometry.quarterTurns, 0);
        clickNamed(QStringLiteral("toolRedo"));
        QCOMPARE(bloc()->document().geometry.quarterTurns, 1);
        clickNamed(QStringLiteral("toolDone"));
        // The largest square in 1200 × 800 is 800 × 800, and a quarter turn leaves a square's size
        // as it is.
        QCOMPARE(bloc()->outputSize(), QSize(800, 800));

        // Brightness up.
        clickNamed(QStringLiteral("tool_tune"));
        setSlider(QStringLiteral("tune0"), 0.7);
        // A click lands on a whole pixel, so the value is checked against a loose lower bound and
        // not an exact number.
        QVERIFY(bloc()->tuneValue(0) > 0.2);
        waitPreview();
        shoot(QStringLiteral("tune"));
        clickNamed(QStringLiteral("toolDone"));

        // Mono.
        clickNamed(QStringLiteral("tool_filter"));
        clickNamed(QStringLiteral("filter1"));
        // The number in the button's name is the filter's index. This filter is kept with toolDone
        // and is the reason the exported photo is grey.
        QCOMPARE(bloc()->filter(), 1);
        waitPreview();
        shoot(QStringLiteral("filter"));
        clickNamed(QStringLiteral("toolDone"));

        // Blur, tried and left with Back: nothing changes.
        clickNamed(QStringLiteral("tool_blur"));
        setSlider(QStringLiteral("blurStrength"), 0.5);
        waitPreview();
        shoot(QStringLiteral("blur"));
        clickNamed(QStringLiteral("toolBack"));
        QCOMPARE(bloc()->blur(), 0.0);

        // Paint: every mode on the canvas, a line last.
        clickNamed(QStringLiteral("tool_paint"));
        // The strokes are counted from here on relative to this number.
        const int before = int(bloc()->committed().strokes.size());
        for (int mode = 0; mode < kPaintModeCount; ++mode) {
            // The loop value serves both as the number in the button's name and as the PaintMode
            // value the bloc reports.
            clickNamed(QStringLiteral("paintMode%1").arg(mode));
            QCOMPARE(bloc()->paintMode(), mode);
            // Each mode gets a row of its own, 50 pixels below the last: mode 0 starts at y = 60,
            // mode 3 at y = 210. A drag then runs 300 to the right and 30 down.
            const double y = 60 + mode * 50;
            // A polygon is made of single clicks, not a drag. Its corners lie to the right of x =
            // 360, where the dragged strokes end.
            if (mode == int(PaintMode::Polygon)) {
                clickImage(QPointF(420, 80));
                clickImage(QPointF(560, 90));
                clickImage(QPointF(500, 200));
                clickImage(QPointF(421, 81)); // back on the first point closes it
            } else {
                drag(QPointF(60, y), QPointF(360, y + 30));
            }
        }
        // Move-and-zoom drew nothing; the eraser is a stroke too.
        QCOMPARE(int(bloc()->committed().strokes.size()), before + kPaintModeCount - 1);
        // One more stroke with a known mode, so that the undo below has a definite last stroke to
        // take away.
        clickNamed(QStringLiteral("paintMode3"));
        drag(QPointF(100, 700), QPointF(700, 700));
        waitPreview();
        shoot(QStringLiteral("paint"));
        // Main-bar undo and redo of the last stroke.
        clickNamed(QStringLiteral("mainUndo"));
        // Undo removes just the extra line, which brings the count back to what the loop left;
        // redo adds it again.
        QCOMPARE(int(bloc()->committed().strokes.size()), before + kPaintModeCount - 1);
        clickNamed(QStringLiteral("mainRedo"));
        QCOMPARE(int(bloc()->committed().strokes.size()), before + kPaintModeCount);
        clickNamed(QStringLiteral("toolDone"));

        // Text.
        clickNamed(QStringLiteral("tool_text"));
        QQuickItem* input = find(QStringLiteral("textInput"));
        QVERIFY(input);
        // Key events go to the item with the focus, so typing must wait until the input has it, or
        // the first letters could be lost.
        QTRY_VERIFY(input->hasActiveFocus());
        for (char c : QByteArray("Summer"))
            QTest::keyClick(m_window, c);
        shoot(QStringLiteral("text_input"));
        clickNamed(QStringLiteral("toolDone"));
        // The text becomes a layer of the document once the tool is left with toolDone.
        QCOMPARE(bloc()->committed().layers.size(), size_t(1));
        QCOMPARE(bloc()->committed().layers[0].content, QStringLiteral("Summer"));
        // Dragged to the lower half.
        const QPointF textAt = bloc()->committed().layers[0].position;
        // A layer's position is not in output coordinates. The picture has been cropped and turned
        // by now, so the position is mapped before drag() can use it, and the drag starts on the
        // text itself.
        const QPointF shown = bloc()->toOutput().map(textAt);
        drag(shown, shown + QPointF(0, 200));
        QVERIFY(bloc()->committed().layers[0].position != textAt);

        // Emoji.
        clickNamed(QStringLiteral("tool_emoji"));
        shoot(QStringLiteral("emoji"));
        // Picking an emoji adds its layer at once; unlike the text, no toolDone follows.
        clickNamed(QStringLiteral("emoji0"));
        QCOMPARE(bloc()->committed().layers.size(), size_t(2));
        waitPreview();
        shoot(QStringLiteral("layers"));
        // Remove it with the layer action, then undo that.
        clickNamed(QStringLiteral("layerRemove"));
        // The undo after this shows that removing a layer is a step in the main bar's history.
        QCOMPARE(bloc()->committed().layers.size(), size_t(1));
        clickNamed(QStringLiteral("mainUndo"));
        QCOMPARE(bloc()->committed().layers.size(), size_t(2));

        // Done: the full-size render, then the page closes with the JPEG.
        clickNamed(QStringLiteral("mainDone"));
        // The render may already be over when this looks, so the loading state is photographed if
        // it is there and is not required.
        if (find(QStringLiteral("doneLoading")))
            shoot(QStringLiteral("done_loading"));
        QTRY_VERIFY_WITH_TIMEOUT(m_result.has_value(), 20000);
        // The wait above saw the outer level filled; this asks whether it holds a photo or an
        // empty answer.
        QVERIFY(m_result->has_value());
        const QImage out = PhotoImageCodec::decode(**m_result);
        QCOMPARE(out.size(), QSize(800, 800));
        // Mono: grey where nothing is drawn (the field's lower left corner after the turn).
        const QRgb sample = out.pixel(790, 10);
        // JPEG is lossy, so the channels may differ by up to 3. The sky and the field as drawn
        // have channels further apart than that, so a filter missing from the full-size render
        // would be noticed.
        QVERIFY(std::abs(qRed(sample) - qGreen(sample)) <= 3 &&
                std::abs(qGreen(sample) - qBlue(sample)) <= 3);
        QTRY_VERIFY(!find(QStringLiteral("photoEditorScreen")));
    }

    // The order matters: the photo is turned first and its original ratio chosen afterwards, so
    // that ratio has to follow the turn.
    void originalAfterAQuarterTurn() {
        open(scenery()); // 1200 × 800
        clickNamed(QStringLiteral("tool_crop"));
        clickNamed(QStringLiteral("cropRotate"));
        clickNamed(QStringLiteral("ratio1"));
        waitPreview();
        shoot(QStringLiteral("crop_turned_original"));
        // The turned photo's own shape: all of it, not a band of the unturned ratio.
        QCOMPARE(bloc()->cropRect(), QRectF(0, 0, 800, 1200));
        // A handle dragged inward keeps that shape.
        drag(QPointF(790, 1190), QPointF(590, 1190));
        const QRectF dragged = bloc()->cropRect();
        // The handle was taken 10 pixels inside the corner at (800, 1200) and moved 200 to the
        // left, which makes the crop about 600 wide. The height has to follow to about 900 to keep
        // 800 : 1200.
        QVERIFY2(dragged.width() < 700, qPrintable(QString::number(dragged.width())));
        QVERIFY(std::abs(dragged.width() / dragged.height() - 800.0 / 1200.0) < 0.01);
        // 4:3 chosen, then turned: the crop turns with the picture and keeps its new shape when dragged.
        clickNamed(QStringLiteral("ratio3"));
        clickNamed(QStringLiteral("cropRotate"));
        // Turning 4:3 gives 3:4, so the chosen ratio itself changes and the width divided by the
        // height becomes 0.75.
        QCOMPARE(bloc()->ratio(), int(CropRatio::ThreeFour));
        const QRectF turned = bloc()->cropRect();
        QVERIFY(std::abs(turned.width() / turned.height() - 0.75) < 0.01);
        // Starts 10 pixels inside the corner and goes 150 to the left without moving vertically,
        // so the ratio holds only if the crop adjusts its height.
        drag(turned.bottomRight() - QPointF(10, 10), turned.bottomRight() - QPointF(160, 10));
        QVERIFY(std::abs(bloc()->cropRect().width() / bloc()->cropRect().height() - 0.75) < 0.01);
        waitPreview();
        shoot(QStringLiteral("crop_turned_ratio"));
        // Leaving with toolBack drops the crop, so the document has no changes and mainCancel
        // closes the page without the warning.
        clickNamed(QStringLiteral("toolBack"));
        clickNamed(QStringLiteral("mainCancel"));
        closed();
    }

    void reopenedTextKeepsItsOptions() {
        open(scenery());
        // A text typed in the text tool, with the size slider at `share` and an alignment (0..2).
        const auto addText = [this](const QByteArray& text, double share, int alignment) {
            clickNamed(QStringLiteral("tool_text"));
            // Each use of the tool has to wait for the focus again before the keys are sent.
            QTRY_VERIFY(find(QStringLiteral("textInput"))->hasActiveFocus());
            for (char c : text)
                QTest::keyClick(m_window, c);
            setSlider(QStringLiteral("textSize"), share);
            clickNamed(QStringLiteral("textAlign%1").arg(alignment));
            clickNamed(QStringLiteral("toolDone"));
        };
        // The second text is given the opposite options on purpose. They are the last ones used in
        // the panel, so when "Big" is reopened, its size and alignment can't be right by chance.
        addText("Big", 0.9, 2); // large and right-aligned
        QCOMPARE(bloc()->committed().layers.size(), size_t(1));
        // A copy, so it still holds the values from before the later edits when they are compared
        // at the end.
        const EditLayer big = bloc()->committed().layers[0];
        QCOMPARE(big.alignment, Qt::AlignRight);
        addText("small", 0.1, 0); // small and left-aligned, then moved out of the way
        QCOMPARE(bloc()->committed().layers.size(), size_t(2));
        // The newest layer is the last in the list. It is moved 250 down so that it does not lie
        // over "Big" and take the clicks meant for it.
        const QPointF smallAt = bloc()->toOutput().map(bloc()->committed().layers[1].position);
        drag(smallAt, smallAt + QPointF(0, 250));
        waitPreview();

        // A click selects "Big", a second opens it: the panel shows its own size and alignment.
        const QPointF bigAt = bloc()->toOutput().map(big.position);
        clickImage(bigAt);
        // The first click selects and opens nothing yet; the second one, on the selected layer,
        // opens the tool.
        QCOMPARE(bloc()->selectedLayer(), big.id);
        clickImage(bigAt);
        QTRY_COMPARE(bloc()->activeTool(), QStringLiteral("text"));
        QCOMPARE(find(QStringLiteral("textInput"))->property("text").toString(), QStringLiteral("Big"));
        QVERIFY(find(QStringLiteral("textAlign2"))->property("selected").toBool());
        QVERIFY(!find(QStringLiteral("textAlign0"))->property("selected").toBool());
        QCOMPARE(find(QStringLiteral("textSize"))->property("value").toDouble(), bloc()->layerTextSize(big.id));
        shoot(QStringLiteral("text_reopened"));
        // Done without a change leaves the layer as it was.
        clickNamed(QStringLiteral("toolDone"));
        // Looked up by its id, which does not depend on the layer's place in the list.
        const EditLayer after = *bloc()->committed().layer(big.id);
        QCOMPARE(after.size, big.size);
        QCOMPARE(after.alignment, big.alignment);
        clickNamed(QStringLiteral("mainCancel"));
        // Two layers have been added, so cancelling brings up the warning, and its Done button
        // confirms that they are given up.
        QTRY_VERIFY(button(QStringLiteral("Done")));
        click(button(QStringLiteral("Done")));
        closed();
        QVERIFY(!m_result->has_value());
    }

    // Opens the editor twice: without changes it must close at once, with a kept filter it must
    // ask first. Both ways of leaving the warning are tried on the same editor, Cancel before
    // Done, because Done ends it.
    void cancelWithChangesWarnsFirst() {
        open(scenery());
        // Without changes: closes at once with nothing.
        clickNamed(QStringLiteral("mainCancel"));
        QTRY_VERIFY(m_result.has_value());
        QVERIFY(!m_result->has_value());

        open(scenery());
        clickNamed(QStringLiteral("tool_filter"));
        clickNamed(QStringLiteral("filter2"));
        clickNamed(QStringLiteral("toolDone"));
        clickNamed(QStringLiteral("mainCancel"));
        QTRY_VERIFY(button(QStringLiteral("Cancel")) && button(QStringLiteral("Done")));
        shoot(QStringLiteral("close_warning"));
        click(button(QStringLiteral("Cancel")));
        // The outer level is still empty, so the editor stayed open and can be cancelled once
        // more.
        QVERIFY(!m_result.has_value());
        clickNamed(QStringLiteral("mainCancel"));
        QTRY_VERIFY(button(QStringLiteral("Done")));
        click(button(QStringLiteral("Done")));
        QTRY_VERIFY(m_result.has_value());
        // Giving up the changes answers with an empty inner value, the same as closing without
        // changes.
        QVERIFY(!m_result->has_value());
    }

    void saveConfirmation_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("saved");
        QTest::newRow("save") << "Save" << true;
        QTest::newRow("cancel") << "Cancel" << false;
    }
    // Runs the save dialog alone over the host page, without an editor, once for each of its two
    // buttons.
    void saveConfirmation() {
        QFETCH(QString, choice);
        QFETCH(bool, saved);
        std::optional<bool> answer;
        PhotoEditSaveAlert alert;
        auto task = [](PhotoEditSaveAlert& a, QObject* ctx, std::optional<bool>& out) -> QCoro::Task<void> {
            out = co_await a.confirm(ctx);
        };
        // The coroutine holds references to the local alert and answer, so both have to live until
        // it is done; the wait for the answer at the end covers that.
        task(alert, host(), answer);
        QTRY_VERIFY(button(choice));
        // Both rows show the same dialog, so one picture is enough.
        if (saved)
            shoot(QStringLiteral("save_confirmation"));
        // A click beside the dialog does not close it.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(10, 10));
        // Leaves time for a close to take effect, so that the missing answer below means
        // something.
        QTest::qWait(100);
        QVERIFY(!answer.has_value());
        click(button(choice));
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, saved);
    }

    void titleBarStaysUsableWhileEditing() {
        open(scenery());
        QQuickItem* page = find(QStringLiteral("photoEditorPage"));
        QVERIFY(page);
        shoot(QStringLiteral("page_with_title_bar"));
        // The window manager is shared by all tests; its list is emptied so that it can be
        // compared as a whole.
        m_windowManager->calls.clear();
        // The window's own buttons and drag area, above the editor's main bar.
        QQuickItem* minimize = find(QStringLiteral("windowButton_minimize"));
        QVERIFY(minimize);
        // The two buttons have different parents, so both positions are mapped to the page before
        // their heights are compared.
        QVERIFY(minimize->mapToItem(page, QPointF()).y() < find(QStringLiteral("mainCancel"))->mapToItem(page, QPointF()).y());
        click(minimize);
        click(find(QStringLiteral("windowButton_maximize")));
        // This local name hides the helper drag() for the rest of the test.
        QQuickItem* drag = find(QStringLiteral("dragArea"));
        QTest::mousePress(m_window, Qt::LeftButton, {}, drag->mapToScene(QPointF(drag->width() / 2, drag->height() / 2)).toPoint());
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, drag->mapToScene(QPointF(drag->width() / 2, drag->height() / 2)).toPoint());
        // The whole list is compared, so a call too many or in another order fails as well.
        QCOMPARE(m_windowManager->calls, (QStringList{"minimize", "maximize", "drag"}));
        // The editor still answers.
        clickNamed(QStringLiteral("tool_filter"));
        QCOMPARE(bloc()->activeTool(), QStringLiteral("filter"));
        clickNamed(QStringLiteral("toolBack"));
        // The manager records the request and the window stays open, so the editor can still be
        // cancelled normally afterwards.
        click(find(QStringLiteral("windowButton_close")));
        QCOMPARE(m_windowManager->calls.last(), QStringLiteral("close"));
        clickNamed(QStringLiteral("mainCancel"));
        closed();
        QVERIFY(!m_result->has_value());
    }

    void undecodableBytesShowTheNotice() {
        // Notices from earlier tests are removed, because the list below must hold exactly one.
        m_snackbar->shown.clear();
        open(QByteArray("not a photo at all"));
        // open() came back through its other condition: the answer is there, empty, and no screen
        // was shown.
        QVERIFY(m_result.has_value());
        QVERIFY(!m_result->has_value());
        QVERIFY(!find(QStringLiteral("photoEditorScreen")));
        QCOMPARE(m_snackbar->shown, QStringList{QStringLiteral("Couldn't open the photo for editing")});
    }

    void darkThemeOpensDark() {
        // The instance comes from the engine, so it is the same one the QML of the window uses.
        auto* theme =
            m_engine->singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
        QVERIFY(theme);
        theme->choose(QStringLiteral("dark"));
        // The switch is waited for before the editor opens, since the test is about an editor that
        // starts in the dark theme.
        QTRY_VERIFY(theme->dark());
        open(scenery());
        QVERIFY(bloc()->dark());
        shoot(QStringLiteral("main_dark"));
        clickNamed(QStringLiteral("tool_paint"));
        shoot(QStringLiteral("paint_dark"));
        clickNamed(QStringLiteral("toolBack"));
        clickNamed(QStringLiteral("mainCancel"));
        QTRY_VERIFY(m_result.has_value());
        // Set back for the tests that follow in the same window.
        theme->choose(QStringLiteral("light"));
    }

    // Two sessions: one at 900 × 700, where the page has to take the full width, and one in German
    // at the usual size.
    void narrowWindowAndGerman() {
        m_window->resize(900, 700);
        QTest::qWait(100);
        open(scenery());
        auto* page = find(QStringLiteral("photoEditorScreen"));
        QVERIFY(page);
        QCOMPARE(page->width(), 900.0);
        shoot(QStringLiteral("narrow"));
        clickNamed(QStringLiteral("tool_tune"));
        shoot(QStringLiteral("narrow_tune"));
        clickNamed(QStringLiteral("toolBack"));
        clickNamed(QStringLiteral("mainCancel"));
        QTRY_VERIFY(m_result.has_value());

        m_window->resize(1440, 900);
        // The size is restored first and the language changed before the editor opens, so the
        // labels are checked in a page built in German.
        QVERIFY(m_appearance->setLanguageCode(QStringLiteral("de")).ok());
        QTest::qWait(100);
        open(scenery());
        clickNamed(QStringLiteral("tool_tune"));
        // The tune tool speaks German.
        QTRY_VERIFY(find(QStringLiteral("tune0")));
        QCOMPARE(find(QStringLiteral("tune0"))->property("label").toString(), QStringLiteral("Helligkeit"));
        QCOMPARE(find(QStringLiteral("toolDone"))->property("label").toString(), QStringLiteral("Fertig"));
        shoot(QStringLiteral("german_tune"));
        clickNamed(QStringLiteral("toolBack"));
        clickNamed(QStringLiteral("mainCancel"));
        QTRY_VERIFY(m_result.has_value());
        // English again, because the dialog buttons are looked up by English labels.
        QVERIFY(m_appearance->setLanguageCode(QStringLiteral("en")).ok());
    }
};

QTEST_MAIN(TstPhotoEditorUi)
#include "tst_photo_editor_ui.moc"
