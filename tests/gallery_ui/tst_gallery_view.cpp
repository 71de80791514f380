// The desktop gallery section under a display, against the stand-in with 100,000 media over 20 years.
#include "gallery_app_harness.h"
#include "window_shot.h"

#include "core/di/service_locator.h"
#include "presentation/global_gallery/gallery_timeline_model.h"
#include "standin_gallery.h"

#include <QDir>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Milliseconds. It is the ceiling for a wait, not a delay: the QTRY macros and qWaitFor return as
// soon as their condition holds.
constexpr int kWait = 20000;

// True at the first loaded month of the year. The test asks for any of the twelve because which
// months come into view after a jump depends on the layout.
bool anyMonthLoaded(const GlobalGalleryBloc* bloc, int year) {
    for (int m = 1; m <= 12; ++m)
        if (bloc->isMonthLoaded(GlobalGalleryBloc::monthKeyText(year, m)))
            return true;
    return false;
}

// Matched by prefix, since the media id is part of the path. The number is only logged, no check
// depends on it.
int thumbRequests(StandinServer& server) {
    int n = 0;
    for (const StandinRequest& r : server.requests())
        n += r.path.startsWith(QStringLiteral("/gallery/thumb/")) ? 1 : 0;
    return n;
}

// The visual tree: the rows of a list view are not QObject children of the window.
QList<QQuickItem*> visualItems(QQuickItem* root) {
    // Depth first, the root itself included. Hidden items are returned too, so callers test
    // isVisible() themselves.
    QList<QQuickItem*> out{root};
    for (QQuickItem* child : root->childItems())
        out += visualItems(child);
    return out;
}

// The stand-in with `media` files over 20 years up to today, and the App signed in against it.
bool startGallery(StandinServer& server, GalleryAppHarness& app, int media) {
    registerAllStandinRoutes(server);
    if (!server.start(0))
        return false;
    // The media exist before the app signs in, so the first skeleton it fetches already holds
    // them. They run up to today, which is why the tests may expect the newest year to be the
    // current one.
    server.state<StandinGalleryStore>().generate(0, media, QDate::currentDate(), 20, 1);
    return app.start(server, QStringLiteral("viewer"), QStringLiteral("viewer@quillane.test"),
                     QStringLiteral(GALLERY_TEST_DIR "/GalleryViewWindow.qml"));
}

// Counts only the list requests whose object names a date_from, so other uses of the same route
// stay out of the limit checked after the year jump.
int datedListRequests(StandinServer& server) {
    int n = 0;
    for (const StandinRequest& r : server.requestsTo(QStringLiteral("/gallery/list")))
        n += r.object().contains(QStringLiteral("date_from")) ? 1 : 0;
    return n;
}
} // namespace

class TestGalleryView : public QObject {
    Q_OBJECT
private slots:
    // The service locator is shared by the whole process. Qt Test runs this before every test
    // function and every data row, so no app finds the services of the one before.
    void init() { sl().reset(); }

    void timelineOpensOnTheNewestMonthAndTheRailJumps() {
        // Declared before the app, so it is destroyed after it and the app never outlives its
        // server.
        StandinServer server;
        GalleryAppHarness app;
        QVERIFY(startGallery(server, app, 100000));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());

        QQuickItem* view = app.galleryView();
        QVERIFY(view);
        GlobalGalleryBloc* bloc = app.bloc();
        QVERIFY(bloc);
        // findChild follows QObject parents, which is enough for items declared in the view. The
        // list's rows need visualItems instead.
        auto* timeline = view->findChild<QQuickItem*>(QStringLiteral("desktopTimeline"));
        QVERIFY(timeline);
        auto* model = timeline->property("model").value<GalleryTimelineModel*>();
        QVERIFY(model);

        const QDate today = QDate::currentDate();
        // The skeleton has to be there first: the next check reads the first entry of its years,
        // which are ordered newest first.
        QTRY_VERIFY_WITH_TIMEOUT(bloc->hasSkeleton(), kWait);
        QCOMPARE(bloc->state().loaded.skeleton->years.constFirst().year, today.year());
        // The test requests no month itself, so this passes only if the timeline asks for the
        // month it shows.
        QTRY_VERIFY_WITH_TIMEOUT(
            bloc->isMonthLoaded(GlobalGalleryBloc::monthKeyText(today.year(), today.month())), kWait);
        QCOMPARE(model->activeYear(), today.year());
        // The expected count comes from the model's own function, so this checks the width the
        // view hands over and not the function's steps.
        QCOMPARE(model->columns(), GalleryTimelineModel::resolveColumnCount(timeline->width() - 92));
        // The bound leaves 5,000 of the 100,000 generated media as slack, so the test does not
        // hang on an exact total.
        QVERIFY(bloc->totalFiles().toLongLong() > 95000);
        QTest::qWait(1500);
        qInfo() << "thumbnail requests" << thumbRequests(server);
        shoot(window, QStringLiteral("timeline_1440.png"), 300);

        // The headers on screen read as the catalogue writes them.
        const auto texts = [window](const char* name) {
            // Reads the tree afresh on each call, because rows come and go. isVisible() is also
            // false under a hidden parent, but it does not look at the viewport, so rows kept just
            // outside it are read as well.
            QStringList out;
            for (QQuickItem* item : visualItems(window->contentItem()))
                if (item->objectName() == QLatin1String(name) && item->isVisible())
                    out << item->property("text").toString();
            return out;
        };
        // Day rows appear some time after their month has loaded, hence the wait. The checks for
        // an empty list keep the loops below from passing with nothing to look at.
        QTRY_VERIFY_WITH_TIMEOUT(!texts("dayHeaderTitle").isEmpty(), kWait);
        // Plain digits without grouping: "1234 FILES" matches, "1,234 FILES" does not.
        const QRegularExpression yearCount(QStringLiteral("^\\d+ FILES$"));
        const QRegularExpression monthCount(QStringLiteral("^· \\d+ FILES$"));
        // The day always has two digits and the weekday is a stem plus DAY: "05 MAR · TUESDAY"
        // matches, "5 MAR · TUESDAY" does not.
        const QRegularExpression dayTitle(QStringLiteral("^\\d\\d [A-Z]{3} · (MON|TUES|WEDNES|THURS|FRI|SATUR|SUN)DAY$"));
        QVERIFY(!texts("yearHeaderCount").isEmpty());
        for (const QString& t : texts("yearHeaderCount"))
            QVERIFY2(yearCount.match(t).hasMatch(), qPrintable(t));
        QVERIFY(!texts("monthHeaderCount").isEmpty());
        for (const QString& t : texts("monthHeaderCount"))
            QVERIFY2(monthCount.match(t).hasMatch(), qPrintable(t));
        for (const QString& t : texts("dayHeaderTitle"))
            QVERIFY2(dayTitle.match(t).hasMatch(), qPrintable(t));

        const int target = today.year() - 10;
        // A QML function with untyped parameters takes QVariant, so the argument must be passed as
        // one for the call to be found.
        QMetaObject::invokeMethod(timeline, "scrollToYear", Q_ARG(QVariant, target));
        QTRY_COMPARE_WITH_TIMEOUT(model->activeYear(), target, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(anyMonthLoaded(bloc, target), kWait);
        // Loads still running could add requests, so the count below is taken only once they are
        // done.
        QTRY_VERIFY_WITH_TIMEOUT(bloc->runningMonthLoads() == 0, kWait);
        shoot(window, QStringLiteral("year_jump_1440.png"), 300);
        // Only what was in view was loaded.
        QVERIFY2(datedListRequests(server) < 12, qPrintable(QString::number(datedListRequests(server))));

        window->resize(1000, 760);
        // A literal this time: the narrower window must really lead to five columns.
        QTRY_COMPARE_WITH_TIMEOUT(model->columns(), 5, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(bloc->runningMonthLoads() == 0, kWait);
        QMetaObject::invokeMethod(timeline, "scrollToYear", Q_ARG(QVariant, today.year()));
        QTRY_COMPARE_WITH_TIMEOUT(model->activeYear(), today.year(), kWait);
        shoot(window, QStringLiteral("timeline_1000.png"), 300);
        app.engine.clearComponentCache();
    }

    // A rail jump, a fling, and months loading under the view leave rows in the list's reuse pool, which
    // the list never empties by itself: the rows it holds must stay a few screens' worth however far one
    // travels. One move per frame, as a user's scrolling comes.
    void travelLeavesNoRowsBehind() {
        StandinServer server;
        GalleryAppHarness app;
        QVERIFY(startGallery(server, app, 20000));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());
        GlobalGalleryBloc* bloc = app.bloc();
        QVERIFY(bloc);
        auto* timeline = app.galleryView()->findChild<QQuickItem*>(QStringLiteral("desktopTimeline"));
        QVERIFY(timeline);
        auto* list = timeline->findChild<QQuickItem*>(QStringLiteral("timelineList"));
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(bloc->hasSkeleton() && list->property("count").toInt() > 0, kWait);
        // The list's rows are children of its content item, so the number of child items there is
        // the number of rows held, pooled ones included.
        auto* content = list->property("contentItem").value<QQuickItem*>();
        QVERIFY(content);
        int frames = 0;
        // With a threaded render loop this signal comes from the render thread. The context object
        // makes the lambda run on the test's thread, so the counter needs no lock.
        connect(window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        // update() asks for a frame even when nothing has changed. The result is false if none
        // arrives in time, so a stalled window fails the test.
        const auto nextFrame = [&] {
            const int seen = frames;
            window->update();
            return QTest::qWaitFor([&] { return frames > seen; }, kWait);
        };

        // The timeline's own pool limit, plus 80 for the rows held outside the pool.
        const int bound = timeline->property("maxPooledRows").toInt() + 80;
        int most = 0;
        // A copy, because the bloc's state may change while the loop lets events run.
        const QList<GalleryTimelineYearEntity> years = bloc->state().loaded.skeleton->years;
        for (qsizetype y = 0; y < std::min<qsizetype>(years.size(), 12); ++y) {
            QMetaObject::invokeMethod(timeline, "scrollToYear", Q_ARG(QVariant, years.at(y).year));
            while (timeline->property("jumping").toBool())
                QVERIFY(nextFrame());
            // A fling from where the jump landed, slowing to a stop.
            for (int step = 60; step > 0; --step) {
                list->setProperty("contentY", list->property("contentY").toDouble() + 5 * step);
                QVERIFY(nextFrame());
            }
            // Measured once after each fling. The largest value over all years is what must stay
            // within the bound.
            most = std::max(most, int(content->childItems().size()));
        }
        qInfo() << "rows held at most" << most;
        QVERIFY2(most <= bound, qPrintable(QStringLiteral("%1 rows held, at most %2 expected").arg(most).arg(bound)));
        app.engine.clearComponentCache();
    }

    // The day header of the 5th of March: the day padded, the short month, the weekday from the
    // catalogue (a value that is not a number reads as the catalogue's fallback) and the count.
    void dayHeaderTexts_data() {
        // Text and not a number, because it is spliced between quotes into the QML source below.
        QTest::addColumn<QString>("dayOfWeek");
        QTest::addColumn<QString>("title");
        QTest::newRow("tuesday") << "2" << "05 MAR · TUESDAY";
        QTest::newRow("sunday") << "7" << "05 MAR · SUNDAY";
        QTest::newRow("spelt out") << "Tuesday" << "05 MAR · SUNDAY";
    }
    void dayHeaderTexts() {
        QFETCH(QString, dayOfWeek);
        QFETCH(QString, title);
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        // No media are generated here: the app is started for its engine, in which the headers are
        // then created.
        GalleryAppHarness app;
        QVERIFY(app.start(server, QStringLiteral("viewer"), QStringLiteral("viewer@quillane.test"),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryViewWindow.qml")));
        QQmlComponent component(&app.engine);
        component.setData(QByteArrayLiteral("import QtQuick\nimport Quillane\n"
                                            "Column { width: 600\n"
                                            "  GlobalGalleryDayGroupWidget { width: 600; day: 5; monthLabel: \"Mar\"; "
                                            "totalFiles: 12; dayOfWeek: \"") +
                              dayOfWeek.toUtf8() +
                              QByteArrayLiteral("\" }\n"
                                                "  GlobalGalleryYearHeaderWidget { width: 600; title: \"2024\"; count: 1234 }\n"
                                                "  GlobalGalleryMonthHeaderWidget { width: 600; title: \"march\"; count: 87 }\n}"),
                          QUrl(QStringLiteral("qrc:/Quillane/headers.qml")));
        // The caller owns what create() returns. Declared after the app, the headers are destroyed
        // before the engine. On a QML error the pointer is null and the message is printed.
        std::unique_ptr<QObject> headers(component.create());
        QVERIFY2(headers, qPrintable(component.errorString()));
        // A missing item gives a text that no expectation matches, so the comparison fails
        // readably instead of following a null pointer.
        const auto text = [&headers](const char* name) {
            auto* item = headers->findChild<QQuickItem*>(QLatin1String(name));
            return item ? item->property("text").toString() : QStringLiteral("<missing>");
        };
        QCOMPARE(text("dayHeaderTitle"), title);
        QCOMPARE(text("dayHeaderCount"), QStringLiteral("12"));
        QCOMPARE(text("yearHeaderTitle"), QStringLiteral("2024"));
        QCOMPARE(text("yearHeaderCount"), QStringLiteral("1234 FILES"));
        // The month title is shown as given, while the day header turns "Mar" into "MAR".
        QCOMPARE(text("monthHeaderTitle"), QStringLiteral("march"));
        QCOMPARE(text("monthHeaderCount"), QStringLiteral("· 87 FILES"));
        app.engine.clearComponentCache();
    }
};

QTEST_MAIN(TestGalleryView)
#include "tst_gallery_view.moc"
