// The archive export on the main road under a display: the application started against the
// stand-in, signed in; the page opened as its own route (as a tapped "archive_export_ready" message
// opens it) and from the settings row; an order from the first export to its parts, a part
// downloaded through the save dialog (a fake answering a path in Downloads) with its progress, the
// reorder question, a failed export, and the real save dialog inspected and dismissed. With
// QUILLANE_SHOTS_DIR set it saves a picture of each state there.
#include "async_test.h"
#include "core/config/app_environment.h"
#include "pages_at_rest.h"
#include "quick_items.h"
#include "test_platform.h"
#include "window_shot.h"

#include "app_entry.h"
#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/platform/linux/quick_dialogs_service.h"
#include "presentation/archive_export/archive_export_bloc.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/navigation/navigation_service.h"
#include "standin_auth.h"
#include "standin_exports.h"
#include "standin_families.h"
#include "standin_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtTest>

namespace {
const QString kEmail = QStringLiteral("ada@quillane.test");
} // namespace

class TestArchiveExportUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    // Zero until initTestCase adds the account; personalKey and firstFamily give usable answers
    // only after that.
    qint64 m_accountId = 0;
    std::unique_ptr<TestPlatform> m_platform;
    // Declared after the platform and the server, so it is destroyed before them and no QML object
    // outlives what it talks to.
    std::unique_ptr<QQmlApplicationEngine> m_engine;

    // Null while no engine exists, while its QML has no root, or when the root is not a window. It
    // is looked up afresh on each call because startApp replaces the engine.
    QQuickWindow* window() const {
        return m_engine && !m_engine->rootObjects().isEmpty()
                   ? qobject_cast<QQuickWindow*>(m_engine->rootObjects().first())
                   : nullptr;
    }
    QQuickItem* find(const QString& name) { return QuickItems::named(window(), name); }
    // Finds a dialog button by its text. The check on "primary" asks only whether the item has
    // that property, not whether it is true, so "Cancel" and "Order again" both match while plain
    // texts with the same label do not.
    QQuickItem* labelled(const QString& label) {
        for (QQuickItem* item : QuickItems::visibleIn(window()))
            if (item->property("label").toString() == label && item->property("primary").isValid())
                return item;
        return nullptr;
    }
    QString textOf(QQuickItem* item) const { return item ? item->property("text").toString() : QString(); }
    // Waits until the pages and the item have stopped moving before it works out the centre, since
    // a point taken during a transition would miss. A failed check returns from this helper alone,
    // and the calling test continues with its next line.
    void click(QQuickItem* item) {
        QVERIFY(item);
        QVERIFY(pagesAtRest(window()));
        QVERIFY(itemAtRest(item));
        const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, p.toPoint());
    }
    // The leading :: reaches the free function; without it the member of the same name would hide
    // it.
    void shoot(const QString& name) { ::shoot(window(), name + QStringLiteral(".png"), 450); }
    void shootBothThemes(const QString& name) { ::shootBothThemes(m_engine.get(), window(), name, 450); }
    QQuickItem* exportPage() { return find(QStringLiteral("archiveExportPage")); }
    // Read from the page on each call, because leaving the page and opening it again can bring
    // another bloc. It is null while the page is absent, so callers wait for exportPage first.
    ArchiveExportBloc* bloc() {
        QQuickItem* page = exportPage();
        return page ? page->property("bloc").value<ArchiveExportBloc*>() : nullptr;
    }
    QQuickItem* card(int number) { return find(QStringLiteral("archiveExportPart_%1").arg(number)); }
    QQuickItem* inCard(int number, const QString& name) {
        QQuickItem* c = card(number);
        return c ? QuickItems::named(c, name) : nullptr;
    }
    QString notice() { return textOf(find(QStringLiteral("appNoticeText"))); }
    // A reference into the running server: what a test changes here is what the server's next
    // answer is built from.
    StandinArchiveExportsStore& exports() { return m_server.state<StandinArchiveExportsStore>(); }
    QString personalKey() const { return StandinArchiveExportsStore::personalKey(m_accountId); }
    // The family behind the chip archiveExportScope_1, as chip 0 is the personal archive. The list
    // must not be empty, which seedFor in initTestCase provides.
    qint64 firstFamily() {
        return m_server.state<StandinFamiliesStore>().familiesOf(m_accountId).constFirst()->id;
    }
    // Counts orders only. Reads go to the same path with GET, so the bare number of requests would
    // also grow whenever the page loads.
    int posts() {
        int count = 0;
        for (const StandinRequest& r : m_server.requestsTo(QStringLiteral("/exports")))
            count += r.method == "POST";
        return count;
    }
    static QString downloads() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

    void startApp() {
        // The engine goes first, while the services its QML objects use are still registered; only
        // then is the locator emptied for the new start.
        m_engine.reset();
        sl().reset();
        m_platform = std::make_unique<TestPlatform>();
        // The token has to be in place before startup runs, so that the application comes up
        // signed in and shows the home content waited for below.
        m_platform->signIn(m_server.state<StandinAuthStore>().issueToken(m_accountId), kEmail);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        const PlatformRegistry registry = m_platform->registry();
        await(Quillane::startup(*m_engine, registry));
        QVERIFY(window());
        window()->resize(1440, 900);
        QTRY_VERIFY(window()->isExposed());
        QTRY_VERIFY(find(QStringLiteral("homeContentView")));
        QVERIFY(pagesAtRest(window()));
    }
    // As a tapped "archive_export_ready" message opens it.
    void openAsRoute() {
        auto navigation = sl().get<INavigationService>();
        auto opening = navigation->navigateToArchiveExport();
        // The navigation task is handed over rather than awaited, and the test follows the page
        // itself by polling for it. The window serves as the context of the empty callback.
        QCoro::connect(std::move(opening), window(), [] {});
        QTRY_VERIFY(exportPage());
        QVERIFY(pagesAtRest(window()));
        QTRY_COMPARE_WITH_TIMEOUT(bloc()->statusName(), QStringLiteral("ready"), 10000);
        // The status "ready" does not by itself mean that the package has arrived, so both are
        // awaited before a test looks at scopes, sizes or parts.
        QTRY_VERIFY(!bloc()->packageLoading());
    }
    void clickDownload(int number) {
        QQuickItem* button = nullptr;
        // The button is looked up again on every retry, because the card may not exist yet or may
        // be rebuilt. It must also be enabled: a click on a disabled button would do nothing and
        // the test would fail later, far from the cause.
        QTRY_VERIFY((button = inCard(number, QStringLiteral("archiveExportPartDownload"))) && button->isEnabled());
        click(button);
    }

private slots:
    void initTestCase() {
        registerAllStandinRoutes(m_server);
        // Port 0 lets the system pick a free port, so the base URL is known only after the start
        // and is handed to the application settings next.
        QVERIFY(m_server.start(0));
        ApiSettings::overrideBaseUrlForTesting(m_server.baseUrl());
        StandinAccount& account =
            m_server.state<StandinAuthStore>().addAccount(QStringLiteral("Ada"), kEmail, QStringLiteral("Secret#12"));
        // The account is a reference into the store, so this reaches the server's copy. The tests
        // compare English texts such as "Archive saved" and depend on it.
        account.language = QStringLiteral("en");
        m_accountId = account.id;
        m_server.state<StandinFamiliesStore>().seedFor(m_accountId);
        QVERIFY(QDir().mkpath(downloads()));
    }
    void cleanupTestCase() {
        // Torn down here in the same order as in startApp, while the server is still running.
        m_engine.reset();
        sl().reset();
    }

    void mainRoad() {
        startApp();
        openAsRoute();
        // The personal scope chosen among the family chips; the server's three part sizes.
        const int families = int(m_server.state<StandinFamiliesStore>().familiesOf(m_accountId).size());
        // Chips are numbered from 0 for the personal archive, then 1 to the number of families;
        // with two families the last is archiveExportScope_2. At least two are needed for that
        // last chip to differ from chip 1.
        QVERIFY(families >= 2);
        QCOMPARE(textOf(find(QStringLiteral("archiveExportTitle"))), QStringLiteral("Archive export"));
        QCOMPARE(find(QStringLiteral("archiveExportScope_0"))->property("label").toString(), QStringLiteral("My archive"));
        QVERIFY(find(QStringLiteral("archiveExportScope_0"))->property("checked").toBool());
        QVERIFY(find(QStringLiteral("archiveExportScope_%1").arg(families)));
        QVERIFY(!find(QStringLiteral("archiveExportScope_1"))->property("checked").toBool());
        QStringList sizes;
        for (int i = 0; i < 3; ++i)
            sizes << find(QStringLiteral("archiveExportChunk_%1").arg(i))->property("label").toString();
        QCOMPARE(sizes, (QStringList{"1 GB", "1.5 GB", "5 GB"}));
        QVERIFY(find(QStringLiteral("archiveExportChunk_0"))->property("checked").toBool());
        QVERIFY(!find(QStringLiteral("archiveExportList")));
        shoot(QStringLiteral("archive_export_before_any"));

        // Start: no question before any export; the note while the stand-in prepares it.
        click(find(QStringLiteral("archiveExportChunk_1")));
        QTRY_VERIFY(find(QStringLiteral("archiveExportChunk_1"))->property("checked").toBool());
        click(find(QStringLiteral("archiveExportStart")));
        QTRY_COMPARE(posts(), 1);
        // The absence of a dialog cannot be polled for, so the test gives one time to appear
        // before checking that none did.
        QTest::qWait(200);
        QVERIFY(!find(QStringLiteral("dialogActions")));
        // The second size chip, "1.5 GB", must arrive as 3 × 2^29 = 1610612736 bytes, not as the
        // first chip's default.
        QCOMPARE(exports().current.value(personalKey()).chunkBytes, 3LL << 29);
        QTRY_VERIFY(find(QStringLiteral("archiveExportProcessingNote")));
        shoot(QStringLiteral("archive_export_processing"));
        QTRY_VERIFY_WITH_TIMEOUT(card(1), 30000);
        QVERIFY(!find(QStringLiteral("archiveExportProcessingNote")));
        QCOMPARE(textOf(inCard(1, QStringLiteral("archiveExportPartMeta"))).section(QStringLiteral(" · "), 2, 2),
                 QStringLiteral("5 of 5 downloads left"));

        // Download through the save dialog into Downloads.
        const QString target = QDir(downloads()).filePath(QStringLiteral("archive_personal_part_1.zip"));
        m_platform->dialogs->saveFile = SaveFileChoice{target, false};
        // A copy taken once the export is finished; its id is needed for the part's path, and its
        // first part's size for the expected bytes further down.
        const StandinArchiveExport personal = exports().current.value(personalKey());
        const QString partPath = standinArchivePartPath(personal.id, 1);
        // One pause of 2.5 seconds after 3 MiB keeps the download on screen long enough for the
        // progress checks. Without it a local transfer could end between two polls. The fault must
        // be set before the click that starts the request.
        m_server.setFault(partPath, StandinFault{.times = 1, .stallAfterBytes = 3 * 1024 * 1024, .stallMs = 2500});
        clickDownload(1);
        QTRY_VERIFY(inCard(1, QStringLiteral("archiveExportPartProgress")));
        QTRY_VERIFY(textOf(inCard(1, QStringLiteral("archiveExportPartPercent"))).endsWith(QLatin1Char('%')));
        QCOMPARE(m_platform->dialogs->lastSuggestedName, QStringLiteral("archive_personal_part_1.zip"));
        QCOMPARE(m_platform->dialogs->lastFolder, downloads());
        QVERIFY(!inCard(1, QStringLiteral("archiveExportPartProgress"))->property("indeterminate").toBool());
        QVERIFY(textOf(inCard(1, QStringLiteral("archiveExportPartPercent"))).startsWith(QStringLiteral("DOWNLOADING ")));
        // The tick counts finished saves since the page opened. The notice is compared right after
        // it without a retry, so it has to be up by the time the tick changes.
        QTRY_COMPARE_WITH_TIMEOUT(bloc()->savedTick(), 1, 30000);
        QCOMPARE(notice(), QStringLiteral("Archive saved"));
        QTRY_COMPARE(textOf(inCard(1, QStringLiteral("archiveExportPartMeta"))).section(QStringLiteral(" · "), 2, 2),
                     QStringLiteral("4 of 5 downloads left"));
        QVERIFY(!inCard(1, QStringLiteral("archiveExportPartProgress")));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Hashes the whole saved file, so a gap or a repeated block around the pause would show as
        // well as a wrong length.
        QCOMPARE(QCryptographicHash::hash(saved.readAll(), QCryptographicHash::Sha256),
                 QCryptographicHash::hash(standinArchivePartBytes(personal.id, 1, 0, personal.parts.first().bytes),
                                          QCryptographicHash::Sha256));

        // A family's finished export of three parts, without an expiry, the third with no downloads
        // left: while one downloads, the others wait.
        const qint64 family = firstFamily();
        // Kept as a reference so that the two changes below land in the store. They must be made
        // before the family chip is clicked, because that click makes the page load this export.
        StandinArchiveExport& seeded = exports().seedFinished(
            StandinArchiveExportsStore::familyKey(family), {3 * 1024 * 1024, 2 * 1024 * 1024, 1024 * 1024 + 3});
        seeded.expiresAt = 0;
        seeded.parts[2].downloadsLeft = 0;
        // Part 2 holds 2 MiB and the pause comes after 1 MiB, so the percentage rests at 50% for
        // six seconds, during which the other buttons are checked and both pictures taken.
        m_server.setFault(standinArchivePartPath(seeded.id, 2),
                          StandinFault{.times = 1, .stallAfterBytes = 1024 * 1024, .stallMs = 6000});
        m_platform->dialogs->saveFile = SaveFileChoice{QDir(downloads()).filePath(QStringLiteral("archive_family_part_2.zip")), false};
        click(find(QStringLiteral("archiveExportScope_1")));
        QTRY_VERIFY(card(3));
        // The part has 1048576 + 3 bytes, which rounds to "1.0 MB"; parts[2] in the store is card
        // 3 on the page.
        QCOMPARE(textOf(inCard(3, QStringLiteral("archiveExportPartMeta"))),
                 QStringLiteral("10 files · 1.0 MB · 0 of 5 downloads left"));
        QVERIFY(!inCard(3, QStringLiteral("archiveExportPartDownload"))->isEnabled());
        clickDownload(2);
        QTRY_VERIFY(textOf(inCard(2, QStringLiteral("archiveExportPartPercent"))).endsWith(QStringLiteral("50%")));
        QCOMPARE(m_platform->dialogs->lastSuggestedName, QStringLiteral("archive_family_part_2.zip"));
        // Part 1 still has downloads left and is disabled only because part 2 is being fetched.
        // Once that ends its button comes back, while part 3 stays disabled for want of downloads.
        QVERIFY(!inCard(1, QStringLiteral("archiveExportPartDownload"))->isEnabled());
        QVERIFY(!inCard(3, QStringLiteral("archiveExportPartDownload"))->isEnabled());
        shootBothThemes(QStringLiteral("archive_export_downloading"));
        // The count goes on from the personal part saved before, so choosing another scope must
        // not start it again at zero.
        QTRY_COMPARE_WITH_TIMEOUT(bloc()->savedTick(), 2, 30000);
        QCOMPARE(notice(), QStringLiteral("Archive saved"));
        QTRY_VERIFY(inCard(1, QStringLiteral("archiveExportPartDownload"))->isEnabled());
        QVERIFY(!inCard(3, QStringLiteral("archiveExportPartDownload"))->isEnabled());

        // Back to the personal export: ordering again asks first; Cancel orders nothing.
        click(find(QStringLiteral("archiveExportScope_0")));
        QTRY_VERIFY(card(1));
        click(find(QStringLiteral("archiveExportStart")));
        QTRY_VERIFY(labelled(QStringLiteral("Order again")));
        QVERIFY(find(QStringLiteral("dialogActions")));
        shoot(QStringLiteral("archive_export_reorder_dialog"));
        click(labelled(QStringLiteral("Cancel")));
        QTRY_VERIFY(!labelled(QStringLiteral("Order again")));
        // Still the one order from the start of the test; Cancel must not add a second.
        QCOMPARE(posts(), 1);

        // Ordered again, and the stand-in fails it: the failed note; a later start still asks.
        exports().finishAs = QStringLiteral("failed");
        click(find(QStringLiteral("archiveExportStart")));
        QTRY_VERIFY(labelled(QStringLiteral("Order again")));
        click(labelled(QStringLiteral("Order again")));
        QTRY_COMPARE(posts(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("archiveExportFailedNote")), 30000);
        // The parts of the earlier, finished export must not remain beside the failed note.
        QVERIFY(!card(1));
        shoot(QStringLiteral("archive_export_failed"));
        click(find(QStringLiteral("archiveExportStart")));
        QTRY_VERIFY(labelled(QStringLiteral("Order again")));
        click(labelled(QStringLiteral("Cancel")));
        exports().finishAs = QStringLiteral("done");

        // Its back button pops the route.
        click(find(QStringLiteral("archiveExportBack")));
        QTRY_VERIFY(!exportPage());
    }

    // From the settings row it opens in place; its back button closes it there.
    void fromTheSettingsRow() {
        startApp();
        auto* menu = find(QStringLiteral("homeContentView"))->property("menu").value<HomeMenuBloc*>();
        // The menu has to finish its own initialization before an entry is selected, and the
        // settings row is looked for only after that selection.
        QTRY_VERIFY(menu && menu->initialized());
        menu->changeSelectMenu(4);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = find(QStringLiteral("settingsArchiveExportRow"))));
        // Below the fold: scrolled there as the wheel would.
        QQuickItem* content = find(QStringLiteral("settingsContent"));
        // How far the row's lower edge lies under the window's. With the edge at 1000 in a window
        // 900 high this is 100, and the content moves by 140, leaving the row 40 above the bottom
        // and within reach of the click.
        const qreal below = row->mapToScene(QPointF(0, row->height())).y() - window()->height();
        if (below > 0)
            content->setProperty("contentY", content->property("contentY").toReal() + below + 40);
        click(row);
        QTRY_VERIFY(exportPage());
        QTRY_COMPARE_WITH_TIMEOUT(bloc()->statusName(), QStringLiteral("ready"), 10000);
        QTRY_VERIFY(find(QStringLiteral("archiveExportScope_0")));
        // The page takes the place of the settings content instead of lying over it, and the back
        // button must bring that content back.
        QVERIFY(!find(QStringLiteral("settingsContent")));
        QTRY_VERIFY(!bloc()->packageLoading());
        shoot(QStringLiteral("archive_export_in_settings"));
        click(find(QStringLiteral("archiveExportBack")));
        QTRY_VERIFY(!exportPage());
        QTRY_VERIFY(find(QStringLiteral("settingsContent")));
    }

    // The real save dialog: it opens in Downloads offering the part's name; dismissed, nothing is
    // asked of the server, nothing written, nothing said.
    void realSaveDialog() {
        exports().seedFinished(personalKey(), {64 * 1024});
        startApp();
        // Done after startApp, which empties the locator and sets it up from the test platform,
        // and before the page opens, so that the page works with the real dialog.
        sl().registerSingleton<IDialogsService>(std::make_shared<QuickDialogsService>());
        openAsRoute();
        QTRY_VERIFY(card(1));
        const StandinArchiveExport current = exports().current.value(personalKey());
        // Forgets the requests made while loading, so that those checked at the end come from the
        // dialog alone.
        m_server.clearRequests();
        // Hidden files are listed too, so a partial download under a dotted name would also be
        // noticed. Files left by earlier tests do no harm, because the same list is compared
        // before and after.
        const QStringList before = QDir(downloads()).entryList(QDir::Files | QDir::Hidden);
        clickDownload(1);
        QObject* dialog = nullptr;
        // The dialog is a plain child object of the page, not a visual item, so it is recognised
        // by its class name. The search repeats because the dialog may appear only some time after
        // the click.
        QTRY_VERIFY([&] {
            for (QObject* child : exportPage()->children())
                if (QByteArray(child->metaObject()->className()).contains("FileDialog"))
                    dialog = child;
            return dialog != nullptr;
        }());
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("fileMode").toInt(), 2); // FileDialog.SaveFile
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(downloads()));
        QCOMPARE(dialog->property("selectedFile").toUrl(),
                 QUrl::fromLocalFile(QDir(downloads()).filePath(QStringLiteral("archive_personal_part_1.zip"))));
        // Nothing downloads while the user is still choosing the place.
        QVERIFY(!bloc()->downloading());
        QVERIFY(!inCard(1, QStringLiteral("archiveExportPartDownloading")));
        QVERIFY(!inCard(1, QStringLiteral("archiveExportPartProgress")));
        shoot(QStringLiteral("archive_export_real_save_dialog"));
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(!bloc()->downloading());
        QTRY_VERIFY(inCard(1, QStringLiteral("archiveExportPartDownload"))->isEnabled());
        // Leaves time for a late request or file to show up before the checks that there is none.
        QTest::qWait(300);
        QVERIFY(m_server.requestsTo(standinArchivePartPath(current.id, 1)).isEmpty());
        QCOMPARE(QDir(downloads()).entryList(QDir::Files | QDir::Hidden), before);
        QCOMPARE(bloc()->errorTick(), 0);
        QVERIFY(notice().isEmpty());
    }

    // The real save dialog accepted over a file already there: Qt's own dialog did not ask to replace
    // it, so the file stays, nothing is asked of the server, and the notice says why.
    void realSaveDialogOverAnExistingFile() {
        exports().seedFinished(personalKey(), {64 * 1024});
        startApp();
        sl().registerSingleton<IDialogsService>(std::make_shared<QuickDialogsService>());
        openAsRoute();
        QTRY_VERIFY(card(1));
        const StandinArchiveExport current = exports().current.value(personalKey());
        const QString target = QDir(downloads()).filePath(QStringLiteral("archive_personal_part_1.zip"));
        QVERIFY(QDir().mkpath(downloads()));
        {
            // The inner block closes the file, so its text is on disk before the dialog is
            // accepted. Opening with WriteOnly also empties any archive an earlier test saved
            // under this name.
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("last year's archive");
        }
        m_server.clearRequests();
        clickDownload(1);
        QObject* dialog = nullptr;
        QTRY_VERIFY([&] {
            for (QObject* child : exportPage()->children())
                if (QByteArray(child->metaObject()->className()).contains("FileDialog"))
                    dialog = child;
            return dialog != nullptr;
        }());
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(target));
        // Called by name, since the dialog is known here only as a QObject.
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_COMPARE(notice(), QStringLiteral("A file with this name already exists"));
        QCOMPARE(bloc()->downloadFailureName(), QStringLiteral("fileExists"));
        QVERIFY(!bloc()->downloading());
        shoot(QStringLiteral("archive_export_file_exists"));
        QVERIFY(m_server.requestsTo(standinArchivePartPath(current.id, 1)).isEmpty());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reading the old text back shows that the file was neither replaced nor emptied by an
        // attempt to open it for writing.
        QCOMPARE(file.readAll(), QByteArray("last year's archive"));
        QVERIFY(QFile::remove(target));
    }
};

// Creates an application with a GUI, which the windows and mouse clicks need.
QTEST_MAIN(TestArchiveExportUi)
#include "tst_archive_export_ui.moc"
