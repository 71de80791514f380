// The sidebar's update button: its two phase tables on a bare window, and the whole road under a
// display, signed in against the stand-in: the offer, the download from the TLS download host with
// its progress, the verified package handed to the launcher and the quit; a bad signature ends on the
// download page. With QUILLANE_SHOTS_DIR set it saves a picture of each state there.
#include "../home/home_test_support.h"
#include "fake_platform_services.h"
#include "fake_timer_scheduler.h"

#include "app_entry.h"
#include "build_config.h"
#include "core/services/app_logger.h"
#include "data/services/desktop_update_installer_impl.h"
#include "data/services/installer_launcher.h"
#include "presentation/family_switcher/family_switcher_bloc.h"
#include "presentation/app_update/app_update_cubit.h"
#include "standin_realtime.h"
#include "standin_update.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QtTest>

namespace {

// A window with the button alone, so its tables can be checked without a server or a signed-in
// page. The two counters on the window turn the button's signals into numbers a test can read back
// as properties.
const char* kButtonWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        width: 400
        height: 200
        visible: true
        color: Theme.colors.background
        property int downloads: 0
        property int retries: 0
        HomeDesktopUpdateButtonWidget {
            objectName: "button"
            x: 16; y: 40; width: 318
            onDownloadRequested: downloads += 1
            onRetryRequested: retries += 1
        }
    }
)";

// The whole home page, opened wide enough for the sidebar to show its expanded shapes; the
// end-to-end test later narrows this same window to reach the collapsed ones.
const char* kHomeWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        width: 1440
        height: 900
        visible: true
        color: Theme.colors.background
        HomePage { objectName: "homePage"; anchors.fill: parent }
    }
)";

// Depth first, each item ahead of its children. It follows visual children rather than QObject
// children, because an item's visual parent and its owner can differ.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}

// Gives the first match in the order of collect, so with a repeated name an outer or earlier item
// wins. The tree is walked afresh on each call, which lets the retrying checks see items created
// meanwhile.
QQuickItem* findItem(QQuickWindow* window, const QString& name) {
    QList<QQuickItem*> items;
    collect(window->contentItem(), items);
    for (auto* item : items)
        if (item->objectName() == name)
            return item;
    return nullptr;
}

// An item that does not exist counts as not shown, so a check holds whether a shape is hidden or
// never created. isVisible also takes in hidden ancestors, but says nothing of an item that is
// scrolled out of the window.
bool shownItem(QQuickWindow* window, const QString& name) {
    QQuickItem* item = findItem(window, name);
    return item && item->isVisible();
}

// The click goes to a point of the window, not to the item itself: whatever lies on top at the
// centre receives it. The item must not be null and has to be scrolled into the window first.
void clickItem(QQuickWindow* window, QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// The sidebar scrolled to its foot, where the update button is, as a user on a low window would.
void scrollSidebarToFoot(QQuickWindow* window) {
    QQuickItem* scroller = findItem(window, QStringLiteral("homeSidebarScroller"));
    QTRY_VERIFY(scroller);
    // Content 1200 high in a view 900 high gives an offset of 300. Content shorter than the view
    // would give a negative offset, which the lower bound of 0 prevents.
    const qreal end = std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height());
    scroller->setProperty("contentY", end);
}

// Takes the place of the launcher that would open the package, so a run installs nothing. The test
// reads the recorded path and content to learn what the installer handed over.
class RecordingLauncher : public IInstallerLauncher {
public:
    QStringList paths;
    // Read while launch runs, so the comparison is with the file as it was at the handover,
    // whatever happens to it later.
    QByteArray bytes;
    QCoro::Task<bool> launch(QString packagePath) override {
        paths.append(packagePath);
        QFile file(packagePath);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        // Reports a successful launch, which is the outcome after which the test expects the
        // delayed quit.
        co_return true;
    }
};

// The object names of the button's four shapes. At most one may be visible at a time, and
// buttonTables checks all four in every row, so a new shape has to be added here to be covered.
const QStringList kShapes{QStringLiteral("appUpdatePill"), QStringLiteral("appUpdateProgressCard"),
                          QStringLiteral("appUpdateSquare"), QStringLiteral("appUpdateRing")};

} // namespace

// Two data-driven tests share the picture helper. buttonTables sets the button's properties by
// hand and checks what it draws and signals; endToEnd lets a real installer object drive the same
// button through the home page, with only its surroundings replaced.
class TestAppUpdateUi : public QObject {
    Q_OBJECT
    QString m_shots;

    void shoot(QQuickWindow* window, const QString& name) {
        if (m_shots.isEmpty())
            return;
        QDir().mkpath(m_shots);
        QTest::qWait(350); // theme colour fades settle
        // The bare button window has no sidebar, and scrollSidebarToFoot would fail the test
        // there, so the scroll is made only where a scroller exists.
        if (findItem(window, QStringLiteral("homeSidebarScroller"))) {
            scrollSidebarToFoot(window);
            QTest::qWait(50);
        }
        // A picture that cannot be saved fails the running test, but the macro returns only from
        // this helper, so the caller carries on with its next step.
        QVERIFY(window->grabWindow().save(m_shots + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

private slots:
    void initTestCase() { m_shots = qEnvironmentVariable("QUILLANE_SHOTS_DIR"); }

    void buttonTables_data() {
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("version");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("indeterminate");
        // One of the names in kShapes. An empty value matches none of them, so all four must then
        // be hidden and no tap is made.
        QTest::addColumn<QString>("shape");   // empty: nothing shown
        QTest::addColumn<QString>("label");   // the pill's label, or the percentage of the card
        QTest::addColumn<bool>("secondLine");
        // A share of the track's width between 0 and 1, not a width in pixels. The -1 also stands
        // in rows whose shape has no bar to measure.
        QTest::addColumn<double>("bar");      // the bar's filled share; -1 when not checked
        QTest::addColumn<int>("downloads");   // after one tap
        QTest::addColumn<int>("retries");

        QTest::newRow("expanded idle") << false << "idle" << "" << 0.0 << false << "" << "" << false << -1.0 << 0 << 0;
        QTest::newRow("expanded available")
            << false << "available" << "2.4.0" << 0.0 << false << "appUpdatePill" << "UPDATE" << true << -1.0 << 1 << 0;
        // An available update whose version is not known still offers the download; only the
        // version line goes.
        QTest::newRow("expanded available, empty version: one line")
            << false << "available" << "" << 0.0 << false << "appUpdatePill" << "UPDATE" << false << -1.0 << 1 << 0;
        QTest::newRow("expanded downloading 0.42")
            << false << "downloading" << "2.4.0" << 0.42 << false << "appUpdateProgressCard" << "42%" << false << 0.42
            << 0 << 0;
        // 0.996 is 99.6 per cent, so the label has to round rather than cut off to 99%, while the
        // bar keeps the exact share.
        QTest::newRow("expanded downloading 0.996 shows 100%")
            << false << "downloading" << "2.4.0" << 0.996 << false << "appUpdateProgressCard" << "100%" << false
            << 0.996 << 0 << 0;
        // A share above 1 is capped in both places: neither 130% nor a bar wider than its track
        // may appear.
        QTest::newRow("expanded downloading 1.3: 100% and a full bar")
            << false << "downloading" << "2.4.0" << 1.3 << false << "appUpdateProgressCard" << "100%" << false << 1.0
            << 0 << 0;
        // Without a total there is no share to show, so the card stays but its percentage item is
        // hidden. Progress is -1 here, and the indeterminate flag is set with it.
        QTest::newRow("expanded downloading without a total: no percentage")
            << false << "downloading" << "2.4.0" << -1.0 << true << "appUpdateProgressCard" << "" << false << -1.0
            << 0 << 0;
        // The version is still set in this phase, yet the second line must stay hidden, and a tap
        // has to count as a retry and not as a download.
        QTest::newRow("expanded error")
            << false << "error" << "2.4.0" << 0.0 << false << "appUpdatePill" << "RETRY" << false << -1.0 << 0 << 1;
        QTest::newRow("collapsed idle") << true << "idle" << "" << 0.0 << false << "" << "" << false << -1.0 << 0 << 0;
        QTest::newRow("collapsed available")
            << true << "available" << "2.4.0" << 0.0 << false << "appUpdateSquare" << "" << false << -1.0 << 1 << 0;
        // The ring, like the progress card, takes no action: a tap must leave both counters at 0.
        QTest::newRow("collapsed downloading")
            << true << "downloading" << "2.4.0" << 0.5 << false << "appUpdateRing" << "" << false << -1.0 << 0 << 0;
        QTest::newRow("collapsed downloading without a total")
            << true << "downloading" << "2.4.0" << -1.0 << true << "appUpdateRing" << "" << false << -1.0 << 0 << 0;
        QTest::newRow("collapsed error")
            << true << "error" << "2.4.0" << 0.0 << false << "appUpdateSquare" << "" << false << -1.0 << 0 << 1;
    }
    void buttonTables() {
        QFETCH(bool, collapsed);
        QFETCH(QString, phase);
        QFETCH(QString, version);
        QFETCH(double, progress);
        QFETCH(bool, indeterminate);
        QFETCH(QString, shape);
        QFETCH(QString, label);
        QFETCH(bool, secondLine);
        QFETCH(double, bar);
        QFETCH(int, downloads);
        QFETCH(int, retries);

        // A new engine for each row, so both counters start at 0 and no property is left over from
        // the row before.
        QQmlApplicationEngine engine;
        Quillane::configureEngine(engine);
        engine.loadData(kButtonWindow);
        QVERIFY(!engine.rootObjects().isEmpty());
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem* button = findItem(window, QStringLiteral("button"));
        button->setProperty("collapsed", collapsed);
        button->setProperty("phase", phase);
        button->setProperty("version", version);
        button->setProperty("progress", progress);
        button->setProperty("indeterminate", indeterminate);

        // These comparisons do not wait, so the button's visibility and height have to follow its
        // properties at once through bindings. They come after all five properties are set, since
        // the states in between belong to no row.
        QCOMPARE(button->isVisible(), !shape.isEmpty());
        // Hiding alone is not enough: an idle button must also ask for no height, so that a layout
        // sizing it by its implicit height keeps no empty strip for it.
        QCOMPARE(button->implicitHeight() > 0, !shape.isEmpty());
        for (const QString& other : kShapes)
            QCOMPARE(shownItem(window, other), other == shape);
        if (shape == QLatin1String("appUpdatePill")) {
            QCOMPARE(findItem(window, QStringLiteral("appUpdatePillLabel"))->property("text").toString(), label);
            QCOMPARE(shownItem(window, QStringLiteral("appUpdatePillVersion")), secondLine);
            if (secondLine)
                QCOMPARE(findItem(window, QStringLiteral("appUpdatePillVersion"))->property("text").toString(),
                         QStringLiteral("Version ") + version);
        }
        if (shape == QLatin1String("appUpdateProgressCard")) {
            QCOMPARE(shownItem(window, QStringLiteral("appUpdatePercent")), !label.isEmpty());
            if (!label.isEmpty())
                QCOMPARE(findItem(window, QStringLiteral("appUpdatePercent"))->property("text").toString(), label);
            QCOMPARE(findItem(window, QStringLiteral("appUpdateDownloadingText"))->property("text").toString(),
                     QStringLiteral("Downloading update…"));
            QQuickItem* track = findItem(window, QStringLiteral("appUpdateBar"));
            QCOMPARE(track->height(), 4.0);
            // With a share of 0.42, a track 300 wide needs a filled part 126 wide. The width is
            // compared at once, so it cannot be reached through an animation.
            if (bar >= 0)
                QCOMPARE(findItem(window, QStringLiteral("appUpdateBarValue"))->width(), track->width() * bar);
        }
        if (shape == QLatin1String("appUpdateRing")) {
            QCOMPARE(findItem(window, QStringLiteral("appUpdateRing"))->width(), 22.0);
        }
        if (!shape.isEmpty()) {
            clickItem(window, findItem(window, shape));
            QCoreApplication::processEvents();
        }
        // Both counters are compared in every row, so a tap that sends the wrong signal, or both,
        // fails as surely as one that sends none.
        QCOMPARE(window->property("downloads").toInt(), downloads);
        QCOMPARE(window->property("retries").toInt(), retries);
        shoot(window, QStringLiteral("button-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    }

    void endToEnd_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("badSignature");
        QTest::newRow("light") << "light" << false;
        QTest::newRow("dark") << "dark" << false;
        QTest::newRow("bad signature") << "light" << true;
    }
    void endToEnd() {
        QFETCH(QString, theme);
        QFETCH(bool, badSignature);

        // The site serves the package this build makes (the package_deb fixture of CTest).
        StandinDownloadHost host(StandinDownloadHost::readPackage(QStringLiteral(QUILLANE_DEB_PACKAGE)));
        QVERIFY2(!host.package().isEmpty(), "No package: run `ctest -R package_deb` first");
        const QString version = QStringLiteral(QUILLANE_VERSION);
        if (!host.start())
            QSKIP("openssl makes the download host's certificate");
        // Adds the host's certificate to the authorities already known, so the download passes
        // ordinary certificate checks instead of having them turned off. It has to be in the
        // default configuration before the download's connection is made.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificate(host.certificate());
        QSslConfiguration::setDefaultConfiguration(tls);
        // Half the package per second: 10,000,000 bytes go out at 5,000,000 a second. The lower
        // bound keeps the rate from becoming 0 for a package of a single byte.
        host.knobs.bytesPerSecond = std::max<qint64>(1, host.package().size() / 2); // about two seconds, so the progress shows
        host.knobs.wrongSignature = badSignature;

        SignedInStandin standin;
        standin.themeId = theme;
        QVERIFY(standin.start());

        // The process's installer, with the run's key and recording fakes for xdg-open, the browser
        // and the quit.
        auto opener = std::make_shared<FakeUrlOpener>();
        auto launcher = std::make_shared<RecordingLauncher>();
        auto clock = std::make_shared<FakeClock>();
        // Time given to the installer's timers moves only when the test advances it, so the quit
        // delay can be checked without waiting for it.
        auto timers = std::make_shared<FakeTimerScheduler>(clock);
        QList<int> quits;
        auto deps = DesktopUpdateInstallerImpl::Dependencies::standard(sl().get<IAppLogger>(), opener);
        deps.launcher = launcher;
        deps.timers = timers;
        // Records the exit code instead of ending the test process. The list is captured by
        // reference, so it has to outlive any quit the installer may still make.
        deps.quit = [&quits](int code) { quits.append(code); };
        deps.publicKeyPem = host.publicKeyPem();
        deps.downloadSite = QStringLiteral("https://site.quillane.test");
        deps.runningVersion = QStringLiteral("0.0.1"); // the package is newer than this build
        // Registered before the home page is loaded, so that the page's update holder finds this
        // installer, with its fakes, in the locator.
        sl().registerSingleton<IDesktopUpdateInstaller>(std::make_shared<DesktopUpdateInstallerImpl>(deps));

        auto engine = std::make_unique<QQmlApplicationEngine>();
        Quillane::configureEngine(*engine);
        engine->loadData(kHomeWindow);
        QVERIFY(!engine->rootObjects().isEmpty());
        auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The bloc is looked up again on each try because it may not exist yet; the first half
        // guards the second against null. Only once the home has loaded does the hidden button
        // below mean that there is no offer.
        QTRY_VERIFY(window->findChild<FamilySwitcherBloc*>() &&
                    window->findChild<FamilySwitcherBloc*>()->state().isLoaded());
        QVERIFY(!shownItem(window, QStringLiteral("homeDesktopUpdateButton")));

        // The view's holder keeps the event stream open for offers.
        const QString topic = StandinRealtimeStore::topicOf(standin.accountId);
        // Waits for the listener before announcing, so that the offers below have an open stream
        // to travel on.
        QTRY_COMPARE(standin.server.state<StandinRealtimeStore>().connectedCount(topic), 1);
        // An offer for another platform, sent first and with a higher version. Had it been taken,
        // the pill would show 9.9.9 and the version check below would fail.
        standinAnnounceUpdate(standin.server, QStringLiteral("macos"), QStringLiteral("9.9.9"), host.url().toString());
        standinAnnounceUpdate(standin.server, QStringLiteral("linux"), version, host.url().toString());
        QTRY_VERIFY(shownItem(window, QStringLiteral("appUpdatePill")));
        QCOMPARE(findItem(window, QStringLiteral("appUpdatePillVersion"))->property("text").toString(),
                 QStringLiteral("Version ") + version);
        scrollSidebarToFoot(window);
        const QString prefix = QStringLiteral("update-%1-").arg(badSignature ? QStringLiteral("badsig") : theme);
        shoot(window, prefix + QStringLiteral("pill-1440"));
        // Between 1440 and 1000 the sidebar changes to its collapsed form. The offer has to
        // survive the change both ways, since only the shape may differ.
        window->setWidth(1000);
        QTRY_VERIFY(shownItem(window, QStringLiteral("appUpdateSquare")));
        scrollSidebarToFoot(window);
        shoot(window, prefix + QStringLiteral("square-1000"));
        window->setWidth(1440);
        QTRY_VERIFY(shownItem(window, QStringLiteral("appUpdatePill")));
        scrollSidebarToFoot(window);
        QTest::qWait(100); // the layout settles before the click

        clickItem(window, findItem(window, QStringLiteral("appUpdatePill")));
        auto* holder = window->findChild<AppUpdateCubit*>();
        QVERIFY(holder);
        QTRY_VERIFY2(shownItem(window, QStringLiteral("appUpdateProgressCard")), qPrintable(holder->phaseName()));
        // Taps on the card change nothing; the percentage grows as the host sends.
        clickItem(window, findItem(window, QStringLiteral("appUpdateProgressCard")));
        // The percentage item may be absent or hidden until the total is known, so visibility is
        // tested before its text is read. Any text other than 0% shows that bytes have arrived.
        QTRY_VERIFY(shownItem(window, QStringLiteral("appUpdatePercent")) &&
                    findItem(window, QStringLiteral("appUpdatePercent"))->property("text").toString() != "0%");
        shoot(window, prefix + QStringLiteral("card-1440"));
        window->setWidth(1000);
        QTRY_VERIFY(shownItem(window, QStringLiteral("appUpdateRing")));
        scrollSidebarToFoot(window);
        shoot(window, prefix + QStringLiteral("ring-1000"));
        window->setWidth(1440);

        if (!badSignature) {
            // The throttled download alone takes about two seconds, and the check of the package
            // follows it, so the wait is longer than the macro's usual five seconds.
            QTRY_COMPARE_WITH_TIMEOUT(launcher->paths.size(), 1, 20000);
            QCOMPARE(launcher->bytes, host.package());
            // The file is named after the announced version: for 2.4.0 it would be
            // quillane-update-2.4.0.deb.
            QCOMPARE(QFileInfo(launcher->paths.first()).fileName(), QStringLiteral("quillane-update-%1.deb").arg(version));
            QVERIFY(opener->opened.isEmpty());
            QVERIFY(quits.isEmpty());
            // Until this step the quit is only scheduled, as the empty list above shows. Advancing
            // by exactly the delay must bring one quit, with exit code 0.
            timers->advance(DesktopUpdateInstallerImpl::kQuitDelayMs);
            QCOMPARE(quits, QList<int>{0});
            QFile::remove(launcher->paths.first());
            // rmdir removes only an empty directory, so the package has to be deleted first.
            QDir().rmdir(QFileInfo(launcher->paths.first()).absolutePath());
        } else {
            // A package that fails its signature check never reaches the launcher. The browser is
            // sent to the download page under the configured site instead, and the offer leaves
            // the sidebar.
            QTRY_COMPARE_WITH_TIMEOUT(opener->opened.size(), 1, 20000);
            QCOMPARE(opener->opened.first(), QUrl(QStringLiteral("https://site.quillane.test/download")));
            QVERIFY(launcher->paths.isEmpty());
            QTRY_VERIFY(!shownItem(window, QStringLiteral("homeDesktopUpdateButton")));
            scrollSidebarToFoot(window);
            shoot(window, prefix + QStringLiteral("hidden-1440"));
            QVERIFY(quits.isEmpty());
        }
        engine.reset();
        // Closing the view stops listening: the stream is released.
        QTRY_COMPARE(standin.server.state<StandinRealtimeStore>().connectedCount(topic), 0);
        // Drops the locator's hold on the installer and its fakes, so the next row registers its
        // own.
        sl().reset();
    }
};

QTEST_MAIN(TestAppUpdateUi)
#include "tst_app_update_ui.moc"
