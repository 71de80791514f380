// Moving and copying media under a display: the signed-in application against the seeded stand-in,
// the flows started as the gallery and the album page start them, the sheets driven with the mouse.
// With QUILLANE_SHOTS_DIR set it saves pictures of the sheets, the loader and the transfer sheet,
// light and dark.
#include "gallery_app_harness.h"
#include "pages_at_rest.h"

#include "core/config/app_environment.h"
#include "core/design/qml_popup.h"
#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/move_media/media_transfer_qml.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_albums.h"
#include "standin_families.h"
#include "standin_media_store.h"

#include <QDir>
#include <QtTest>

namespace {
// Adds a parent before its children, hidden items included, so the first match in the list is the
// outermost one. The item must not be null.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}
} // namespace

// One server and one running application serve the whole class, so the tests build on each other.
// Files moved by one test stay moved, and the workspace selected in the copy test stays selected
// for the transfer sheet after it.
class TestMediaTransferUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    // Declared after the server, so the application is destroyed first and does not outlive the
    // server it talks to.
    GalleryAppHarness m_app;
    // Points into the server's account store and is not owned here. It is null until initTestCase
    // finds the account.
    StandinAccount* m_demo = nullptr;

    // Walks the window anew on each call, because sheets and list rows come and go. The pointers
    // are for immediate use and should not be kept across a wait.
    QList<QQuickItem*> items() {
        QList<QQuickItem*> out;
        collect(m_app.window()->contentItem(), out);
        return out;
    }
    // Null means that the item is absent or hidden, which is what the negative checks ask for.
    // Visible does not mean within the window: a row scrolled out of sight can still be found but
    // not clicked.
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
        // Gives running animations time to finish, so the picture does not show a half-risen
        // sheet.
        QTest::qWait(450);
        QVERIFY(m_app.window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // A picture in the light theme and one in the dark.
    void shootBoth(const QString& name) {
        if (qEnvironmentVariableIsEmpty("QUILLANE_SHOTS_DIR"))
            return;
        auto appearance = sl().get<IAppearanceConfigService>();
        // The theme is kept and put back at the end, so taking pictures does not change the look
        // for the tests that follow.
        const QString before = appearance->themeId();
        QVERIFY(appearance->setThemeId(QStringLiteral("light")).ok());
        shoot(name);
        QVERIFY(appearance->setThemeId(QStringLiteral("dark")).ok());
        shoot(name + QStringLiteral("_dark"));
        QVERIFY(appearance->setThemeId(before).ok());
    }
    void click(QQuickItem* item) {
        // The result of find() can be passed in directly, since a missing item fails here. The
        // macro leaves just this helper, so the test itself goes on.
        QVERIFY(item);
        QVERIFY(itemAtRest(item)); // a sheet that just rose settles first
        // The window wants scene coordinates, so the centre is mapped first: an item of 200 x 40
        // at scene position (100, 300) is clicked at (200, 320). The click goes to whatever lies
        // on top there, as a real one would.
        const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_app.window(), Qt::LeftButton, {}, p.toPoint());
    }
    QQuickItem* view() { return find(QStringLiteral("homeContentView")); }
    // Gives the first album of that name or null, so callers check the result before using it. The
    // album still belongs to the store.
    StandinAlbum* album(const QList<StandinAlbum*>& list, const QString& name) {
        for (StandinAlbum* a : list)
            if (a->name == name)
                return a;
        return nullptr;
    }
    const StandinFamily* family(const QString& name) {
        for (const StandinFamily* f : m_server.state<StandinFamiliesStore>().familiesOf(m_demo->id))
            if (f->name == name)
                return f;
        return nullptr;
    }
    // Gives at most n ids in the store's order; an album with fewer files gives what it has.
    QList<qint64> firstOf(const StandinAlbum* a, int n) {
        return m_server.state<StandinMediaStore>().albumMedia(a->id).mid(0, n);
    }
    // An absent notice reads as empty text, which lets a test poll for the notice before it has
    // appeared.
    QString noticeText() {
        QQuickItem* text = find(QStringLiteral("appNoticeText"));
        return text ? text->property("rawText").toString() : QString();
    }

private slots:
    void initTestCase() {
        qputenv("QUILLANE_STANDIN_MEDIA", "600");
        qputenv("QUILLANE_STANDIN_YEARS", "2");
        qputenv("QUILLANE_STANDIN_PASSWORD", "demo-password-1");
        registerAllStandinRoutes(m_server);
        // Port 0 lets the system pick a free one. The address is therefore known only after this
        // call, and baseUrl() is read further down.
        QVERIFY(m_server.start(0));
        m_server.seed();
        auto& auth = m_server.state<StandinAuthStore>();
        m_demo = auth.byEmail(QStringLiteral("demo@quillane.test"));
        QVERIFY(m_demo);
        ApiSettings::overrideBaseUrlForTesting(m_server.baseUrl());
        // Onboarding and tutorial count as done and a token is stored, so startup leads straight
        // to the signed-in home page with nothing lying over it.
        m_app.platform.completeOnboarding();
        m_app.platform.markTutorialSeen();
        m_app.platform.storeToken(auth.issueToken(m_demo->id));
        m_app.registry = m_app.platform.registry();
        await(Quillane::startup(m_app.engine, m_app.registry, Quillane::StartupOptions{}));
        QVERIFY(m_app.window());
        // A fixed size keeps the layout, and with it the rows that are on screen and can be
        // clicked, the same from run to run.
        m_app.window()->resize(1440, 900);
        QTRY_VERIFY_WITH_TIMEOUT(view(), 15000);
    }

    // Files of one album: the source line names it; Cancel sends nothing.
    void theSheetForOneAlbumAndCancel() {
        auto& albums = m_server.state<StandinAlbumsStore>();
        StandinAlbum* kyoto = album(albums.personalOf(m_demo->id), QStringLiteral("Kyoto"));
        QVERIFY(kyoto);
        QVariantList files;
        for (const qint64 id : firstOf(kyoto, 2))
            files.append(QVariantMap{{"id", id}, {"albumId", kyoto->id}});
        // Forgets the requests made so far, so the check at the end sees what this flow alone has
        // sent.
        m_server.clearRequests();
        MoveMediaFlowQml flow;
        flow.start(view(), files, {}, QJSValue());
        QTRY_VERIFY(find(QStringLiteral("moveMediaSourceLine")));
        // The row of another album shows that the list has loaded. Without this wait the check
        // that Kyoto is missing would also pass on an empty list.
        QTRY_VERIFY(find(QStringLiteral("moveMediaAlbumRow_") + QString::number(album(albums.personalOf(m_demo->id), QStringLiteral("Clips"))->id)));
        // The source album is not offered.
        QVERIFY(!find(QStringLiteral("moveMediaAlbumRow_") + QString::number(kyoto->id)));
        shootBoth(QStringLiteral("move_sheet_one_album"));
        click(find(QStringLiteral("moveMediaCancel")));
        // Both names are checked because the sheet's content must be gone as well, not just its
        // frame.
        QTRY_VERIFY(!find(QStringLiteral("moveMediaSheet")) && !find(QStringLiteral("moveMediaTitle")));
        QVERIFY(m_server.requestsTo(QStringLiteral("/media/move-between-albums")).isEmpty());
    }

    // Three files of two personal albums into a family album, with the mouse.
    void moveThreeFilesIntoAFamilyAlbum() {
        auto& albums = m_server.state<StandinAlbumsStore>();
        auto& media = m_server.state<StandinMediaStore>();
        StandinAlbum* lisbon = album(albums.personalOf(m_demo->id), QStringLiteral("Lisbon weekends"));
        StandinAlbum* kyoto = album(albums.personalOf(m_demo->id), QStringLiteral("Kyoto"));
        const StandinFamily* harbour = family(QStringLiteral("Harbour House"));
        QVERIFY(lisbon && kyoto && harbour);
        StandinAlbum* holidays = album(albums.familyOf(harbour->id), QStringLiteral("Holidays"));
        QVERIFY(holidays);
        // The ids are read before the move, because afterwards the same call would give other
        // files. Two from Lisbon and one from Kyoto make the three items of the notice.
        const QList<qint64> fromLisbon = firstOf(lisbon, 2);
        const QList<qint64> fromKyoto = firstOf(kyoto, 1);
        QVariantList files;
        for (const qint64 id : fromLisbon)
            files.append(QVariantMap{{"id", id}, {"albumId", lisbon->id}});
        for (const qint64 id : fromKyoto)
            files.append(QVariantMap{{"id", id}, {"albumId", kyoto->id}});

        MoveMediaFlowQml flow;
        flow.start(view(), files, {}, QJSValue());
        QTRY_VERIFY(find(QStringLiteral("moveMediaFamilyCard")));
        QVERIFY(!find(QStringLiteral("moveMediaSourceLine"))); // two sources
        click(find(QStringLiteral("moveMediaFamilyCard")));
        // Once this row exists the family list has been built, so the families missing from it
        // below are really left out and not just late.
        QTRY_VERIFY(find(QStringLiteral("moveMediaFamilyRow_") + QString::number(harbour->id)));
        QVERIFY(find(QStringLiteral("moveMediaPickFamilyHint")));
        // Neither the viewer's family nor the one being wound up is offered.
        QVERIFY(!find(QStringLiteral("moveMediaFamilyRow_") + QString::number(family(QStringLiteral("Grandma's Albums"))->id)));
        QVERIFY(!find(QStringLiteral("moveMediaFamilyRow_") + QString::number(family(QStringLiteral("Old Mill"))->id)));
        shootBoth(QStringLiteral("move_sheet_family_mode"));
        click(find(QStringLiteral("moveMediaFamilyRow_") + QString::number(harbour->id)));
        QTRY_VERIFY(find(QStringLiteral("moveMediaAlbumRow_") + QString::number(holidays->id)));
        click(find(QStringLiteral("moveMediaAlbumRow_") + QString::number(holidays->id)));
        // The answer comes late, so the loader can be seen over the page.
        m_server.setFault(QStringLiteral("/media/move-between-albums"), StandinFault{.delayMs = 1500, .times = 1});
        // Cleared right before the confirm, so the counts below start from zero.
        m_server.clearRequests();
        click(find(QStringLiteral("moveMediaConfirm")));
        QTRY_COMPARE(m_server.requestsTo(QStringLiteral("/media/move-between-albums")).size(), 1);
        shoot(QStringLiteral("move_loader"));
        // Three files from two source albums take two requests. The longer limit leaves room for
        // the first answer, which is held for 1.5 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(QStringLiteral("/media/move-between-albums")).size(), 2, 10000);
        // The notice adds up the results of both requests, 2 + 1, instead of reporting each source
        // album by itself.
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(), QStringLiteral("Moved 3 items → Holidays"), 10000);
        shoot(QStringLiteral("move_notice"));
        // The stand-in's records carry the new album and the family's space.
        for (const qint64 id : fromLisbon + fromKyoto) {
            QVERIFY(media.albumMedia(holidays->id).contains(id));
            QCOMPARE(media.spaceOf(id), std::optional<qint64>(StandinMediaStore::familySpace(harbour->id)));
        }
        // A move takes the file out of its old album, unlike the copy in the next test.
        QVERIFY(!media.albumMedia(lisbon->id).contains(fromLisbon.first()));
    }

    // From the family's album into a personal one.
    void copyFromTheFamilyIntoAPersonalAlbum() {
        auto& albums = m_server.state<StandinAlbumsStore>();
        auto& media = m_server.state<StandinMediaStore>();
        const StandinFamily* harbour = family(QStringLiteral("Harbour House"));
        StandinAlbum* everyday = album(albums.familyOf(harbour->id), QStringLiteral("Everyday"));
        // An album near the top of the list, so that its row is on screen.
        StandinAlbum* target = album(albums.personalOf(m_demo->id), QStringLiteral("Kyoto"));
        QVERIFY(everyday && target);
        // The arguments of the flow below name the source album but no family, so the workspace is
        // switched to the family before the flow starts.
        sl().get<WorkspaceCubit>()->selectFamily(harbour->id, harbour->name, true, FamilyRole::owner);
        const QList<qint64> chosen = firstOf(everyday, 2);
        QVariantList files;
        for (const qint64 id : chosen)
            files.append(QVariantMap{{"id", id}, {"albumId", everyday->id}});
        // Kyoto has already lost a file to the move test, so its size is measured here instead of
        // being assumed.
        const qsizetype before = media.albumMedia(target->id).size();

        CopyMediaFlowQml flow;
        flow.start(view(), files, {{"sourceAlbumId", everyday->id}}, QJSValue());
        QTRY_VERIFY(find(QStringLiteral("moveMediaSourceLine")));
        QTRY_VERIFY(find(QStringLiteral("moveMediaAlbumRow_") + QString::number(target->id)));
        QVERIFY(find(QStringLiteral("moveMediaPersonalCard")));
        shootBoth(QStringLiteral("copy_sheet"));
        // A copy from a family opens on the personal albums, so the row can be clicked without
        // touching the personal card first.
        click(find(QStringLiteral("moveMediaAlbumRow_") + QString::number(target->id)));
        click(find(QStringLiteral("moveMediaConfirm")));
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(), QStringLiteral("Copied 2 items → Kyoto"), 10000);
        QCOMPARE(media.albumMedia(target->id).size(), before + 2);
        // The family keeps its own.
        for (const qint64 id : chosen)
            QVERIFY(media.albumMedia(everyday->id).contains(id));
    }

    // The transfer sheet for albums of a family: the personal space is chosen at once.
    void theTransferSheetFromAFamily() {
        const StandinFamily* harbour = family(QStringLiteral("Harbour House"));
        // The sheet is created directly from its QML with the properties a caller would give, so
        // its own choices are tested without a transfer being carried out.
        QObject* sheet = createQmlPopup(view(), QUrl(QStringLiteral("qrc:/Quillane/presentation/albums/AlbumsTransferSheetWidget.qml")),
                                        {{"currentFamilyId", harbour->id}, {"copy", false}, {"albumCount", 2}});
        QVERIFY(sheet);
        // The sheet is known here as a plain QObject, so its QML methods are called by name.
        QMetaObject::invokeMethod(sheet, "open");
        QTRY_VERIFY(find(QStringLiteral("albumsTransferFamilyCard")));
        QVERIFY(find(QStringLiteral("albumsTransferPersonalCard")));
        shootBoth(QStringLiteral("transfer_sheet_from_family"));
        click(find(QStringLiteral("albumsTransferFamilyCard")));
        // Waiting for another family's row first proves that the rows are there; the next check
        // then shows that the current family is left out.
        QTRY_VERIFY(find(QStringLiteral("albumsTransferFamilyRow_") + QString::number(family(QStringLiteral("Alder Street"))->id)));
        QVERIFY(!find(QStringLiteral("albumsTransferFamilyRow_") + QString::number(harbour->id)));
        shoot(QStringLiteral("transfer_sheet_family_rows"));
        // The test owns the sheet, so it closes it and deletes it itself.
        QMetaObject::invokeMethod(sheet, "close");
        delete sheet;
    }
};

QTEST_MAIN(TestMediaTransferUi)
#include "tst_media_transfer_ui.moc"
