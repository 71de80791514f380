// One person's screens under a display, signed in against the stand-in's seeded people, driven as a
// user does. In the desktop home: a tile opens the detail in place (its photos are the person's
// media and open the viewer; its faces page on; Back shows the same grid without a request), the
// 130 faces of a person reach a 2560 × 1440 window without a scroll, rename, cover, hide, delete and
// merge from the detail's and the tiles' menus with their dialogs (the ones that cannot be closed
// while their request runs), a merge that fails halfway, and a viewer's family without actions.
// Laid out narrow (420 px): the detail page, its actions and rename sheets, the cover page, merge
// chosen, a hide that closes the page, a failed further faces page's notice and the merge page. With
// QUILLANE_SHOTS_DIR set it saves a picture of each screen there.
#include "people_ui_driving.h"
#include "gallery_tiles.h"

#include "data/profile/ai_access_cache.h"
#include "presentation/global_gallery/global_gallery_bloc.h"
#include "presentation/media_viewer/media_viewer_session.h"
#include "presentation/person_cover/person_cover_cubit.h"
#include "presentation/person_detail/person_detail_bloc.h"
#include "presentation/person_merge/person_merge_bloc.h"
#include "standin_media_store.h"

#include <QElapsedTimer>
#include <QWheelEvent>

namespace {
const char* kWindow =
    "import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
    "ApplicationWindow { id: win; width: 1440; height: 900; visible: true; color: Theme.colors.background\n"
    "  property string harness: 'home'\n"
    "  Loader { anchors.fill: parent; active: win.harness === 'home'\n"
    "    sourceComponent: Component { AppNavigator { objectName: 'homeNavigator'\n"
    "      initialItem: HomePage { objectName: 'homePage' } } } }\n"
    "  Loader { anchors.fill: parent; active: win.harness === 'narrow'\n"
    "    sourceComponent: Component { AppNavigator { objectName: 'narrowNavigator'\n"
    "      initialItem: PeopleSection { objectName: 'peopleHost' } } } }\n"
    "  AppNoticeHost { objectName: 'noticeHost' }\n"
    "}\n";
} // namespace

class TestPersonUi : public QObject, PeopleUiSession {
    Q_OBJECT

    qint64 idOf(const QString& name) {
        for (const StandinPerson& p : people().people)
            if (p.name == name)
                return p.id;
        return 0;
    }
    QString updatePath(const QString& name) { return QStringLiteral("/people/%1/update").arg(idOf(name)); }
    QString facesPath(const QString& name) { return QStringLiteral("/people/%1/faces").arg(idOf(name)); }
    int requestsTo(const QString& path) { return int(m_standin.server.requestsTo(path).size()); }
    QString notice() { return textOf(QStringLiteral("appNoticeText")); }

    // Only the people whose name holds `text`, typed into the header's search field.
    void showOnly(const QString& text) {
        QTRY_VERIFY(bloc());
        clickName(QStringLiteral("peopleSearchInput"));
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_Backspace);
        typeText(text);
        QTRY_COMPARE(bloc()->searchQuery(), text);
    }
    QQuickItem* menuOption(const QString& label) {
        for (QQuickItem* option : findAll(QStringLiteral("menuOption")))
            if (option->property("modelData").toMap().value(QStringLiteral("label")).toString() == label)
                return option;
        return nullptr;
    }
    void chooseInMenu(const QString& label) {
        QTRY_COMPARE(findAll(QStringLiteral("menuOption")).size(), 5);
        click(menuOption(label));
    }
    // A button of the application dialog by its label.
    QQuickItem* dialogButton(const QString& label) {
        for (QQuickItem* item : sceneItems(m_window))
            if (item->isVisible() && item->property("primary").isValid() && item->property("label").toString() == label)
                return item;
        return nullptr;
    }
    void clickDialogButton(const QString& label) {
        QTRY_VERIFY2(dialogButton(label), qPrintable(label));
        click(dialogButton(label));
    }
    void pressEscape() {
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QTest::keyClick(m_window, Qt::Key_Escape);
    }
    void clickBeside() { QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(6, m_window->height() - 6)); }
    // The close control of an open desktop dialog.
    QQuickItem* closeControl(const QString& dialog) {
        QObject* open = popup(dialog);
        return open ? open->property("contentItem").value<QQuickItem*>()->findChild<QQuickItem*>(
                          QStringLiteral("closeButton"))
                    : nullptr;
    }
    // Escape, a click beside it and its close control all leave the dialog open.
    void cannotDismiss(const QString& dialog) {
        pressEscape();
        clickBeside();
        click(closeControl(dialog));
        QTest::qWait(200);
        QVERIFY2(popup(dialog), qPrintable(dialog));
    }
    QQuickItem* detailView() { return find(QStringLiteral("personDetailDesktopView")); }
    PersonDetailBloc* detailBloc() {
        for (const QString& name : {QStringLiteral("personDetailDesktopView"), QStringLiteral("personDetailPage")})
            if (QQuickItem* view = find(name))
                return view->property("bloc").value<PersonDetailBloc*>();
        return nullptr;
    }
    // Opens a person from the desktop grid, the grid filtered to it first.
    void openDetail(const QString& name) {
        openPeople();
        showOnly(name);
        QTRY_VERIFY(tileNamed(name));
        click(tileNamed(name));
        QTRY_VERIFY(detailView());
        QTRY_COMPARE(textOf(QStringLiteral("personDetailName")), name);
    }
    void backToGrid() {
        clickName(QStringLiteral("personDetailBack"));
        QTRY_VERIFY(find(QStringLiteral("peopleDesktopGrid")));
        waitLoaded();
    }
    void openTileActions(const QString& name) {
        openPeople();
        showOnly(name);
        QTRY_VERIFY(tileNamed(name));
        QQuickItem* button = tileNamed(name)->findChild<QQuickItem*>(QStringLiteral("personTileActions"));
        QVERIFY(button && button->isVisible());
        click(button);
    }
    QList<QQuickItem*> galleryTiles() {
        QList<QQuickItem*> tiles;
        for (QQuickItem* item : sceneItems(m_window))
            if (item->isVisible() && isLoadedGalleryTile(item))
                tiles.append(item);
        return tiles;
    }
    QQuickItem* facesGrid() {
        for (QQuickItem* grid : findAll(QStringLiteral("personFacesGrid")))
            return grid;
        return nullptr;
    }
    // Turns the wheel over the faces grid, a notch at a time (down for positive notches).
    void wheel(int notches) {
        QQuickItem* grid = facesGrid();
        QVERIFY(grid);
        const QPoint at = centreOf(grid);
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent event(QPointF(at), QPointF(m_window->mapToGlobal(at)), QPoint(),
                              QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // The view reads the speed of the turn from the events' times, as a real wheel gives them.
            static QElapsedTimer clock;
            if (!clock.isValid())
                clock.start();
            event.setTimestamp(ulong(clock.elapsed()));
            QCoreApplication::sendEvent(m_window, &event);
            QTest::qWait(20);
        }
    }
    // Down until the grid reaches its end.
    void wheelToEnd() {
        QQuickItem* grid = facesGrid();
        QVERIFY(grid);
        for (int i = 0; i < 80 && !grid->property("atYEnd").toBool(); ++i)
            wheel(1);
        QTRY_VERIFY(grid->property("atYEnd").toBool());
    }
    QSet<QString> shownNames() {
        const QStringList names = shownOrder();
        return QSet<QString>(names.cbegin(), names.cend());
    }
    // The narrow bar's search, typed.
    void narrowShowOnly(const QString& text) {
        clickName(QStringLiteral("peopleSearchButton"));
        QTRY_VERIFY(find(QStringLiteral("peopleSearchInput")) &&
                    find(QStringLiteral("peopleSearchInput"))->hasActiveFocus());
        typeText(text);
        QTRY_COMPARE(bloc()->searchQuery(), text);
    }
    QStringList mergeSources() {
        QStringList sources;
        for (const StandinRequest& r : m_standin.server.requestsTo(QStringLiteral("/people/merge"))) {
            const qint64 id = r.object().value(QStringLiteral("source_id")).toInteger();
            sources.append(m_names.value(id));
        }
        return sources;
    }
    QHash<qint64, QString> m_names; // of the people added for the merges

    void useNarrow() {
        m_window->setProperty("harness", QStringLiteral("narrow"));
        m_window->resize(420, 860);
        QTRY_VERIFY(find(QStringLiteral("peoplePageContent")));
        waitLoaded();
        QVERIFY(pagesAtRest(m_window));
    }
    void openNarrowDetail(const QString& name) {
        QVERIFY(pagesAtRest(m_window));
        QTRY_VERIFY(tileNamed(name));
        click(tileNamed(name));
        QTRY_VERIFY(find(QStringLiteral("personDetailPage")));
        QVERIFY(pagesAtRest(m_window));
        QTRY_COMPARE(textOf(QStringLiteral("personDetailName")), name);
    }
    void chooseNarrowAction(const QString& label) {
        // A sheet still fading out takes the click meant for the page.
        QTest::qWait(300);
        clickName(QStringLiteral("personDetailMore"));
        QTRY_VERIFY(popup(QStringLiteral("personActionsSheet")));
        QTRY_COMPARE(findAll(QStringLiteral("personActionRow")).size(), 5);
        QQuickItem* row = nullptr;
        for (QQuickItem* r : findAll(QStringLiteral("personActionRow")))
            if (r->findChild<QQuickItem*>(QStringLiteral("personActionLabel"))->property("text").toString() == label)
                row = r;
        click(row);
        QTRY_VERIFY(!popup(QStringLiteral("personActionsSheet")));
    }

private slots:
    void initTestCase() {
        startSession(kWindow);
        // People of their own for the merges, with few faces so they sort last.
        const QStringList names{"Merge Ana", "Merge Ben", "Merge Cat", "Merge Dan", "Merge Eve", "Merge Fay",
                                "Merge Gus"};
        const QList<int> faces{3, 8, 2, 1, 2, 1, 1};
        QList<StandinPersonSeed> seeds;
        for (int i = 0; i < names.size(); ++i)
            seeds.append({names.at(i), faces.at(i)});
        const QList<qint64> ids = standinAddPeople(
            m_standin.server, m_standin.server.state<StandinMediaStore>().personalSpace(m_standin.accountId), seeds);
        for (int i = 0; i < ids.size(); ++i)
            m_names.insert(ids.at(i), names.at(i));
        // The rows of the person screens' state holders build.
        QVERIFY(sl().getWith<PersonDetailBloc>(PersonDetailArgs{PersonEntity(), std::nullopt}));
        QVERIFY(sl().getWith<PersonCoverCubit>(PersonCoverArgs{1, 7}));
        QVERIFY(sl().getWith<PersonMergeBloc>(QList<PersonEntity>{}));
    }
    void cleanupTestCase() { endSession(); }
    // A case that failed half way leaves no dialog or detail open for the next one.
    void cleanup() {
        if (!QTest::currentTestFailed())
            return;
        shoot(QStringLiteral("failed_") + QString::fromLatin1(QTest::currentTestFunction()));
        QSet<QObject*> popups;
        for (QQuickItem* item : sceneItems(m_window))
            if (item->parent() && item->parent()->inherits("QQuickPopup"))
                popups.insert(item->parent());
        for (QObject* popup : popups)
            if (popup->property("opened").toBool())
                QMetaObject::invokeMethod(popup, "close");
        QTest::qWait(300);
        if (QQuickItem* back = find(QStringLiteral("personDetailBack")))
            click(back);
        QTest::qWait(500);
    }

    // A tile opens the detail in place: its photos are the person's media and open the viewer, its
    // faces page on (a failed further page says nothing here), and Back shows the same grid.
    void detailInPlace() {
        openDetail(QStringLiteral("Marta Kowalska"));
        const qint64 marta = idOf(QStringLiteral("Marta Kowalska"));
        QCOMPARE(textOf(QStringLiteral("personDetailCount")), QStringLiteral("130 photos"));
        QVERIFY(find(QStringLiteral("personDetailMore")));
        const int lists = visibleListRequests();
        auto* gallery = find(QStringLiteral("personDetailBody"))->property("gallery").value<GlobalGalleryBloc*>();
        QVERIFY(gallery);
        QTRY_VERIFY_WITH_TIMEOUT(gallery->isLoaded() && !gallery->isLoading(), 15000);
        bool scoped = false;
        for (const StandinRequest& r : m_standin.server.requestsTo(QStringLiteral("/gallery/list")))
            scoped = scoped || r.object().value(QStringLiteral("person_id")).toInteger() == marta;
        QVERIFY(scoped);
        QTRY_VERIFY(!galleryTiles().isEmpty());
        auto& media = m_standin.server.state<StandinMediaStore>();
        for (QQuickItem* tile : galleryTiles()) {
            const qint64 id = qint64(tile->property("file").toMap().value(QStringLiteral("id")).toDouble());
            QVERIFY2(media.extra(id).people.contains(marta), qPrintable(QString::number(id)));
        }
        shoot(QStringLiteral("person_detail_desktop_photos_light"));
        chooseTheme(QStringLiteral("dark"));
        shoot(QStringLiteral("person_detail_desktop_photos_dark"));
        chooseTheme(QStringLiteral("light"));

        // A click opens the viewer on that list, at that medium.
        QQuickItem* second = galleryTiles().value(1);
        QVERIFY(second);
        const qint64 secondId = qint64(second->property("file").toMap().value(QStringLiteral("id")).toDouble());
        click(second);
        QQuickItem* viewer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((viewer = find(QStringLiteral("mediaViewerPage"))), 15000);
        auto* session = viewer->property("session").value<MediaViewerSession*>();
        QVERIFY(session);
        QTRY_COMPARE(qint64(session->current().value(QStringLiteral("id")).toDouble()), secondId);
        QCOMPARE(session->currentIndex(), 1);
        QTRY_VERIFY(session->isFullscreen());
        // Its controls fade after a while: a click brings them back, then Back leaves.
        for (int attempt = 0; attempt < 5 && find(QStringLiteral("mediaViewerPage")); ++attempt) {
            // Hidden controls are gone until a click (or a move) brings them up.
            QQuickItem* controls = find(QStringLiteral("viewerFullscreenControls"));
            if (!controls || !controls->isEnabled())
                QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(viewer));
            QTRY_VERIFY((controls = find(QStringLiteral("viewerFullscreenControls"))) &&
                        controls->isEnabled());
            QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(find(QStringLiteral("viewerFullscreenBack"))));
            QTest::qWait(1000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("mediaViewerPage")), 15000);
        QVERIFY(pagesAtRest(m_window));
        QVERIFY(detailView());

        // The faces: pages follow as the grid nears its end; a failed one stays silent here and is
        // asked for again on the next approach.
        clickName(QStringLiteral("personDetailTab_faces"));
        PersonDetailBloc* detail = detailBloc();
        QTRY_COMPARE(detail->facesStatusName(), QStringLiteral("loaded"));
        QTRY_VERIFY(!detail->facesLoadingMore());
        QTest::qWait(300);
        QTRY_VERIFY(!detail->facesLoadingMore());
        const int shown = detail->facesModel()->count();
        QVERIFY(shown >= 60 && shown < 130);
        waitPictures();
        shoot(QStringLiteral("person_detail_desktop_faces_light"));
        chooseTheme(QStringLiteral("dark"));
        shoot(QStringLiteral("person_detail_desktop_faces_dark"));
        chooseTheme(QStringLiteral("light"));
        const QString path = facesPath(QStringLiteral("Marta Kowalska"));
        const int asked = requestsTo(path);
        m_standin.server.setFault(path, StandinFault{.status = 503, .times = 1});
        // What the grid had when the refused page came back (the scroll may go on and ask again).
        int keptFaces = -1;
        bool keptMore = false;
        const auto failed = connect(detail, &PersonDetailBloc::noticeChanged, this, [&] {
            if (keptFaces < 0 && !detail->message().isEmpty()) {
                keptFaces = detail->facesModel()->count();
                keptMore = detail->facesHasMore();
            }
        });
        for (int i = 0; i < 80 && requestsTo(path) == asked; ++i)
            wheel(1);
        QTRY_VERIFY(keptFaces >= 0);
        disconnect(failed);
        QCOMPARE(keptFaces, shown);
        QVERIFY(keptMore);
        QTest::qWait(300);
        QCOMPARE(notice(), QString());
        // The next approach asks for the same page again.
        wheel(-2);
        wheelToEnd();
        QTRY_VERIFY_WITH_TIMEOUT(detail->facesModel()->count() > shown, 15000);
        const QList<StandinRequest> pages = m_standin.server.requestsTo(path);
        QCOMPARE(pages.at(asked).query.queryItemValue(QStringLiteral("page")),
                 pages.at(asked + 1).query.queryItemValue(QStringLiteral("page")));

        // Both tabs kept what they had.
        clickName(QStringLiteral("personDetailTab_photos"));
        QCOMPARE(find(QStringLiteral("personDetailBody"))->property("gallery").value<GlobalGalleryBloc*>(), gallery);
        backToGrid();
        QCOMPARE(bloc()->searchQuery(), QStringLiteral("Marta Kowalska"));
        QTest::qWait(300);
        QCOMPARE(visibleListRequests(), lists);
    }

    // A window taller than a page of faces asks for the next pages by itself, up to all 130.
    void facesFillATallWindow() {
        m_window->resize(2560, 1440);
        QTRY_COMPARE(m_window->width(), 2560);
        openDetail(QStringLiteral("Marta Kowalska"));
        const int before = requestsTo(facesPath(QStringLiteral("Marta Kowalska")));
        clickName(QStringLiteral("personDetailTab_faces"));
        QTRY_COMPARE_WITH_TIMEOUT(detailBloc()->facesModel()->count(), 130, 15000);
        QVERIFY(!detailBloc()->facesHasMore());
        QVERIFY(facesGrid()->property("atYBeginning").toBool());
        QTest::qWait(300);
        QCOMPARE(requestsTo(facesPath(QStringLiteral("Marta Kowalska"))), before + 3);
        waitPictures();
        shoot(QStringLiteral("person_detail_desktop_faces_2560"));
        backToGrid();
        m_window->resize(1440, 900);
        QTRY_COMPARE(m_window->width(), 1440);
    }

    // Rename from the detail's menu: Save shows its loader and takes no clicks, nothing closes the
    // dialog meanwhile; the header follows and the list behind reloads. Reset gives "No name"; a
    // refused rename keeps the dialog with the typed text.
    void renameFromTheDetailMenu() {
        openDetail(QStringLiteral("Noor"));
        const qint64 noorId = idOf(QStringLiteral("Noor"));
        const int lists = visibleListRequests();
        clickName(QStringLiteral("personDetailMore"));
        QTRY_COMPARE(findAll(QStringLiteral("menuOption")).size(), 5);
        QCOMPARE(menuOption(QStringLiteral("Delete"))->property("modelData").toMap().value("destructive").toBool(),
                 true);
        shoot(QStringLiteral("person_actions_menu"));
        chooseInMenu(QStringLiteral("Rename"));
        QTRY_VERIFY(popup(QStringLiteral("personRenameDialog")));
        QQuickItem* field = find(QStringLiteral("personRenameField"));
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QStringLiteral("Noor"));
        QTRY_VERIFY(field->property("focused").toBool());
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        typeText(QStringLiteral("Noor Haddad"));
        shoot(QStringLiteral("person_rename_dialog"));
        const QString path = updatePath(QStringLiteral("Noor"));
        m_standin.server.setFault(path, StandinFault{.delayMs = 1500, .times = 1});
        clickName(QStringLiteral("personRenameSave"));
        QTRY_VERIFY(find(QStringLiteral("personRenameSave"))->property("loading").toBool());
        click(find(QStringLiteral("personRenameSave")));
        cannotDismiss(QStringLiteral("personRenameDialog"));
        QTRY_VERIFY_WITH_TIMEOUT(!popup(QStringLiteral("personRenameDialog")), 10000);
        QCOMPARE(requestsTo(path), 1);
        QCOMPARE(m_standin.server.requestsTo(path).first().object(),
                 (QJsonObject{{QStringLiteral("name_ru"), QStringLiteral("Noor Haddad")}}));
        QTRY_COMPARE(textOf(QStringLiteral("personDetailName")), QStringLiteral("Noor Haddad"));
        QTRY_COMPARE(visibleListRequests(), lists + 1);

        // Reset, then Save: the server's empty name reads "No name".
        clickName(QStringLiteral("personDetailMore"));
        chooseInMenu(QStringLiteral("Rename"));
        QTRY_VERIFY(popup(QStringLiteral("personRenameDialog")));
        clickName(QStringLiteral("personRenameReset"));
        QTRY_COMPARE(find(QStringLiteral("personRenameField"))->property("text").toString(), QString());
        clickName(QStringLiteral("personRenameSave"));
        QTRY_VERIFY(!popup(QStringLiteral("personRenameDialog")));
        QTRY_COMPARE(textOf(QStringLiteral("personDetailName")), QStringLiteral("No name"));
        QCOMPARE(m_standin.server.requestsTo(path).last().object(),
                 (QJsonObject{{QStringLiteral("name_ru"), QString()}}));

        // Refused: the notice, and the dialog keeps what was typed.
        m_standin.server.setFault(path, StandinFault{.status = 500, .times = 1});
        clickName(QStringLiteral("personDetailMore"));
        chooseInMenu(QStringLiteral("Rename"));
        QTRY_VERIFY(popup(QStringLiteral("personRenameDialog")));
        QTRY_VERIFY(find(QStringLiteral("personRenameField"))->property("focused").toBool());
        typeText(QStringLiteral("Zed"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(notice(), QStringLiteral("Couldn't rename the person"));
        QVERIFY(popup(QStringLiteral("personRenameDialog")));
        QCOMPARE(find(QStringLiteral("personRenameField"))->property("text").toString(), QStringLiteral("Zed"));
        shoot(QStringLiteral("person_rename_failed"));
        clickName(QStringLiteral("personRenameCancel"));
        QTRY_VERIFY(!popup(QStringLiteral("personRenameDialog")));
        QCOMPARE(textOf(QStringLiteral("personDetailName")), QStringLiteral("No name"));
        // Named again for the suites after.
        StandinPerson* noor = people().byId(noorId);
        noor->name = QStringLiteral("Noor");
        noor->nameRu = noor->name;
        backToGrid();
        bloc()->refresh();
        waitLoaded();
    }

    // The face saved as the cover becomes the header's picture.
    void coverFromTheDetailMenu() {
        openDetail(QStringLiteral("Elena"));
        const int lists = visibleListRequests();
        clickName(QStringLiteral("personDetailMore"));
        chooseInMenu(QStringLiteral("Change cover"));
        QTRY_VERIFY(popup(QStringLiteral("personCoverDialog")));
        QTRY_VERIFY(findAll(QStringLiteral("personCoverFaceTile")).size() >= 4);
        QVERIFY(!find(QStringLiteral("personCoverConfirm"))->property("buttonEnabled").toBool());
        waitPictures();
        shoot(QStringLiteral("person_cover_dialog"));
        QQuickItem* tile = findAll(QStringLiteral("personCoverFaceTile")).at(3);
        const auto face = tile->property("face").value<FaceEntity>();
        click(tile);
        QTRY_VERIFY(tile->property("selected").toBool());
        QVERIFY(find(QStringLiteral("personCoverConfirm"))->property("buttonEnabled").toBool());
        clickName(QStringLiteral("personCoverConfirm"));
        QTRY_VERIFY(!popup(QStringLiteral("personCoverDialog")));
        QCOMPARE(people().byId(idOf(QStringLiteral("Elena")))->coverFaceId, face.faceId);
        QQuickItem* avatar = find(QStringLiteral("personDetailAvatar"));
        QTRY_COMPARE(avatar->property("url").toString(), face.thumbUrlText());
        QCOMPARE(avatar->property("faceBox").value<FaceBboxEntity>(), *face.bbox);
        QTRY_COMPARE(visibleListRequests(), lists + 1);
        waitPictures();
        shoot(QStringLiteral("person_detail_new_cover"));
        backToGrid();
    }

    // Hide from a tile's menu: the confirmation, then the progress dialog that a click beside it
    // does not close; "Person hidden", and the list reloads without the person.
    void hideFromATileMenu() {
        openPeople();
        const int hidden = bloc()->hiddenCount();
        const int lists = visibleListRequests();
        openTileActions(QStringLiteral("Paul Lenz"));
        chooseInMenu(QStringLiteral("Hide"));
        QTRY_VERIFY(popup(QStringLiteral("personConfirmDialog")));
        QCOMPARE(textOf(QStringLiteral("dialogTitle")), QStringLiteral("Hide «Paul Lenz»?"));
        shoot(QStringLiteral("person_hide_confirm"));
        m_standin.server.setFault(updatePath(QStringLiteral("Paul Lenz")), StandinFault{.delayMs = 1500, .times = 1});
        clickDialogButton(QStringLiteral("Hide"));
        QTRY_VERIFY(popup(QStringLiteral("personProgressDialog")));
        clickBeside();
        pressEscape();
        QTest::qWait(200);
        QVERIFY(popup(QStringLiteral("personProgressDialog")));
        shoot(QStringLiteral("person_progress_dialog"));
        QTRY_VERIFY_WITH_TIMEOUT(!popup(QStringLiteral("personProgressDialog")), 10000);
        QTRY_COMPARE(notice(), QStringLiteral("Person hidden"));
        QTRY_COMPARE(visibleListRequests(), lists + 1);
        waitLoaded();
        QTRY_COMPARE(bloc()->hiddenCount(), hidden + 1);
        QVERIFY(!bloc()->state().people.isEmpty());
        for (const PersonEntity& p : bloc()->state().people)
            QVERIFY(p.name() != u"Paul Lenz");
    }

    // A refused delete says so and reloads nothing.
    void failedDeleteFromATileMenu() {
        openPeople();
        const int lists = visibleListRequests();
        openTileActions(QStringLiteral("Amadou"));
        chooseInMenu(QStringLiteral("Delete"));
        QTRY_VERIFY(popup(QStringLiteral("personConfirmDialog")));
        QCOMPARE(textOf(QStringLiteral("dialogTitle")), QStringLiteral("Delete «Amadou»?"));
        QVERIFY(dialogButton(QStringLiteral("Delete"))->property("destructive").toBool());
        m_standin.server.setFault(QStringLiteral("/people/%1/delete").arg(idOf(QStringLiteral("Amadou"))),
                                  StandinFault{.status = 500, .times = 1});
        clickDialogButton(QStringLiteral("Delete"));
        QTRY_COMPARE(notice(), QStringLiteral("Couldn't delete the person"));
        QTRY_VERIFY(!popup(QStringLiteral("personProgressDialog")));
        QTest::qWait(400);
        QCOMPARE(visibleListRequests(), lists);
        QVERIFY(idOf(QStringLiteral("Amadou")) != 0);
        QVERIFY(tileNamed(QStringLiteral("Amadou")));
    }

    void mergeFromATileMenu() {
        openTileActions(QStringLiteral("Jonas Berg"));
        chooseInMenu(QStringLiteral("Merge"));
        QTRY_VERIFY(bloc()->selectionMode());
        QCOMPARE(bloc()->state().selectedIds, QSet<qint64>{idOf(QStringLiteral("Jonas Berg"))});
        // No actions buttons in selection mode.
        QVERIFY(!find(QStringLiteral("personTileActions")));
        clickName(QStringLiteral("peopleSelectionCancel"));
        QTRY_VERIFY(!bloc()->selectionMode());
    }

    // Four people: the default target has the most faces; the second source is refused, the first
    // stays merged; confirming again sends the two left and succeeds. No way out while merging.
    void mergeDialogHalfwayAndAgain() {
        openPeople();
        showOnly(QStringLiteral("Merge"));
        clickName(QStringLiteral("peopleEnterMerge"));
        QTRY_VERIFY(bloc()->selectionMode());
        for (const QString name : {QStringLiteral("Merge Ana"), QStringLiteral("Merge Ben"), QStringLiteral("Merge Cat"),
                                   QStringLiteral("Merge Dan")})
            click(tileNamed(name));
        QTRY_COMPARE(bloc()->selectedCount(), 4);
        const int lists = visibleListRequests();
        clickName(QStringLiteral("peopleMergeButton"));
        QTRY_VERIFY(popup(QStringLiteral("personMergeDialog")));
        QTRY_COMPARE(findAll(QStringLiteral("personMergeRow")).size(), 4);
        auto* merge = popup(QStringLiteral("personMergeDialog"))->property("bloc").value<PersonMergeBloc*>();
        QCOMPARE(merge->targetIdValue().toLongLong(), idOf(QStringLiteral("Merge Ben")));
        waitPictures();
        shoot(QStringLiteral("person_merge_dialog_target"));
        // A query that hides the target keeps it, and Next with it.
        clickName(QStringLiteral("peopleSearchInput"));
        typeText(QStringLiteral("an"));
        QTRY_COMPARE(findAll(QStringLiteral("personMergeRow")).size(), 2);
        QVERIFY(find(QStringLiteral("personMergeNext"))->property("buttonEnabled").toBool());
        clickName(QStringLiteral("personMergeNext"));
        QTRY_VERIFY(find(QStringLiteral("personMergeConfirm")));
        QCOMPARE(textOf(QStringLiteral("personMergeSourcesLabel")), QStringLiteral("Merge Ana · Merge Cat · Merge Dan"));
        QCOMPARE(textOf(QStringLiteral("personMergeTargetLabel")), QStringLiteral("Merge Ben"));
        waitPictures();
        shoot(QStringLiteral("person_merge_dialog_confirm"));

        people().failMergeOf.insert(idOf(QStringLiteral("Merge Cat")));
        m_standin.server.setFault(QStringLiteral("/people/merge"), StandinFault{.delayMs = 1500, .times = 1});
        clickName(QStringLiteral("personMergeConfirmButton"));
        QTRY_VERIFY(merge->submitting());
        QVERIFY(!find(QStringLiteral("personMergeBack"))->isEnabled());
        cannotDismiss(QStringLiteral("personMergeDialog"));
        QTRY_VERIFY_WITH_TIMEOUT(!merge->submitting(), 10000);
        QCOMPARE(merge->message(), QStringLiteral("Couldn't merge the people"));
        QTRY_COMPARE(notice(), QStringLiteral("Couldn't merge the people"));
        QVERIFY(popup(QStringLiteral("personMergeDialog")));
        QCOMPARE(mergeSources(), (QStringList{"Merge Ana", "Merge Cat"}));
        QCOMPARE(idOf(QStringLiteral("Merge Ana")), 0);
        QCOMPARE(textOf(QStringLiteral("personMergeSourcesLabel")), QStringLiteral("Merge Cat · Merge Dan"));
        QVERIFY(find(QStringLiteral("personMergeBack"))->isEnabled());

        people().failMergeOf.clear();
        clickName(QStringLiteral("personMergeConfirmButton"));
        QTRY_VERIFY(!popup(QStringLiteral("personMergeDialog")));
        QTRY_COMPARE(notice(), QStringLiteral("People merged"));
        QCOMPARE(mergeSources(), (QStringList{"Merge Ana", "Merge Cat", "Merge Cat", "Merge Dan"}));
        QTRY_COMPARE(visibleListRequests(), lists + 1);
        waitLoaded();
        QVERIFY(!bloc()->selectionMode());
        QTRY_COMPARE(shownNames(), (QSet<QString>{"Merge Ben", "Merge Eve", "Merge Fay", "Merge Gus"}));
    }

    // A merge that failed after merging someone, then closed: the list behind reloads.
    void partialMergeThenClosed() {
        openPeople();
        showOnly(QStringLiteral("Merge"));
        clickName(QStringLiteral("peopleEnterMerge"));
        for (const QString name : {QStringLiteral("Merge Eve"), QStringLiteral("Merge Fay"), QStringLiteral("Merge Gus")})
            click(tileNamed(name));
        QTRY_COMPARE(bloc()->selectedCount(), 3);
        const int lists = visibleListRequests();
        clickName(QStringLiteral("peopleMergeButton"));
        QTRY_VERIFY(popup(QStringLiteral("personMergeDialog")));
        people().failMergeOf.insert(idOf(QStringLiteral("Merge Gus")));
        auto* merge = popup(QStringLiteral("personMergeDialog"))->property("bloc").value<PersonMergeBloc*>();
        clickName(QStringLiteral("personMergeNext"));
        clickName(QStringLiteral("personMergeConfirmButton"));
        QTRY_VERIFY(!merge->message().isEmpty());
        QCOMPARE(idOf(QStringLiteral("Merge Fay")), 0);
        click(closeControl(QStringLiteral("personMergeDialog")));
        QTRY_VERIFY(!popup(QStringLiteral("personMergeDialog")));
        QTRY_COMPARE(visibleListRequests(), lists + 1);
        waitLoaded();
        QVERIFY(!bloc()->selectionMode());
        QTRY_COMPARE(shownOrder(), (QStringList{"Merge Ben", "Merge Eve", "Merge Gus"}));
        people().failMergeOf.clear();
        bloc()->changeSearch(QString());
    }

    // A viewer in a family (its AI switched on): no actions anywhere, and the tabs still work.
    void viewerFamilyHasNoActions() {
        openPeople();
        const qint64 family = m_families.value("Grandma's Albums");
        m_standin.server.state<StandinFamiliesStore>().byId(family)->aiEnabled = true;
        sl().get<AiAccessCache>()->setFamilyFlags(family, true, false);
        selectFamily(QStringLiteral("Grandma's Albums"), FamilyRole::memberView);
        waitLoaded();
        QTRY_VERIFY(tileNamed(QStringLiteral("Grandma Ilse")));
        QVERIFY(!find(QStringLiteral("personTileActions")));
        click(tileNamed(QStringLiteral("Grandma Ilse")));
        QTRY_VERIFY(detailView());
        QVERIFY(!find(QStringLiteral("personDetailMore")));
        clickName(QStringLiteral("personDetailTab_faces"));
        QTRY_COMPARE(detailBloc()->facesModel()->count(), 12);
        QVERIFY(m_standin.server
                    .requestsTo(QStringLiteral("/families/%1/people/%2/faces")
                                    .arg(m_families.value("Grandma's Albums"))
                                    .arg(idOf(QStringLiteral("Grandma Ilse"))))
                    .size() >= 1);
        waitPictures();
        shoot(QStringLiteral("person_detail_viewer_family"));
        backToGrid();
        m_standin.server.state<StandinFamiliesStore>().byId(family)->aiEnabled = false;
        sl().get<AiAccessCache>()->setFamilyFlags(family, false, false);
        // Back in the personal space the home shows its gallery again.
        sl().get<WorkspaceCubit>()->selectPersonal();
        openPeople();
    }

    // Laid out narrow: the detail page, its actions sheet and the rename sheet; Back reports the
    // change and the list reloads.
    void narrowRename() {
        useNarrow();
        const int lists = visibleListRequests();
        openNarrowDetail(QStringLiteral("Noor"));
        waitPictures();
        shoot(QStringLiteral("person_detail_narrow"));
        clickName(QStringLiteral("personDetailMore"));
        QTRY_VERIFY(popup(QStringLiteral("personActionsSheet")));
        QTRY_COMPARE(findAll(QStringLiteral("personActionRow")).size(), 5);
        QTest::qWait(400);
        shoot(QStringLiteral("person_actions_sheet"));
        pressEscape();
        QTRY_VERIFY(!popup(QStringLiteral("personActionsSheet")));
        chooseNarrowAction(QStringLiteral("Rename"));
        QTRY_VERIFY(popup(QStringLiteral("personRenameSheet")));
        QQuickItem* field = find(QStringLiteral("personRenameField"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("Noor"));
        QTRY_VERIFY(field->property("focused").toBool());
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        typeText(QStringLiteral("  Noor B  "));
        QTest::qWait(300);
        shoot(QStringLiteral("person_rename_sheet"));
        clickName(QStringLiteral("personRenameSave"));
        QTRY_VERIFY(!popup(QStringLiteral("personRenameSheet")));
        QTRY_COMPARE(textOf(QStringLiteral("personDetailName")), QStringLiteral("Noor B"));
        QCOMPARE(m_standin.server.requestsTo(updatePath(QStringLiteral("Noor B"))).last().object(),
                 (QJsonObject{{QStringLiteral("name_ru"), QStringLiteral("Noor B")}}));
        // Cancel gives nothing.
        const int renames = requestsTo(updatePath(QStringLiteral("Noor B")));
        chooseNarrowAction(QStringLiteral("Rename"));
        QTRY_VERIFY(popup(QStringLiteral("personRenameSheet")));
        clickName(QStringLiteral("personRenameCancel"));
        QTRY_VERIFY(!popup(QStringLiteral("personRenameSheet")));
        QTest::qWait(300);
        QCOMPARE(requestsTo(updatePath(QStringLiteral("Noor B"))), renames);
        clickName(QStringLiteral("personDetailBack"));
        QTRY_VERIFY(!find(QStringLiteral("personDetailPage")));
        QTRY_COMPARE(visibleListRequests(), lists + 1);
        waitLoaded();
    }

    // The narrow cover page: its call-to-action waits for a pick, the face saved becomes the
    // header's picture, and Back then reports the change.
    void narrowCover() {
        const int lists = visibleListRequests();
        openNarrowDetail(QStringLiteral("Noor B"));
        chooseNarrowAction(QStringLiteral("Change cover"));
        QTRY_VERIFY(find(QStringLiteral("personCoverPage")));
        QVERIFY(pagesAtRest(m_window));
        QTRY_VERIFY(findAll(QStringLiteral("personCoverFaceTile")).size() >= 4);
        QQuickItem* cta = find(QStringLiteral("personCoverCta"));
        QVERIFY(cta->opacity() < 0.5);
        click(cta);
        QTest::qWait(300);
        QVERIFY(find(QStringLiteral("personCoverPage")));
        waitPictures();
        shoot(QStringLiteral("person_cover_page"));
        QQuickItem* tile = findAll(QStringLiteral("personCoverFaceTile")).at(3);
        const auto face = tile->property("face").value<FaceEntity>();
        click(tile);
        QTRY_VERIFY(tile->property("selected").toBool());
        QTRY_COMPARE(cta->opacity(), 1.0);
        click(cta);
        QTRY_VERIFY(!find(QStringLiteral("personCoverPage")));
        QVERIFY(pagesAtRest(m_window));
        QCOMPARE(people().byId(idOf(QStringLiteral("Noor B")))->coverFaceId, face.faceId);
        QTRY_COMPARE(find(QStringLiteral("personDetailAvatar"))->property("url").toString(), face.thumbUrlText());
        clickName(QStringLiteral("personDetailBack"));
        QTRY_VERIFY(!find(QStringLiteral("personDetailPage")));
        QTRY_COMPARE(visibleListRequests(), lists + 1);
        waitLoaded();
    }

    // A failed further page of faces shows its notice on the narrow page.
    void narrowFailedFacesPage() {
        openNarrowDetail(QStringLiteral("Marta Kowalska"));
        clickName(QStringLiteral("personDetailTab_faces"));
        PersonDetailBloc* detail = detailBloc();
        QTRY_COMPARE(detail->facesModel()->count(), 60);
        const QString path = facesPath(QStringLiteral("Marta Kowalska"));
        const int asked = requestsTo(path);
        m_standin.server.setFault(path, StandinFault{.status = 503, .times = 1});
        int keptFaces = -1;
        const auto failed = connect(detail, &PersonDetailBloc::noticeChanged, this, [&] {
            if (keptFaces < 0 && !detail->message().isEmpty())
                keptFaces = detail->facesModel()->count();
        });
        for (int i = 0; i < 80 && requestsTo(path) == asked; ++i)
            wheel(1);
        QTRY_VERIFY(keptFaces >= 0);
        disconnect(failed);
        QCOMPARE(keptFaces, 60);
        QTRY_COMPARE(notice(), detail->message());
        shoot(QStringLiteral("person_detail_narrow_faces_failed"));
        clickName(QStringLiteral("personDetailBack"));
        QTRY_VERIFY(!find(QStringLiteral("personDetailPage")));
        QVERIFY(pagesAtRest(m_window));
    }

    // Merge chosen on the page closes it and starts the selection with the person; the merge page
    // then runs both steps.
    void narrowMerge() {
        openNarrowDetail(QStringLiteral("Elena"));
        chooseNarrowAction(QStringLiteral("Merge"));
        QTRY_VERIFY(!find(QStringLiteral("personDetailPage")));
        QTRY_VERIFY(bloc()->selectionMode());
        QCOMPARE(bloc()->state().selectedIds, QSet<qint64>{idOf(QStringLiteral("Elena"))});
        QVERIFY(pagesAtRest(m_window));
        click(tileNamed(QStringLiteral("Ilse Maier")));
        QTRY_COMPARE(bloc()->selectedCount(), 2);
        const int lists = visibleListRequests();
        clickName(QStringLiteral("peopleMergeBarButton"));
        QTRY_VERIFY(find(QStringLiteral("personMergePage")));
        QVERIFY(pagesAtRest(m_window));
        QTRY_COMPARE(findAll(QStringLiteral("personMergeRow")).size(), 2);
        // Equal counts: the earlier of the two stays.
        auto* merge = find(QStringLiteral("personMergePage"))->property("bloc").value<PersonMergeBloc*>();
        QCOMPARE(merge->targetIdValue().toLongLong(), idOf(QStringLiteral("Elena")));
        shoot(QStringLiteral("person_merge_page_target"), 1000);
        clickName(QStringLiteral("personMergeNext"));
        QTRY_VERIFY(find(QStringLiteral("personMergeConfirm")));
        QCOMPARE(textOf(QStringLiteral("personMergeTitle")), QStringLiteral("Merge"));
        shoot(QStringLiteral("person_merge_page_confirm"), 1000);
        clickName(QStringLiteral("personMergeConfirmButton"));
        QTRY_COMPARE(notice(), QStringLiteral("People merged"));
        QTRY_VERIFY(!find(QStringLiteral("personMergePage")));
        QTRY_COMPARE(visibleListRequests(), lists + 1);
        waitLoaded();
        QVERIFY(!bloc()->selectionMode());
        QVERIFY(!shownOrder().contains(QStringLiteral("Ilse Maier")));
        QCOMPARE(people().facesCount(idOf(QStringLiteral("Elena"))), 62);
    }

    // A hide confirmed on the page: "Person hidden", the page closes and the list reloads.
    void narrowHide() {
        QVERIFY(pagesAtRest(m_window));
        narrowShowOnly(QStringLiteral("zofia"));
        const int lists = visibleListRequests();
        openNarrowDetail(QStringLiteral("zofia"));
        chooseNarrowAction(QStringLiteral("Hide"));
        QTRY_VERIFY(popup(QStringLiteral("personConfirmDialog")));
        clickDialogButton(QStringLiteral("Hide"));
        QTRY_COMPARE(notice(), QStringLiteral("Person hidden"));
        QTRY_VERIFY(!find(QStringLiteral("personDetailPage")));
        QTRY_COMPARE(visibleListRequests(), lists + 1);
        waitLoaded();
        QCOMPARE(shownOrder(), QStringList());
        QVERIFY(people().byId(idOf(QStringLiteral("zofia")))->hidden);
    }
};

QTEST_MAIN(TestPersonUi)
#include "tst_person_ui.moc"
