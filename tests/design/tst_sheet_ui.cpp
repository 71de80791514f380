// The design system's modal sheet under a display: the value it closes with reaches the opener's
// callback, a dismissal gives none, snap points hold and the drag closes it, the barrier darkens in the
// dark theme; the date and time pickers inside it. With QUILLANE_SHOTS_DIR set it keeps pictures.
#include "app_entry.h"
#include "core/design/theme_settings.h"
#include "core/services/appearance_config_service.h"
#include "fakes.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Each test starts from the host window that init() loads. It opens a sheet through a function of
// that window, finds items by object name, sends mouse events in window coordinates and reads the
// outcome from the window's "results" list. That list is the channel from the QML callbacks to
// C++, so a test that expects one ending waits for a size of 1 before it reads the first entry.
class TestSheetUi : public QObject {
    Q_OBJECT
    std::shared_ptr<AppearanceConfigServiceImpl> m_appearance;
    // Owns the loaded root objects, and so the window that m_window points to.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;

    // The name in which is looked up at run time, and QML functions without typed signatures
    // return a QVariant, hence the return argument. If the call fails the variant stays empty, so
    // the caller gets null, just as when no sheet is returned.
    QObject* open(const char* which) {
        QVariant sheet;
        QMetaObject::invokeMethod(m_window, which, Q_RETURN_ARG(QVariant, sheet));
        auto* object = sheet.value<QObject*>();
        // Waiting for "opened" keeps the tests from measuring or clicking a sheet that is still
        // moving into place. A sheet that does not open within the default timeout is reported as
        // null.
        if (object && !QTest::qWaitFor([object] { return object->property("opened").toBool(); }))
            return nullptr;
        return object;
    }
    // Reads the property afresh on each call, which lets QTRY_COMPARE see an entry that arrives
    // while it polls.
    QVariantList results() { return m_window->property("results").toList(); }
    // Returns the first visible item with this name, or null. Hidden items are passed over because
    // isVisible() also takes the ancestors into account, so an item inside a closed popup does not
    // count.
    QQuickItem* named(const QString& name) {
        for (auto* item : m_window->findChildren<QQuickItem*>(name))
            if (item->isVisible())
                return item;
        // Popup contents are not QObject children of the window.
        std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* i) -> QQuickItem* {
            if (i->objectName() == name && i->isVisible())
                return i;
            for (auto* c : i->childItems())
                if (auto* f = walk(c))
                    return f;
            return nullptr;
        };
        // Starting one level above the content item, when there is one, also covers its siblings,
        // where an overlay may sit.
        return walk(m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                            : m_window->contentItem());
    }
    QPoint centreOf(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // The start point is taken once, before the press. The strip moves along with the sheet, so
    // asking for its centre again during the drag would add the sheet's own movement to the
    // pointer's.
    void drag(QQuickItem* item, int dy) {
        QPoint at = centreOf(item);
        QTest::mousePress(m_window, Qt::LeftButton, {}, at);
        const int steps = 12;
        // Multiplying before dividing keeps the integer steps even and makes the last one exactly
        // dy. With dy = 120 the moves are 10, 20 and so on up to 120; with dy = -140 the first is
        // -11 and the last -140.
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(m_window, at + QPoint(0, dy * i / steps), 10);
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, at + QPoint(0, dy), 10);
    }
    // Does nothing unless the variable names a directory, so ordinary runs skip the extra wait. A
    // failed save marks the test as failed but returns only from this helper.
    void shot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(300); // lets the opening fade settle, for the picture only
        QVERIFY(m_window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

private slots:
    void init() {
        // A new in-memory store for each test keeps a theme chosen in one data row from carrying
        // over to the next.
        m_appearance = std::make_shared<AppearanceConfigServiceImpl>(std::make_shared<MemoryPreferencesStore>());
        // Must come before the load, so that the theme the QML creates uses the service this test
        // holds and can switch later.
        ThemeSettings::setServiceForNextInstance(m_appearance);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        Quillane::configureEngine(*m_engine);
        m_engine->load(QUrl::fromLocalFile(QStringLiteral(DESIGN_TEST_DIR "/SheetHost.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
        // Mouse events and grabs need a window that is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    // Destroying the engine also destroys the window, so m_window may not be used again until the
    // next init() has set it.
    void cleanup() { m_engine.reset(); }

    void closesWithAValueOrNone_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("closeWith") << "choose" << QVariant(QStringLiteral("chosen"));
        QTest::newRow("a row's tap") << "row" << QVariant(QStringLiteral("row"));
        QTest::newRow("tap on the barrier") << "barrier" << QVariant(QStringLiteral("<none>"));
        QTest::newRow("dragged down") << "drag" << QVariant(QStringLiteral("<none>"));
    }
    void closesWithAValueOrNone() {
        QFETCH(QString, ending);
        QFETCH(QVariant, expected);
        QObject* sheet = open("openPlain");
        QVERIFY(sheet);
        // The sheet's height follows its content and it stands on the bottom edge.
        QVERIFY(sheet->property("height").toReal() < m_window->height() * 0.5);
        // Top edge plus height must equal the window height, which is what standing on the bottom
        // edge means in coordinates that grow downwards.
        QCOMPARE(sheet->property("y").toReal() + sheet->property("height").toReal(), qreal(m_window->height()));
        if (ending == QLatin1String("choose"))
            QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(named(QStringLiteral("chooseButton"))));
        else if (ending == QLatin1String("row"))
            QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(named(QStringLiteral("optionRow"))));
        else if (ending == QLatin1String("barrier"))
            QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(m_window->width() / 2, 40));
        else
            drag(named(QStringLiteral("sheetDragStrip")), 120);
        // Closing takes time, so the result is polled. Comparing the size first also guards the
        // first() call below against an empty list.
        QTRY_COMPARE(results().size(), 1);
        QCOMPARE(results().first(), expected);
        // Nothing the sheet took reaches the page beneath it.
        QTest::qWait(100);
        // The barrier row is left out because its tap lands outside the sheet; the other gestures
        // begin on the sheet itself.
        if (ending != QLatin1String("barrier"))
            QCOMPARE(m_window->property("pageTaps").toInt(), 0);
    }

    // The drags are fixed pixel distances while the snap points are fractions of the window
    // height, so changing the host's height can change which point is nearest. As an example, at a
    // height of 800 the points 0.5, 0.75 and 0.95 lie at 400, 600 and 760. If the sheet follows
    // the pointer, 600 + 140 = 740 is nearest to 760, and 760 - 330 = 430 is nearest to 400.
    void snapPoints() {
        QObject* sheet = open("openPickers");
        QVERIFY(sheet);
        const qreal h = m_window->height();
        QCOMPARE(sheet->property("height").toReal(), h * 0.75);
        // A short drag up rests on the nearest point above.
        drag(named(QStringLiteral("sheetDragStrip")), -140);
        // Polling until the height is reached also lets the sheet settle, so the next drag starts
        // from the strip's final position.
        QTRY_COMPARE(sheet->property("height").toReal(), h * 0.95);
        drag(named(QStringLiteral("sheetDragStrip")), 330);
        QTRY_COMPARE(sheet->property("height").toReal(), h * 0.5);
        // The long drag down must only change the snap point; an entry here would mean that it had
        // dismissed the sheet.
        QVERIFY(results().isEmpty());
        // Below the lowest point by more than the close distance: dismissed.
        drag(named(QStringLiteral("sheetDragStrip")), 200);
        QTRY_COMPARE(results().size(), 1);
        QCOMPARE(results().first(), QVariant(QStringLiteral("<none>")));
    }

    // Colours are written as alpha, red, green, blue in lower case, the form QColor::name(HexArgb)
    // gives, since they are compared as text. Alpha 0x99 is 153 of 255, or 60 percent; 0xb8 is 184
    // of 255, about 72 percent.
    void barrierDarkerInTheDarkTheme_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("barrier");
        QTest::newRow("light") << "light" << "#99000000";
        QTest::newRow("dark") << "dark" << "#b808090a";
    }
    void barrierDarkerInTheDarkTheme() {
        QFETCH(QString, theme);
        QFETCH(QString, barrier);
        // Set before opening, so the sheet appears with the chosen theme already in force.
        m_appearance->setThemeId(theme);
        QObject* sheet = open("openPickers");
        QVERIFY(sheet);
        // The barrier drawn behind the sheet has the theme's sheet barrier colour.
        bool found = false;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            // The exact class name matches plain rectangles only: a QML rectangle that declares
            // its own properties reports a generated class name. The width test rules out narrower
            // rectangles that happen to share the colour.
            if (i->metaObject()->className() == QByteArray("QQuickRectangle") && i->width() >= m_window->width() &&
                i->property("color").value<QColor>().name(QColor::HexArgb) == barrier)
                found = true;
            for (auto* c : i->childItems())
                walk(c);
        };
        walk(m_window->contentItem());
        QVERIFY(found);
        shot(QStringLiteral("sheet_pickers_") + theme);
    }

    // The month in a day's object name counts from one, as in QDate: "day_2024_5_3" must give 3
    // May 2024. The refused tap and the accepted one use the same open sheet, so the single result
    // at the end can come only from the second.
    void datePickerPicksADayInItsRange() {
        QObject* sheet = open("openPickers");
        QVERIFY(sheet);
        QQuickItem* title = named(QStringLiteral("monthTitle"));
        QVERIFY(title);
        QVERIFY(title->property("text").toString().contains(QStringLiteral("2024")));
        // After the last selectable day nothing happens.
        QQuickItem* late = named(QStringLiteral("day_2024_5_24"));
        QVERIFY(late);
        QVERIFY(!late->isEnabled());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(late));
        // Gives a wrongly accepted tap time to show up, since an absence cannot be polled for.
        QTest::qWait(50);
        QVERIFY(results().isEmpty());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(named(QStringLiteral("day_2024_5_3"))));
        QTRY_COMPARE(results().size(), 1);
        QCOMPARE(results().first().toDate(), QDate(2024, 5, 3));
    }

    // Drives the picker through its choose() function without a sheet or mouse. The accepted days
    // run 20 February, then 12 February as a new start, then 18 February as the end, which yields
    // the one range 12 to 18.
    void datePickerRange() {
        QVariant made;
        QMetaObject::invokeMethod(m_window, "makeRangePicker", Q_RETURN_ARG(QVariant, made));
        QObject* picker = made.value<QObject*>();
        QVERIFY(picker);
        auto choose = [picker](QDate d) {
            QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, QVariant(d.startOfDay())));
        };
        choose(QDate(2024, 1, 5)); // before the first selectable day: ignored
        // An unset end of the range reads as an invalid date and time.
        QVERIFY(!picker->property("rangeStart").toDateTime().isValid());
        choose(QDate(2024, 2, 20));
        choose(QDate(2024, 2, 12)); // earlier than the start: starts anew
        choose(QDate(2024, 2, 18));
        const QVariantList ranges = picker->property("ranges").toList();
        QCOMPARE(ranges.size(), 1);
        QCOMPARE(ranges.first().toList().at(0).toDate(), QDate(2024, 2, 12));
        QCOMPARE(ranges.first().toList().at(1).toDate(), QDate(2024, 2, 18));
        choose(QDate(2024, 3, 1)); // a third day starts a new range
        QCOMPARE(picker->property("rangeStart").toDate(), QDate(2024, 3, 1));
        // The old end must be cleared along with the new start, or 1 March would be paired with 18
        // February.
        QVERIFY(!picker->property("rangeEnd").toDateTime().isValid());
    }

    void timePickerShowsItsTime() {
        QObject* sheet = open("openPickers");
        QVERIFY(sheet);
        QQuickItem* hours = named(QStringLiteral("hourTumbler"));
        QQuickItem* minutes = named(QStringLiteral("minuteTumbler"));
        QVERIFY(hours && minutes);
        // An index of 14 needs an hour column of at least 15 rows, so a twelve-hour column would
        // fail here.
        QCOMPARE(hours->property("currentIndex").toInt(), 14);
        QCOMPARE(minutes->property("currentIndex").toInt(), 30);
    }
};

// A window needs a GUI application object, which this macro creates before it runs the tests.
QTEST_MAIN(TestSheetUi)
#include "tst_sheet_ui.moc"
