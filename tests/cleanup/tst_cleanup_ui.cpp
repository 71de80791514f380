// The clean-up review under a display against the stand-in, in a window that hosts the section as
// the desktop home does (one section at a time, the trash beside it): a card dragged left with real
// mouse events goes to the trash and the trash section lists it, the green button keeps, undo brings
// the card back, a drag during a fly-out decides nothing more, the review runs to its end; the
// narrow layout, the error view, the title-only states and the preview of another host fetched
// without the token. With QUILLANE_SHOTS_DIR set it saves a picture of each state there.
#include "../home/home_test_support.h"
#include "raw_http_server.h"

#include "app_entry.h"
#include "core/design/theme_settings.h"
#include "core/services/snackbar_service.h"
#include "data/profile/ai_access_cache.h"
#include "presentation/cleanup/cleanup_bloc.h"
#include "presentation/trash/trash_bloc.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_cleanup.h"
#include "standin_media_store.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
const char* kWindow =
    "import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
    "ApplicationWindow { width: 1280; height: 900; visible: true; color: Theme.colors.background\n"
    "  property real hostWidth: width\n"
    "  property string section: 'cleanup'\n"
    "  Loader { width: hostWidth; height: parent.height\n"
    "    sourceComponent: section === 'trash' ? trashSection : cleanupSection }\n"
    "  Component { id: cleanupSection; CleanupPage { objectName: 'cleanupHost'; embedded: true } }\n"
    "  Component { id: trashSection; TrashPage { objectName: 'trashHost'; embedded: true } }\n"
    "  AppNoticeHost { objectName: 'noticeHost' }\n"
    "}\n";

void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}
} // namespace

class TestCleanupUi : public QObject {
    Q_OBJECT
    SignedInStandin m_standin;
    RawHttpServer m_otherHost;
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_window = nullptr;
    qint64 m_viewingFamily = 0;
    QList<qint64> m_suggested;

    QList<QQuickItem*> items() {
        QQuickItem* root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        QList<QQuickItem*> out;
        collect(root, out);
        return out;
    }
    QQuickItem* find(const QString& name) {
        for (auto* item : items())
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(300);
        QVERIFY(m_window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    QPoint centreOf(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem* item) {
        QVERIFY(item);
        QTest::qWait(200);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(item));
    }
    CleanupBloc* bloc() {
        QQuickItem* screen = find(QStringLiteral("cleanupScreen"));
        return screen ? screen->property("bloc").value<CleanupBloc*>() : nullptr;
    }
    QQuickItem* content() { return find(QStringLiteral("cleanupContent")); }
    QQuickItem* deck() { return find(QStringLiteral("cleanupDeck")); }
    bool deckBusy() { return deck() && deck()->property("busy").toBool(); }
    void waitLoaded() {
        QTRY_VERIFY(bloc());
        QTRY_COMPARE_WITH_TIMEOUT(bloc()->statusName(), QStringLiteral("loaded"), 10000);
        QTRY_VERIFY(!deckBusy());
        QTRY_VERIFY(!bloc()->isSaving() && !bloc()->isUndoing());
    }
    qint64 frontId() { return bloc()->state().files.isEmpty() ? 0 : bloc()->state().files.first().id; }
    StandinCleanupStore& cleanup() { return m_standin.server.state<StandinCleanupStore>(); }
    StandinMediaStore& media() { return m_standin.server.state<StandinMediaStore>(); }
    void selectFamily(qint64 id, FamilyRole role) {
        sl().get<WorkspaceCubit>()->selectFamily(id, QStringLiteral("Family"), role == FamilyRole::owner, role);
    }
    // Drags the front card horizontally by `dx` in small steps, as a hand would; `release` false
    // keeps the button down.
    void drag(int dx, bool release = true) {
        QQuickItem* card = find(QStringLiteral("cleanupFrontCard"));
        QVERIFY(card);
        QPoint p = centreOf(card);
        QTest::mousePress(m_window, Qt::LeftButton, {}, p);
        // The events carry their own times: 16 ms apart, a hand's pace (the distance decides, not
        // the speed).
        const int steps = 24;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(m_window, p + QPoint(dx * i / steps, 4 * i / steps), 16);
        if (release)
            QTest::mouseRelease(m_window, Qt::LeftButton, {}, p + QPoint(dx, 4), 16);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_standin.start());
        const qint64 personal = media().personalSpace(m_standin.accountId);
        for (int i = 0; i < 150; ++i) {
            StandinMediaRecord r;
            r.shotAtSecs = 1700000000 - qint64(i) * 3600;
            r.pool = quint8(i % 24);
            r.sizeBytes = 2'000'000 + quint32(i) * 1000;
            r.width = 2048;
            r.height = 1536;
            media().addMedia(personal, r);
        }
        standinSuggestCleanup(m_standin.server, personal, 36, 3);
        m_suggested = cleanup().suggestions.value(personal);
        // One preview on another host: the token must not go there.
        m_otherHost.script = [](const QByteArray&) { return RawHttpReply::status(404, "Not Found"); };
        cleanup().previewOverrides.insert(m_suggested.at(4), m_otherHost.url(QStringLiteral("/p/other.jpg")).toString());
        // The last suggestion has no dimensions: its badge shows the size alone.
        media().find(m_suggested.last())->width = 0;
        for (const StandinFamily* family : m_standin.server.state<StandinFamiliesStore>().familiesOf(m_standin.accountId))
            if (family->roles.value(m_standin.accountId) == u"member_view")
                m_viewingFamily = family->id;

        m_engine = new QQmlApplicationEngine;
        Quillane::configureEngine(*m_engine);
        m_engine->loadData(kWindow);
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        sl().get<SnackbarServiceImpl>()->attachPresenter(m_window->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
    }
    void cleanupTestCase() {
        delete m_engine;
        sl().reset();
    }

    void dragLeftTrashes() {
        waitLoaded();
        QCOMPARE(bloc()->fileCount(), 30);
        QVERIFY(find(QStringLiteral("cleanupStatsHeader")));
        QVERIFY(!find(QStringLiteral("cleanupUndoButton"))->property("active").toBool());
        shoot(QStringLiteral("cleanup_stats_header"));
        const qint64 id = frontId();
        QQuickItem* stamp = find(QStringLiteral("cleanupTrashStamp"));
        QVERIFY(stamp);
        QCOMPARE(stamp->opacity(), 0.0);
        const int width = int(deck()->width());
        drag(-int(width * 0.35), false);
        QTRY_VERIFY(find(QStringLiteral("cleanupTrashStamp"))->opacity() > 0.9);
        shoot(QStringLiteral("cleanup_drag_light"));
        auto* theme = m_engine->singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
        const QString before = theme->storedId();
        theme->choose(QStringLiteral("dark"));
        QTRY_VERIFY(theme->dark());
        QTest::qWait(1500); // the palette's colours move over
        shoot(QStringLiteral("cleanup_drag_dark"));
        theme->choose(before.isEmpty() ? QStringLiteral("light") : before);
        QQuickItem* card = find(QStringLiteral("cleanupFrontCard"));
        QTest::mouseRelease(m_window, Qt::LeftButton, {},
                            QPoint(int(card->mapToScene(QPointF(card->width() / 2, 0)).x() + deck()->property("offsetX").toReal()),
                                   centreOf(deck()).y() + 4), 16);
        QTRY_VERIFY(frontId() != id);
        waitLoaded();
        QCOMPARE(cleanup().log.last(), QStringLiteral("decide %1 trash").arg(id));
        QVERIFY(media().find(id)->trashed());
        QVERIFY(find(QStringLiteral("cleanupUndoButton"))->property("active").toBool());
    }

    void shortDragSpringsBack() {
        waitLoaded();
        const qint64 id = frontId();
        drag(-int(deck()->width() * 0.1));
        QTRY_VERIFY(!deckBusy());
        QCOMPARE(frontId(), id);
        QCOMPARE(deck()->property("offsetX").toReal(), 0.0);
    }

    void keepButtonAndUndo() {
        waitLoaded();
        const qint64 id = frontId();
        const qsizetype before = cleanup().log.size();
        click(find(QStringLiteral("cleanupKeepButton")));
        // A second press while the card flies out does nothing.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(find(QStringLiteral("cleanupTrashButton"))));
        waitLoaded();
        QCOMPARE(cleanup().log.last(), QStringLiteral("decide %1 keep").arg(id));
        QCOMPARE(cleanup().log.size(), before + 1);
        const int logged = int(cleanup().log.size());

        // Undo twice: the kept card, then the trashed one, each back in front.
        click(find(QStringLiteral("cleanupUndoButton")));
        QTRY_COMPARE(frontId(), id);
        waitLoaded();
        const qint64 trashed = m_suggested.first();
        click(find(QStringLiteral("cleanupUndoButton")));
        QTRY_COMPARE(frontId(), trashed);
        waitLoaded();
        QTRY_COMPARE(cleanup().log.size(), logged + 2);
        QVERIFY(!media().find(trashed)->trashed());
        QTRY_VERIFY(!find(QStringLiteral("cleanupUndoButton"))->property("active").toBool());
    }

    // A card dragged to the trash is in the trash section; back in the clean-up section a new
    // review starts without it.
    void trashSectionListsTheTrashedFile() {
        waitLoaded();
        const qint64 id = frontId();
        drag(-int(deck()->width() * 0.35));
        QTRY_VERIFY(frontId() != id);
        waitLoaded();
        QCOMPARE(cleanup().log.last(), QStringLiteral("decide %1 trash").arg(id));

        m_window->setProperty("section", QStringLiteral("trash"));
        const auto trash = [this] {
            QQuickItem* screen = find(QStringLiteral("trashScreen"));
            return screen ? screen->property("bloc").value<TrashBloc*>() : nullptr;
        };
        QTRY_VERIFY(trash());
        QTRY_VERIFY_WITH_TIMEOUT(!trash()->isLoading(), 10000);
        const auto shownCell = [this](qint64 mediaId) {
            for (QQuickItem* cell : items())
                if (cell->objectName() == u"trashCell" && cell->isVisible() &&
                    cell->property("file").toMap().value(QStringLiteral("id")).toLongLong() == mediaId)
                    return true;
            return false;
        };
        QTRY_VERIFY(shownCell(id));
        QTest::qWait(1000); // the thumbnails
        shoot(QStringLiteral("cleanup_trashed_in_trash"));

        m_window->setProperty("section", QStringLiteral("cleanup"));
        waitLoaded();
        QVERIFY(!bloc()->canUndo());
        for (const CleanupFileEntity& file : bloc()->state().files)
            QVERIFY(file.id != id);
    }

    // A drag that begins while the card flies out and goes on after it has left starts no second
    // decision: the next card is in front, at rest, and the drag's release decides nothing.
    void dragDuringFlyOutDecidesOnce() {
        waitLoaded();
        const qint64 id = frontId();
        const qint64 next = bloc()->state().files.at(1).id;
        const qsizetype logged = cleanup().log.size();
        click(find(QStringLiteral("cleanupKeepButton")));
        QVERIFY(deckBusy());
        const QPoint p = centreOf(find(QStringLiteral("cleanupFrontCard")));
        const int dx = -int(deck()->width() * 0.4);
        QTest::mousePress(m_window, Qt::LeftButton, {}, p);
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(m_window, p + QPoint(dx * i / 24, 0), 16);
        QTRY_COMPARE(frontId(), next); // flown out and answered, the button still down
        QVERIFY(!deckBusy());
        for (int i = 7; i <= 24; ++i)
            QTest::mouseMove(m_window, p + QPoint(dx * i / 24, 0), 16);
        QCOMPARE(deck()->property("offsetX").toReal(), 0.0);
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, p + QPoint(dx, 0), 16);
        QTest::qWait(400);
        waitLoaded();
        QCOMPARE(cleanup().log.size(), logged + 1);
        QCOMPARE(cleanup().log.last(), QStringLiteral("decide %1 keep").arg(id));
        QCOMPARE(frontId(), next);
        QCOMPARE(deck()->property("offsetX").toReal(), 0.0);
        QVERIFY(find(QStringLiteral("cleanupFrontCard")));
    }

    void otherHostGetsNoToken() {
        waitLoaded();
        QTRY_VERIFY_WITH_TIMEOUT(!m_otherHost.requestHeads.isEmpty(), 10000);
        for (const QByteArray& head : m_otherHost.requestHeads)
            QVERIFY(!head.toLower().contains("authorization"));
    }

    void narrowBelow700_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("699") << 699 << true;
        QTest::newRow("700") << 700 << false;
    }
    void narrowBelow700() {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        waitLoaded();
        QQuickItem* before = deck();
        m_window->setProperty("hostWidth", width);
        QTRY_COMPARE(content()->property("narrow").toBool(), narrow);
        QCOMPARE(deck(), before); // the same deck in both layouts
        if (narrow) {
            QCOMPARE(deck()->width(), content()->width());
            QVERIFY(find(QStringLiteral("cleanupSizeBadge")));
            QTest::qWait(1500); // the preview decoded again at the new size
            shoot(QStringLiteral("cleanup_narrow_699"));
            // A tap on the card hides the statistics, the buttons and the badge.
            click(find(QStringLiteral("cleanupFrontCard")));
            QTRY_COMPARE(find(QStringLiteral("cleanupActionBar"))->opacity(), 0.0);
            QVERIFY(!find(QStringLiteral("cleanupSizeBadge")));
            click(find(QStringLiteral("cleanupFrontCard")));
            QTRY_COMPARE(find(QStringLiteral("cleanupActionBar"))->opacity(), 1.0);
        } else {
            QVERIFY(deck()->width() <= 640);
        }
        m_window->setProperty("hostWidth", 1280);
    }

    void errorViewRetries() {
        waitLoaded();
        m_standin.server.setFault(QStringLiteral("/cleanup/stats"), StandinFault{.status = 500, .times = 1});
        bloc()->start();
        QTRY_VERIFY(find(QStringLiteral("cleanupErrorView")));
        shoot(QStringLiteral("cleanup_error_retry"));
        click(find(QStringLiteral("cleanupRetryButton")));
        waitLoaded();
        QVERIFY(!find(QStringLiteral("cleanupErrorView")));
    }

    void decidesToTheEnd() {
        waitLoaded();
        const int total = int(m_suggested.size());
        int guard = 0;
        while (bloc()->fileCount() > 0 && ++guard < 80) {
            const qint64 id = frontId();
            if (id == m_suggested.last()) {
                // A file without dimensions shows only its size.
                QVERIFY(!find(QStringLiteral("cleanupDimensionsText")));
            }
            click(find(guard % 2 ? QStringLiteral("cleanupKeepButton") : QStringLiteral("cleanupTrashButton")));
            QTRY_VERIFY(frontId() != id);
            QTRY_VERIFY(!deckBusy());
        }
        QTRY_VERIFY(find(QStringLiteral("cleanupEmptyView")));
        waitLoaded();
        QVERIFY(cleanup().decisions.size() >= total);
        QCOMPARE(find(QStringLiteral("cleanupFreeCard"))->property("value").toString(), QStringLiteral("0 B"));
        // With no cards left the layout is wide at any width.
        m_window->setProperty("hostWidth", 600);
        QTest::qWait(100);
        QVERIFY(!content()->property("narrow").toBool());
        m_window->setProperty("hostWidth", 1280);
        shoot(QStringLiteral("cleanup_all_clean"));
    }

    void titleOnlyWithoutTheRight() {
        // AI features off in the personal space.
        sl().get<AiAccessCache>()->setPersonal(false);
        QTRY_VERIFY(!bloc());
        QVERIFY(find(QStringLiteral("cleanupTitle")));
        QVERIFY(!find(QStringLiteral("cleanupContent")));
        sl().get<AiAccessCache>()->setPersonal(true);
        QTRY_VERIFY(bloc());
        // A family role without the clean-up right.
        selectFamily(m_viewingFamily, FamilyRole::memberView);
        QTRY_VERIFY(find(QStringLiteral("cleanupScreen")));
        QTRY_VERIFY(!bloc());
        QVERIFY(find(QStringLiteral("cleanupTitle")));
        QVERIFY(!find(QStringLiteral("archiveScopeSelector")));
        QVERIFY(!find(QStringLiteral("cleanupContent")));
        sl().get<WorkspaceCubit>()->selectPersonal();
        QTRY_VERIFY(bloc());
    }
};

QTEST_MAIN(TestCleanupUi)
#include "tst_cleanup_ui.moc"
