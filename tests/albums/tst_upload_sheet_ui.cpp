/*
 * Opens the sheet through the QML host window, taps items found by object name and checks both
 * what is shown and the cubit behind it. initTestCase() builds the harness, the appearance
 * service, the engine and the window once, and both tests share them. State therefore carries
 * over: the albums, and the window's finishedCount and result, which are updated as a sheet
 * closes. cleanupTestCase() takes the engine down before the harness.
 */
#include "standin_albums_harness.h"

#include "app_entry.h"
#include "core/design/theme_settings.h"
#include "core/services/appearance_config_service.h"
#include "presentation/albums/upload_to_album_sheet_cubit.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

// The upload destination sheet in a window: both steps, their rows and buttons, and the result the
// opener receives. With QUILLANE_SHOTS_DIR set it saves a screenshot of each step.
class TestUploadSheetUi : public QObject {
    Q_OBJECT
    std::unique_ptr<StandinAlbumsHarness> h;
    // Preferences live in memory, so the theme chosen for a run leaves nothing behind on the
    // machine.
    std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<AppearanceConfigServiceImpl> appearance;
    std::unique_ptr<QQmlApplicationEngine> engine;
    // Not owned: the engine owns its root objects, so this pointer is valid only until the engine
    // is reset.
    QQuickWindow* window = nullptr;
    // Names the album row to look for and is the album id expected in the final result.
    qint64 summerId = 0;

    // Searches depth first and returns the first match, or null. A hidden item ends the search of
    // its whole branch, so an item of the same name in a step that is not showing is not found.
    static QQuickItem* findVisible(QQuickItem* item, const QString& name) {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (auto* child : item->childItems())
            if (auto* found = findVisible(child, name))
                return found;
        return nullptr;
    }
    // Delegates of repeaters hang in the item tree, not always in the object tree.
    QQuickItem* visibleNamed(const QString& name) { return findVisible(window->contentItem(), name); }
    // Lets the sheet lay itself out and draw before its geometry is read.
    void settle() {
        // Waits for two drawn frames, at most one second each. The outcome of the wait is ignored,
        // so a window that draws nothing costs time but does not fail here.
        for (int frame = 0; frame < 2; ++frame) {
            QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
            window->update();
            swapped.wait(1000);
        }
    }
    void tap(QQuickItem* item) {
        // On a null item this records a failure and leaves tap() only; the calling test goes on.
        QVERIFY(item);
        settle();
        // Geometry is read after settle(), since an item may still be moving. An item of 100 by 40
        // at scene position (20, 300) is clicked at (70, 320).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    QString textOf(const QString& name) {
        QQuickItem* item = visibleNamed(name);
        // An item that is missing or hidden reads as an empty string, so the caller's comparison
        // fails with the expected text in the message.
        return item ? item->property("text").toString() : QString();
    }
    void shot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(400); // let the opening animation and the blur settle
        QVERIFY(window->grabWindow().save(dir + "/" + name + ".png"));
    }
    // Looked up afresh on each call, because every opened sheet brings its own cubit. It is null
    // while no sheet is there, so tests wait for it before using it.
    UploadToAlbumSheetCubit* cubit() {
        QObject* sheet = window->property("sheet").value<QObject*>();
        return sheet ? sheet->property("cubit").value<UploadToAlbumSheetCubit*>() : nullptr;
    }

private slots:
    void initTestCase() {
        h = std::make_unique<StandinAlbumsHarness>();
        // The built-in role rules then apply, under which the admin's family 2 is offered beside
        // the owner's family 1.
        h->failRoles();
        // Used bytes and quota are picked against the 3 GiB upload below: 42 + 3 = 45 of 100 fits,
        // while 9 + 3 = 12 of 10 does not.
        h->addFamily(1, "Hargreaves", "owner", "active", 42LL << 30, 100LL << 30);
        h->addFamily(2, "Ridgeway cousins", "admin", "active", 9LL << 30, 10LL << 30);
        h->addFamily(3, "Old club", "member_view");
        auto& a = h->albums();
        a.addPersonal(h->accountId, "My Archive", true);
        StandinAlbum& summer = a.addPersonal(h->accountId, "Summer 2025");
        // Two covers leave the other two quadrants of the row's picture to gradients, which the
        // test reads. Both addresses point to the local machine.
        summer.coverThumbUrls = {"http://127.0.0.1:1/a.jpg", "http://127.0.0.1:1/b.jpg"};
        summerId = summer.id;
        a.addPersonal(h->accountId, "Birthdays");
        a.addPersonal(h->accountId, "Receipts and paperwork from the renovation of the old house");
        a.addFamily(1, "Grandma's 90th");
        a.addFamily(1, "Holidays");

        appearance = std::make_shared<AppearanceConfigServiceImpl>(prefs);
        // Must come before the QML is loaded: the service goes to the next ThemeSettings made, and
        // one made earlier would not use it.
        ThemeSettings::setServiceForNextInstance(appearance);
        engine = std::make_unique<QQmlApplicationEngine>();
        Quillane::configureEngine(*engine);
        engine->load(QUrl::fromLocalFile(QStringLiteral(ALBUMS_TEST_DIR "/UploadSheetHost.qml")));
        // load() returns nothing; a QML error shows as an empty list of root objects.
        QVERIFY(!engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        QVERIFY(window);
        // Without an exposed window no frames are swapped, and settle() would only run into its
        // timeouts.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        appearance->setThemeId(qEnvironmentVariable("QUILLANE_SHOT_THEME", "dark"));
    }

    void bothStepsAndTheResult() {
        // QML functions take their arguments as QVariant. The size is passed as a double because 3
        // << 30 is 3221225472, beyond a 32-bit int, while a double holds it exactly.
        QMetaObject::invokeMethod(window, "openSheet", Q_ARG(QVariant, true), Q_ARG(QVariant, false),
                                  Q_ARG(QVariant, 12), Q_ARG(QVariant, double(3LL << 30)));
        QTRY_VERIFY(cubit());
        QTRY_VERIFY(!cubit()->familiesLoading() && !cubit()->personalAlbumsLoading());
        QCOMPARE(cubit()->stepName(), QStringLiteral("storage"));
        QCOMPARE(textOf("storageSubtitle"), QStringLiteral("12 ITEMS · UPLOADING TO STOWEN · STEP 1 OF 2"));
        QVERIFY(visibleNamed("familyCard"));

        tap(visibleNamed("familyCard"));
        QVERIFY(cubit()->isFamilyStorage());
        QVERIFY(!cubit()->hasSelectedFamily()); // two uploadable families: pick one
        QVERIFY(visibleNamed("clanRow_1"));
        QVERIFY(visibleNamed("clanRow_2"));
        // The viewer's family has no row at all.
        QVERIFY(!visibleNamed("clanRow_3"));
        tap(visibleNamed("clanRow_2"));
        QVERIFY(!cubit()->projectionFits());
        QVERIFY(visibleNamed("quotaWarning"));
        shot("storage-step-over-quota");
        // Tapping Continue over the quota has no effect: the step stays where it is.
        tap(visibleNamed("continueButton"));
        QCOMPARE(cubit()->stepName(), QStringLiteral("storage"));
        tap(visibleNamed("clanRow_1"));
        QVERIFY(cubit()->projectionFits());
        QCOMPARE(textOf("projection"), QStringLiteral("After upload: 45 GB of 100 GB (45%)"));
        shot("storage-step");

        tap(visibleNamed("continueButton"));
        QCOMPARE(cubit()->stepName(), QStringLiteral("album"));
        QTRY_VERIFY(!cubit()->familyAlbumsLoading());
        QVERIFY(visibleNamed("backButton"));
        // Albums can be created from this sheet only in the personal space, so the row is absent
        // for a family.
        QVERIFY(!visibleNamed("createRow"));
        QCOMPARE(textOf("albumSubtitle"), QStringLiteral("12 ITEMS · UPLOADING TO STOWEN · STEP 2 OF 2"));
        shot("album-step-family");

        // Back to the personal space and its albums.
        tap(visibleNamed("backButton"));
        tap(visibleNamed("personalCard"));
        tap(visibleNamed("continueButton"));
        QCOMPARE(cubit()->stepName(), QStringLiteral("album"));
        QVERIFY(visibleNamed("createRow"));
        QQuickItem* row = visibleNamed(QStringLiteral("albumRow_%1").arg(summerId));
        QVERIFY(row);
        // Two thumbnails and the album id as seed: quadrants 2 and 3 show gradients 7 and 0.
        QList<int> tones;
        // Searched within this row, since other album rows have quadrants of the same names.
        for (const char* name : {"quadrant2", "quadrant3"})
            if (QQuickItem* q = findVisible(row, QString::fromLatin1(name)))
                tones << q->property("tone").toInt();
        // Checked before indexing, as a quadrant that is not found is left out of the list.
        QCOMPARE(tones.size(), 2);
        // The mask keeps the sum in 0 to 7: with an album id of 5, quadrant 2 gives 7 and quadrant
        // 3 gives 8 & 7 = 0.
        QCOMPARE(tones[0], int((2 + summerId) & 7));
        QCOMPARE(tones[1], int((3 + summerId) & 7));
        // A new album from the create sheet is listed first and preselected.
        const int before = cubit()->personalAlbums()->count();
        tap(visibleNamed("createRow"));
        QTRY_VERIFY(visibleNamed("nameField"));
        settle();
        QCOMPARE(textOf("title"), QStringLiteral("New album"));
        // Typing as the field reports it (synthetic key events do not reach the field under Xvfb).
        QQuickItem* name = visibleNamed("nameField");
        name->setProperty("text", QStringLiteral(" Picnic "));
        QMetaObject::invokeMethod(name, "edited", Q_ARG(QString, QStringLiteral(" Picnic ")));
        shot("create-album-sheet");
        tap(visibleNamed("submitButton"));
        QTRY_COMPARE(cubit()->personalAlbums()->count(), before + 1);
        const AlbumEntity created = cubit()->personalAlbums()->albums().first();
        QCOMPARE(created.name, QStringLiteral("Picnic"));
        QCOMPARE(cubit()->selectedAlbumId(), std::optional<qint64>(created.id));
        // The create sheet must be gone before the next tap, or it would still cover the row.
        QTRY_VERIFY(!visibleNamed("nameField"));

        // Replaces the preselected new album. The row has moved down one place since it was found,
        // which is fine because tap() reads its position anew.
        tap(row);
        shot("album-step-personal");
        tap(visibleNamed("confirmButton"));
        QTRY_COMPARE(window->property("finishedCount").toInt(), 1);
        const auto result = window->property("result").value<UploadToAlbumResult>();
        QCOMPARE(result.albumId, std::optional<qint64>(summerId));
        QVERIFY(!result.storage);
        QVERIFY(!result.familyId);
    }

    void dismissReturnsNothing() {
        QMetaObject::invokeMethod(window, "openSheet", Q_ARG(QVariant, true), Q_ARG(QVariant, true),
                                  Q_ARG(QVariant, 2), Q_ARG(QVariant, 1000));
        QTRY_VERIFY(cubit());
        QTRY_VERIFY(!cubit()->familiesLoading());
        // A tap on the barrier, outside the sheet.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 20));
        // The count is 2 because bothStepsAndTheResult ran before and finished once; this test
        // depends on that order.
        QTRY_COMPARE(window->property("finishedCount").toInt(), 2);
        // Dismissing also clears the result left by the first sheet, so the opener cannot take an
        // old choice for a new one.
        QVERIFY(window->property("result").isNull());
    }

    void cleanupTestCase() {
        // The window and the sheet's objects go first, while the services they use still exist.
        engine.reset();
        h.reset();
    }
};

// A full application is needed here for the window and mouse events.
QTEST_MAIN(TestUploadSheetUi)
#include "tst_upload_sheet_ui.moc"
