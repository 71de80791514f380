// The gallery menu sheet under a display: its entries in their order with their icons and titles, a
// tap that closes the sheet before the entry runs, and a dismissal that runs nothing. With
// QUILLANE_SHOTS_DIR set it keeps pictures in the light and the dark theme.
#include "app_entry.h"
#include "core/design/theme_settings.h"
#include "core/services/appearance_config_service.h"
#include "fakes.h"
#include "gallery_ui_driving.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Each test gets a fresh engine and host window from init(). The host's log property is what shows
// which entry ran and when, so the tests compare it as a whole.
class TestGalleryMenuSheetUi : public QObject {
    Q_OBJECT
    std::shared_ptr<AppearanceConfigServiceImpl> m_appearance;
    // The engine owns the host window, so m_window is borrowed and must not be used once cleanup()
    // has reset the engine.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;

    // Calls the host's own open function and waits until the sheet reports itself opened, so that
    // a click meets it standing still. It returns null both when no sheet was made and when it
    // didn't open in time.
    QObject* open() {
        QVariant sheet;
        QMetaObject::invokeMethod(m_window, "open", Q_RETURN_ARG(QVariant, sheet));
        auto* object = sheet.value<QObject*>();
        if (object && !QTest::qWaitFor([object] { return object->property("opened").toBool(); }))
            return nullptr;
        return object;
    }
    QStringList log() const { return m_window->property("log").toStringList(); }
    // The label and icon names repeat in every row, so they are looked up under their row. Without
    // a parent item the search covers the popups too, which is where the sheet is.
    QQuickItem* named(const QString& name, QQuickItem* under = nullptr) {
        return under ? GalleryUi::findVisible(under, name) : GalleryUi::findVisibleWithPopups(m_window, name);
    }
    void shot(const QString& name) { shoot(m_window, name + QStringLiteral(".png"), 300); }

private slots:
    // The appearance service is handed over before the engine exists, so the theme settings made
    // with it take this one. Its store is in memory, so a theme set by one test doesn't reach the
    // next.
    void init() {
        m_appearance = std::make_shared<AppearanceConfigServiceImpl>(std::make_shared<MemoryPreferencesStore>());
        ThemeSettings::setServiceForNextInstance(m_appearance);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        Quillane::configureEngine(*m_engine);
        m_engine->load(QUrl::fromLocalFile(QStringLiteral(GALLERY_TEST_DIR "/GalleryMenuSheetHost.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // Keys (Escape) go to the active window only.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    void cleanup() { m_engine.reset(); }

    void showsTheEntriesInOrder_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void showsTheEntriesInOrder() {
        QFETCH(QString, theme);
        // The theme changes before the sheet opens, so the sheet is built and pictured in it from
        // the start.
        QVERIFY(m_appearance->setThemeId(theme).ok());
        QObject* sheet = open();
        QVERIFY(sheet);
        const QStringList labels{QStringLiteral("Archived"), QStringLiteral("Trash"), QStringLiteral("Settings")};
        const QStringList icons{QStringLiteral("assets/vectors/icons/restore.svg"),
                                QStringLiteral("assets/vectors/icons/trash.svg"),
                                QStringLiteral("assets/vectors/icons/settings.svg")};
        // Below any y inside the window, so the first row passes and each later one must lie lower
        // than the row before.
        qreal previousY = -1;
        for (int i = 0; i < labels.size(); ++i) {
            QQuickItem* row = named(QStringLiteral("galleryMenuRow%1").arg(i));
            QVERIFY2(row, qPrintable(labels.at(i)));
            QCOMPARE(named(QStringLiteral("galleryMenuLabel"), row)->property("text").toString(), labels.at(i));
            QCOMPARE(named(QStringLiteral("galleryMenuIcon"), row)->property("source").toString(), icons.at(i));
            const qreal y = row->mapToScene(QPointF(0, 0)).y();
            QVERIFY(y > previousY);
            previousY = y;
        }
        // Row names count from 0, so the absence of row 3 proves there are exactly three entries.
        QVERIFY(!named(QStringLiteral("galleryMenuRow3")));
        // As tall as its handle and rows, standing on the bottom edge.
        const qreal height = sheet->property("height").toReal();
        // 28 + 3 * 58 + 8 = 210: a new entry changes this height as well as the lists above.
        QCOMPARE(height, qreal(28 + 3 * 58 + 8));
        QCOMPARE(sheet->property("y").toReal() + height, qreal(m_window->height()));
        shot(QStringLiteral("gallery_menu_sheet_") + theme);
    }

    void aTapClosesTheSheetThenRunsTheEntry_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("ran");
        QTest::newRow("first") << 0 << "archived after closing";
        QTest::newRow("last") << 2 << "settings after closing";
    }
    void aTapClosesTheSheetThenRunsTheEntry() {
        QFETCH(int, row);
        QFETCH(QString, ran);
        QVERIFY(open());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, GalleryUi::centreOf(named(QStringLiteral("galleryMenuRow%1").arg(row))));
        // The exact list checks the order too: the entry comes first and "done" after it.
        QTRY_COMPARE(log(), (QStringList{ran, QStringLiteral("done")}));
        QTRY_VERIFY(m_window->findChildren<QObject*>(QStringLiteral("galleryMenuSheet")).isEmpty()); // destroyed
        // A second run would come after the log already matched, so the test waits a little before
        // it counts again.
        QTest::qWait(100);
        QCOMPARE(log().size(), 2); // the entry ran once
    }

    void aDismissalRunsNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("tap on the dimmed page") << "barrier";
        QTest::newRow("escape") << "escape";
        QTest::newRow("dragged down") << "drag";
    }
    void aDismissalRunsNothing() {
        QFETCH(QString, how);
        QVERIFY(open());
        if (how == QLatin1String("barrier")) {
            // The point must lie above the sheet. That is 210 high on the bottom edge, so y = 60
            // hits the dimmed page in a window taller than 270.
            QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(m_window->width() / 2, 60));
        } else if (how == QLatin1String("escape")) {
            // The key arrives only because init() waited for the window to be active.
            QTest::keyClick(m_window, Qt::Key_Escape);
        } else {
            // The strip is dragged in 12 steps of 10 pixels, 10 ms apart, so the sheet sees a
            // movement that takes time instead of one jump. The release is at the last point, 120
            // pixels down, more than half of the sheet's 210.
            const QPoint at = GalleryUi::centreOf(named(QStringLiteral("sheetDragStrip")));
            QTest::mousePress(m_window, Qt::LeftButton, {}, at);
            for (int i = 1; i <= 12; ++i)
                QTest::mouseMove(m_window, at + QPoint(0, 10 * i), 10);
            QTest::mouseRelease(m_window, Qt::LeftButton, {}, at + QPoint(0, 120), 10);
        }
        // The log must hold "done" alone; an entry that ran would stand in front of it.
        QTRY_COMPARE(log(), QStringList{QStringLiteral("done")});
    }
};

QTEST_MAIN(TestGalleryMenuSheetUi)
#include "tst_gallery_menu_sheet_ui.moc"
