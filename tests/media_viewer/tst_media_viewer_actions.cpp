// The viewer's action lists, the bar's layout rule, what each pressed action does (through fakes of
// the other features' flows), and the EXIF panel's entries.
#include "fake_timer_scheduler.h"
#include "fakes.h"
#include "viewer_fakes.h"

#include "domain/families/family_roles_catalog.h"
#include "presentation/media_viewer/media_viewer_action_item.h"
#include "presentation/media_viewer/media_viewer_actions.h"
#include "presentation/media_viewer/media_viewer_exif_panel.h"
#include "presentation/media_viewer/media_viewer_session.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// A photo with fixed dimensions whose address ends in abc<id>.jpg; arg() fills in the id at both
// places. File 1 therefore gets the name "abc1", which the history and location tests expect.
MediaFilePtr file(qint64 id, bool canEdit = true, bool hasEdits = false) {
    auto f = std::make_shared<MediaFileEntity>();
    f->id = id;
    f->fileType = QStringLiteral("image");
    f->width = 4032;
    f->height = 3024;
    f->canEdit = canEdit;
    f->canEditLocation = true;
    f->hasEdits = hasEdits;
    f->thumbUrl = QStringLiteral("http://s/thumb/%1").arg(id);
    f->fileUrl = QStringLiteral("http://s/media/%1/abc%1.jpg?sig=1").arg(id);
    return f;
}
// Ids count from 1 and indexes from 0: in files(3) the file at index 1 has id 2.
MediaFileList files(int count) {
    MediaFileList list;
    for (int i = 1; i <= count; ++i)
        list.append(file(i));
    return list;
}
// Turns a list of actions into one comparable string. A star marks a secondary action, so
// "info,history*" means that info is primary and history is not.
QString idsOf(const QList<MediaViewerAction>& actions) {
    QStringList out;
    for (const auto& a : actions)
        out.append(a.isSecondary ? a.id + QLatin1Char('*') : a.id);
    return out.join(QLatin1Char(','));
}
// The pointer leads into the given list and is valid as long as that list is. Tests that look at
// several actions therefore keep the list in a variable first.
const MediaViewerAction* find(const QList<MediaViewerAction>& actions, const QString& id) {
    for (const auto& a : actions)
        if (a.id == id)
            return &a;
    return nullptr;
}

// "personal", "owner", "editor" or "viewer": the space the viewer was opened in, over the default
// roles catalogue (the one the stand-in seeds).
WorkspacePermissions permissionsOf(const QString& space) {
    if (space == u"personal")
        return WorkspacePermissions(WorkspaceScope::personal(), nullptr, nullptr);
    // Any name other than the ones tested here ends up as a viewer, the role with the fewest
    // rights of the three.
    const FamilyRole role = space == u"owner"    ? FamilyRole::owner
                            : space == u"editor" ? FamilyRole::editor
                                                 : FamilyRole::memberView;
    return WorkspacePermissions(
        WorkspaceScope::family(7, QStringLiteral("Clan"), role == FamilyRole::owner, role),
        &defaultFamilyRolesCatalog(), nullptr);
}

// A task that is finished as soon as it is called. The value is taken by copy, so it lives in the
// coroutine itself.
template <typename T> QCoro::Task<T> ready(T value) {
    co_return value;
}
QCoro::Task<void> done() {
    co_return;
}
// Completes when the gate opens (none: at once).
QCoro::Task<void> doneWhen(std::shared_ptr<ReleaseGate> gate) {
    // A gate that is already open must not be awaited: its signal has passed and would not come
    // again, so the task would never end.
    if (gate && !gate->released)
        co_await qCoro(gate.get(), &ReleaseGate::opened);
}

// Fakes of the flows of other features: each records its call and answers what the test set.
struct FakeFlows {
    // Empty stands for a flow that ended without a result, for example a sheet that was dismissed.
    std::optional<MediaMoveBetweenResultEntity> moveAnswer;
    // One inner list for each call, so a test can see both how often the flow ran and with which
    // files.
    QList<QList<qint64>> moved;
    QList<std::optional<qint64>> moveAlbums;
    int copies = 0;
    bool historyAnswer = false;
    QList<QPair<bool, QString>> histories;
    QList<qint64> shared;
    QList<qint64> edited;
    std::shared_ptr<ReleaseGate> editGate; // the editor stays open until it opens
    std::optional<MediaLocationEntity> locationAnswer;
    QList<LocationEditorRequest> locations;
    QList<QObject*> contexts;

    // The functions keep a pointer to this object, so it must stay where it is as long as the
    // session uses them.
    MediaViewerFlows flows() {
        MediaViewerFlows f;
        f.moveMedia = [this](QObject* c, MediaFileList list, std::optional<qint64> album,
                             std::optional<QString>) {
            contexts.append(c);
            QList<qint64> ids;
            for (const auto& m : list)
                ids.append(m->id);
            moved.append(ids);
            moveAlbums.append(album);
            // The answer is read when the action is pressed, so a test may set it after the viewer
            // has been built.
            return ready(moveAnswer);
        };
        f.copyMedia = [this](QObject*, MediaFileList, std::optional<qint64>, std::optional<QString>) {
            ++copies;
            // Reports a result on each call, so copyChangesNothing sees what the viewer does after
            // a copy that went through.
            return ready(std::optional<MediaCopyBetweenResultEntity>(MediaCopyBetweenResultEntity()));
        };
        f.editVersions = [this](QObject*, bool editable, qint64, QString name) {
            histories.append({editable, name});
            return ready(historyAnswer);
        };
        f.shareFile = [this](QObject*, MediaFilePtr m) {
            shared.append(m->id);
            return done();
        };
        f.editLocation = [this](QObject*, LocationEditorRequest r) {
            locations.append(r);
            return ready(locationAnswer);
        };
        f.editPhoto = [this](QObject*, MediaViewerBloc*, MediaFilePtr m) {
            // Noted before the wait at the gate, so an editor that is still open already counts.
            edited.append(m->id);
            return doneWhen(editGate);
        };
        return f;
    }
};

// One opened viewer with its session, the fakes, and the permissions of `space`.
struct Viewer {
    // The session is declared last in this struct and so is destroyed first, while the fakes it
    // calls still exist. The lambdas below capture this, so a viewer must not be copied or moved.
    FakeFlows flows;
    // Records each call and leaves it open until the test answers it, which makes the busy and
    // loading states visible for as long as needed.
    HeldService<qint64, Result<MediaFlagEntity>> favorite;
    HeldService<qint64, Result<MediaExifEntity>> exif;
    QList<qint64> downloads;
    QStringList downloadTexts;
    // Has to be declared before the scheduler, which is built from it. Time moves when a test
    // advances it, so no test waits for real seconds.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeTimerScheduler> timers = std::make_shared<FakeTimerScheduler>(clock);
    // Looked up each time permissions are asked for. A test can change it after the viewer has
    // been built, as lists() does.
    QString space = QStringLiteral("personal");
    std::unique_ptr<MediaViewerSession> session;

    // Every edit upload succeeds at once with the next edit id.
    class CountingUpload : public IUploadPhotoEditUsecase {
    public:
        QCoro::Task<Result<PhotoEditResultEntity>> operator()(UploadPhotoEditParams) override {
            // The ids run 1, 2, 3, so a second upload for the same photo can be told from the
            // first.
            return ready(Result<PhotoEditResultEntity>(PhotoEditResultEntity{++edits}));
        }
        qint64 edits = 0;
    };

    class RecordingDownload : public IDownloadOriginalUsecase {
    public:
        explicit RecordingDownload(Viewer* v)
            : viewer(v) {}
        QCoro::Task<Result<void>> operator()(MediaFilePtr f) override {
            viewer->downloads.append(f->id);
            return ready(Result<void>());
        }
        Viewer* viewer;
    };

    explicit Viewer(MediaFileList list, int index = 0, std::function<void(MediaViewerParams&)> adjust = {}) {
        MediaViewerParams params;
        params.files = std::move(list);
        params.initialIndex = index;
        // Runs after the files and the index are set and before the session is built, so a test
        // can override any parameter.
        if (adjust)
            adjust(params);
        MediaViewerBlocDeps deps;
        deps.setFavorite = [this](SetFavoriteParams p) { return favorite.call(p.fileId); };
        deps.getExif = [this](GetMediaExifParams p) { return exif.call(p.mediaId); };
        deps.downloadOriginal = std::make_shared<RecordingDownload>(this);
        deps.uploadPhotoEdit = std::make_shared<CountingUpload>();
        MediaViewerActionDeps actions;
        actions.flows = flows.flows();
        actions.permissions = [this] { return permissionsOf(space); };
        session = std::make_unique<MediaViewerSession>(std::move(params), std::move(deps), timers,
                                                       std::move(actions));
    }
    MediaViewerBloc* bloc() const { return session->bloc(); }
    // Yellow is passed in as the highlight colour; looksFollowTheState checks that an active
    // favourite carries it.
    QList<MediaViewerAction> windowed() const { return session->actions()->windowedActions(Qt::yellow); }
    QList<MediaViewerAction> fullscreen() const { return session->actions()->fullscreenActions(Qt::yellow); }
    // Takes the list instead of building it, so a test can press an action from an older list, as
    // actionsKeepTheirFile does. Events are processed afterwards so that follow-up work already in
    // the queue is done before the next check.
    void press(const QList<MediaViewerAction>& list, const char* id) {
        const MediaViewerAction* a = find(list, QString::fromLatin1(id));
        // The message is the id, so a failure says which action was missing.
        QVERIFY2(a, id);
        a->onPressed();
        QCoreApplication::processEvents();
    }
};

// A result for one file. The status decides what the viewer does with it, as the table of move()
// shows.
MediaMoveBetweenResultEntity moveResult(qint64 id, const char* status) {
    return MediaMoveBetweenResultEntity(1, {MediaMoveItemResultEntity(id, QString::fromLatin1(status))});
}
} // namespace

// Needed to use the entity as a column of the EXIF table.
Q_DECLARE_METATYPE(MediaExifEntity)

class TstMediaViewerActions : public QObject {
    Q_OBJECT
private slots:
    // ---- the lists ----

    void lists_data() {
        QTest::addColumn<QString>("space");
        QTest::addColumn<bool>("myCollectionOnly");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("hasEdits");
        QTest::addColumn<QString>("windowed");
        QTest::addColumn<QString>("fullscreen");
        // Move and copy are offered in the window but not in fullscreen, while info is offered in
        // fullscreen but not in the window. In fullscreen, history, download and share turn
        // secondary.
        QTest::newRow("personal") << "personal" << false << false << true << false
                                  << "slideshow,favorite,edit,move,copy,history,download,share"
                                  << "slideshow,favorite,edit,info,history*,download*,share*";
        // Differs from the row above in a single flag, which shows that hide depends on it.
        QTest::newRow("personal, my collection only")
            << "personal" << true << false << true << false
            << "slideshow,favorite,hide,edit,move,copy,history,download,share"
            << "slideshow,favorite,hide,edit,info,history*,download*,share*";
        QTest::newRow("family owner") << "owner" << true << false << true << false
                                      << "slideshow,favorite,hide,edit,move,copy,history,download,share"
                                      << "slideshow,favorite,hide,edit,info,history*,download*,share*";
        QTest::newRow("family editor") << "editor" << false << false << true << false
                                       << "slideshow,favorite,edit,move,copy,history,download,share"
                                       << "slideshow,favorite,edit,info,history*,download*,share*";
        // The file itself says that it can be edited, but the role comes first: edit, hide, move,
        // copy and share are all gone. History stays for a file with edits.
        QTest::newRow("family viewer: favourite and download only")
            << "viewer" << true << false << true << true << "slideshow,favorite,history,download"
            << "slideshow,favorite,info,history*,download*";
        // Read-only outweighs everything else, even in the personal space with an editable file:
        // the window gets no actions and fullscreen keeps slideshow and info.
        QTest::newRow("read-only") << "personal" << true << true << true << true << ""
                                   << "slideshow,info";
        // Together with the next row this shows the rule for history: it appears when the file can
        // be edited or already has edits, and goes when neither is true.
        QTest::newRow("edits without editing: history, no edit")
            << "personal" << false << false << false << true
            << "slideshow,favorite,move,copy,history,download,share"
            << "slideshow,favorite,info,history*,download*,share*";
        QTest::newRow("neither editable nor edited: no history")
            << "personal" << false << false << false << false << "slideshow,favorite,move,copy,download,share"
            << "slideshow,favorite,info,download*,share*";
    }
    void lists() {
        QFETCH(QString, space);
        QFETCH(bool, myCollectionOnly);
        QFETCH(bool, readOnly);
        QFETCH(bool, canEdit);
        QFETCH(bool, hasEdits);
        QFETCH(QString, windowed);
        QFETCH(QString, fullscreen);
        Viewer v({file(1, canEdit, hasEdits)}, 0, [&](MediaViewerParams& p) {
            p.myCollectionOnly = myCollectionOnly;
            p.readOnly = readOnly;
        });
        // Set after construction, which works because the permissions are asked for when a list is
        // built.
        v.space = space;
        QCOMPARE(idsOf(v.windowed()), windowed);
        QCOMPARE(idsOf(v.fullscreen()), fullscreen);
        // One row of the table gets past this line, the one with edits on a file that cannot be
        // edited.
        if (!hasEdits || canEdit || readOnly)
            return;
        // History opens with editing off.
        v.press(v.windowed(), "history");
        QCOMPARE(v.flows.histories.size(), 1);
        // The first value of the pair is the editable flag handed to the history flow, so old
        // versions can be looked at but not changed.
        QCOMPARE(v.flows.histories.first().first, false);
    }

    void looksFollowTheState() {
        Viewer v(files(2), 0, [](MediaViewerParams& p) { p.myCollectionOnly = true; });
        auto before = v.windowed();
        QCOMPARE(find(before, "slideshow")->iconAsset, QStringLiteral("assets/vectors/icons/play.svg"));
        QCOMPARE(find(before, "slideshow")->tooltip, QStringLiteral("Start slideshow"));
        QCOMPARE(find(before, "favorite")->iconAsset, QStringLiteral("assets/vectors/icons/heart.svg"));
        QCOMPARE(find(before, "hide")->tooltip, QStringLiteral("Hide"));
        QCOMPARE(find(before, "hide")->iconAsset, QStringLiteral("assets/vectors/icons/eye.svg"));
        QVERIFY(!find(before, "favorite")->isActive);

        MediaFileEntity::Changes changes;
        changes.isHidden = true;
        changes.isFavorite = true;
        MediaFileList list = files(2);
        // The change goes into a copy that replaces the entry, since the entities are shared
        // through pointers.
        list[0] = list[0]->copyWith(changes);
        // A second viewer is opened on the changed file, so the looks come from the file's stored
        // flags and not from a press.
        Viewer w(list, 0, [](MediaViewerParams& p) { p.myCollectionOnly = true; });
        w.bloc()->toggleSlideshow();
        const auto after = w.windowed();
        QCOMPARE(find(after, "slideshow")->iconAsset, QStringLiteral("assets/vectors/icons/pause.svg"));
        QCOMPARE(find(after, "slideshow")->tooltip, QStringLiteral("Stop slideshow"));
        QVERIFY(find(after, "slideshow")->isActive);
        QCOMPARE(find(after, "favorite")->iconAsset, QStringLiteral("assets/vectors/icons/heart_fill.svg"));
        QCOMPARE(find(after, "favorite")->tooltip, QStringLiteral("Remove from favorites"));
        QVERIFY(find(after, "favorite")->isActive);
        QCOMPARE(*find(after, "favorite")->activeColor, QColor(Qt::yellow));
        QCOMPARE(find(after, "hide")->iconAsset, QStringLiteral("assets/vectors/icons/eye_off.svg"));
        QCOMPARE(find(after, "hide")->tooltip, QStringLiteral("Unhide"));
        // Hide has no colour of its own while it is active, so a missing value is right here,
        // unlike for the favourite.
        QVERIFY(!find(after, "hide")->activeColor);
        QCOMPARE(find(w.fullscreen(), "info")->tooltip, QStringLiteral("Info"));
    }

    // ---- the bar ----

    void compact_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("compact");
        // Up to four actions fit in any case, so the size of the window does not matter here.
        QTest::newRow("4 actions are never compact") << 4 << QSizeF(500, 400) << false;
        QTest::newRow("5 at 1200 x 700") << 5 << QSizeF(1200, 700) << true;
        // Same width as the row before but 200 taller, and no longer compact: here the height
        // decides.
        QTest::newRow("5 at 1200 x 900") << 5 << QSizeF(1200, 900) << false;
        QTest::newRow("9 at 1440 x 900") << 9 << QSizeF(1440, 900) << false;
        // Tall enough but too narrow: either dimension can make the bar compact.
        QTest::newRow("5 at 590 x 1000: narrow") << 5 << QSizeF(590, 1000) << true;
    }
    void compact() {
        QFETCH(int, count);
        QFETCH(QSizeF, window);
        QFETCH(bool, compact);
        QCOMPARE(MediaViewerActions::isCompact(count, window), compact);
    }

    void barLayout_data() {
        QTest::addColumn<bool>("fullscreenList");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("more");
        // Five windowed actions: a family viewer's file with history (slideshow, favourite, history,
        // download) plus … the personal space without move rights is not a case; use the read list.
        QTest::newRow("windowed at 1200 x 700")
            << false << QSizeF(1200, 700) << "slideshow,favorite,move,copy"
            << "download";
        QTest::newRow("windowed at 1200 x 900")
            << false << QSizeF(1200, 900) << "slideshow,favorite,move,copy,download"
            << "";
        // Compact leaves room for four actions in the row. Info is the fifth, so it moves to the
        // sheet ahead of the secondary ones although it is primary.
        QTest::newRow("fullscreen at 1200 x 700: info heads the sheet")
            << true << QSizeF(1200, 700) << "slideshow,favorite,hide,edit"
            << "info,history*,download*,share*";
        // With enough room info returns to the row, but the secondary actions stay in the sheet
        // whatever the size.
        QTest::newRow("fullscreen at 1440 x 900")
            << true << QSizeF(1440, 900) << "slideshow,favorite,hide,edit,info"
            << "history*,download*,share*";
    }
    void barLayout() {
        QFETCH(bool, fullscreenList);
        QFETCH(QSizeF, window);
        QFETCH(QString, row);
        QFETCH(QString, more);
        QList<MediaViewerAction> actions;
        if (fullscreenList) {
            // This viewer is gone at the end of the block. The actions are looked at after that
            // but must not be pressed, since they work on its session.
            Viewer v({file(1)}, 0, [](MediaViewerParams& p) { p.myCollectionOnly = true; });
            actions = v.fullscreen();
        } else {
            // Five windowed actions: a file that cannot be edited, in a space without sharing.
            Viewer v({file(1, false)}, 0);
            actions = v.windowed();
            actions.removeIf([](const MediaViewerAction& a) { return a.id == u"share"; });
        }
        // The fullscreen list has eight actions. At 1200 x 700 that is compact, so four go into
        // the row and four into the sheet.
        const bool compact = MediaViewerActions::isCompact(actions.size(), window);
        const auto bar = MediaViewerActions::layout(actions, compact);
        QCOMPARE(idsOf(bar.row), row);
        QCOMPARE(idsOf(bar.more), more);
    }

    void sessionBarsForQml() {
        Viewer v(files(2));
        const QVariantMap bar = v.session->windowedBar(Qt::yellow, 1200, 700);
        // The personal list has eight actions: slideshow, favorite, edit and move fill the row,
        // and copy is the first of the four in the sheet.
        QCOMPARE(bar.value("row").toList().size(), 4);
        QCOMPARE(bar.value("more").toList().size(), 4);
        QVERIFY(bar.value("compact").toBool());
        const auto first = bar.value("more").toList().first().value<MediaViewerActionItem>();
        QCOMPARE(first.id(), QStringLiteral("copy"));
        // At this size the bar is not compact and the windowed list has no secondary actions, so
        // nothing is left for the sheet.
        QCOMPARE(v.session->windowedBar(Qt::yellow, 1440, 900).value("more").toList().size(), 0);
    }

    void fileNameAndDate_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("query and extension") << "https://s/media/7/abc123.jpg?sig=1"
                                             << "abc123";
        QTest::newRow("no extension") << "https://s/media/7/original"
                                      << "original";
        // The name ends at the first dot, not the last: "a.b.c" gives "a".
        QTest::newRow("two dots") << "https://s/x/a.b.c"
                                  << "a";
        // The query is cut off before the dot is looked for; otherwise the result would be
        // "name?v=1".
        QTest::newRow("dot inside the query only") << "https://s/x/name?v=1.2"
                                                   << "name";
        QTest::newRow("no slash") << "plain.png"
                                  << "plain";
    }
    void fileNameAndDate() {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(MediaViewerActions::extractFileName(url), name);
    }

    void dateLabel_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("label");
        // The day has no leading zero, the short month is in capitals, and the time has 24 hours
        // with two digits each.
        QTest::newRow("English, one-digit day")
            << "en" << QDateTime(QDate(2024, 3, 5), QTime(14, 7)) << "5 MAR · 14:07";
        // The German short month brings its own dot, which stays when the text is turned into
        // capitals.
        QTest::newRow("German, after noon")
            << "de" << QDateTime(QDate(2024, 12, 24), QTime(23, 59)) << "24 DEZ. · 23:59";
        QTest::newRow("midnight") << "en" << QDateTime(QDate(2024, 1, 31), QTime(0, 0)) << "31 JAN · 00:00";
    }
    void dateLabel() {
        QFETCH(QString, language);
        QFETCH(QDateTime, time);
        QFETCH(QString, label);
        QCOMPARE(MediaViewerSession::formatDate(time, QLocale(language)), label);
    }

    void noDateStaysAsItIs() {
        Viewer v(files(1));
        // The test files have no date. The given text comes back unchanged and is not put in
        // capitals like a month.
        QCOMPARE(v.session->dateLabel(QStringLiteral("en"), QStringLiteral("No date")),
                 QStringLiteral("No date"));
    }

    // ---- pressing ----

    void move_data() {
        QTest::addColumn<bool>("fromAlbum");
        QTest::addColumn<QString>("status"); // "" : the flow answers nothing
        QTest::addColumn<bool>("dropped");
        QTest::newRow("gallery, moved: leaves") << false << "moved" << true;
        // A relinked file still exists in the gallery, so the viewer keeps it there. In the album
        // case below the same status means that it has left the album being viewed.
        QTest::newRow("gallery, relinked: stays") << false << "relinked" << false;
        QTest::newRow("album, moved: leaves") << true << "moved" << true;
        QTest::newRow("album, relinked: leaves") << true << "relinked" << true;
        QTest::newRow("no result: nothing") << true << "" << false;
    }
    void move() {
        QFETCH(bool, fromAlbum);
        QFETCH(QString, status);
        QFETCH(bool, dropped);
        Viewer v(files(3), 1, [&](MediaViewerParams& p) {
            if (fromAlbum) {
                p.sourceAlbumId = 44;
                p.sourceAlbumName = QStringLiteral("Trip");
            }
        });
        // Id 2 is the file at index 1, the one on screen. The answer has to name it for the viewer
        // to drop it.
        if (!status.isEmpty())
            v.flows.moveAnswer = moveResult(2, status.toLatin1().constData());
        v.press(v.windowed(), "move");
        QCOMPARE(v.flows.moved, QList<QList<qint64>>{{2}});
        QCOMPARE(v.flows.moveAlbums.first(), fromAlbum ? std::optional<qint64>(44) : std::nullopt);
        QCOMPARE(v.flows.contexts.first(),
                 static_cast<QObject*>(v.session.get())); // no page: the session itself
        QCOMPARE(v.bloc()->state().files.size(), dropped ? 2 : 3);
        // A dropped file is also remembered by id; a file that stays must not appear there.
        QCOMPARE(v.bloc()->state().movedOutIds->contains(2), dropped);
    }

    void copyChangesNothing() {
        Viewer v(files(3), 1);
        const auto before = v.bloc()->state();
        v.press(v.windowed(), "copy");
        QCOMPARE(v.flows.copies, 1);
        // The entries are compared as pointers, so this also shows that no file was replaced by a
        // changed copy.
        QCOMPARE(v.bloc()->state().files, before.files);
    }

    void editHistory_data() {
        QTest::addColumn<bool>("changed");
        QTest::newRow("a new active version reloads the file") << true;
        QTest::newRow("unchanged: nothing") << false;
    }
    void editHistory() {
        QFETCH(bool, changed);
        Viewer v(files(2), 0);
        v.flows.historyAnswer = changed;
        // A reloaded file shows itself by a new address, so the old one is kept for the
        // comparison.
        const QString urlBefore = v.bloc()->state().currentFile()->fileUrl;
        v.press(v.fullscreen(), "history");
        // The file can be edited, so history opens with editing on. The name is the last part of
        // its address without the extension.
        QCOMPARE(v.flows.histories, (QList<QPair<bool, QString>>{{true, QStringLiteral("abc1")}}));
        QTRY_COMPARE(v.bloc()->state().currentFile()->fileUrl != urlBefore, changed);
    }

    // Both layouts make a new view of the photo for each new picture of it: a second edit written to
    // the same local file, and another version made active (which also drops the local edit).
    void everyNewPictureGetsANewView() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("edit_1.jpg"));
        // Writes to the same path for both edits. A view key made from the path alone would not
        // change for the second one, and the old picture could stay on screen.
        const auto write = [&] {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("jpeg");
        };
        Viewer v(files(2), 0);
        // The keys before any edit are the first entries, so the original picture counts as one of
        // the four.
        QStringList fullscreen{v.session->current().value("fullscreenKey").toString()};
        QStringList windowed{v.session->current().value("viewKey").toString()};
        const auto keys = [&] {
            fullscreen.append(v.session->current().value("fullscreenKey").toString());
            windowed.append(v.session->current().value("viewKey").toString());
        };
        for (int edit = 0; edit < 2; ++edit) {
            write();
            v.bloc()->editPhoto(1, path, {});
            // The upload has to be over before the keys are read, so that each pair belongs to a
            // settled state.
            QTRY_VERIFY(v.bloc()->state().editingPendingIds->isEmpty());
            QCOMPARE(v.session->current().value("localEditPath").toString(), path);
            keys();
        }
        v.bloc()->activeEditChanged(1);
        QTRY_VERIFY(v.session->current().value("localEditPath").toString().isEmpty());
        keys();
        // A set drops repeated keys. The original, two edits and the change of version make 4, and
        // a smaller number means that two pictures shared a view.
        QCOMPARE(QSet<QString>(fullscreen.begin(), fullscreen.end()).size(), 4);
        QCOMPARE(QSet<QString>(windowed.begin(), windowed.end()).size(), 4);
    }

    // The address of the photo on screen: sized for the window, and nothing at all while the view
    // has no size yet (never a photo of 0 × -366).
    void screenUrlWaitsForASize_data() {
        QTest::addColumn<bool>("rendition"); // the file has a sized photo address
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("url");
        // The size goes into the address as given, 1280 and 800, and the pixel ratio of 2.0 is
        // passed beside it rather than multiplied in.
        QTest::newRow("sized") << true << 1280.0 << 800.0 << "http://s/p/1?w=1280&h=800&dpr=2.0";
        QTest::newRow("no width, a negative height") << true << 0.0 << -366.0 << "";
        QTest::newRow("a width, no height") << true << 1280.0 << 0.0 << "";
        QTest::newRow("below a pixel") << true << 0.5 << 0.5 << "";
        // Every ordered comparison with NaN is false, so a test for "zero or less" would let it
        // through; it needs to be caught as well.
        QTest::newRow("not a number") << true << qQNaN() << 800.0 << "";
        QTest::newRow("no rendition: the file") << false << 1280.0 << 800.0 << "http://s/media/1/abc1.jpg?sig=1";
        // The plain file address needs no size, yet it waits for one too, so the full file is not
        // fetched for a view that has no room.
        QTest::newRow("no rendition, no size: nothing") << false << 0.0 << -366.0 << "";
    }
    void screenUrlWaitsForASize() {
        QFETCH(bool, rendition);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, url);
        MediaFilePtr photo = file(1);
        if (rendition) {
            // The address is set on a copy, which then takes the place of the first file.
            auto sized = std::make_shared<MediaFileEntity>(*photo);
            sized->photoUrl = QStringLiteral("http://s/p/1");
            photo = sized;
        }
        Viewer v(MediaFileList{photo}, 0);
        QCOMPARE(v.session->screenUrl(2.0, width, height), url);
    }

    void actionsKeepTheirFile() {
        Viewer v(files(3), 0);
        // Built while file 1 is shown and pressed after the viewer has moved on to file 3. Each
        // press must still act on file 1, or an open menu would share or download the wrong photo.
        const auto built = v.windowed();
        v.bloc()->selectIndex(2);
        v.press(built, "share");
        v.press(built, "edit");
        v.press(built, "download");
        QCOMPARE(v.flows.shared, QList<qint64>{1});
        QCOMPARE(v.flows.edited, QList<qint64>{1});
        QCOMPARE(v.downloads, QList<qint64>{1});
    }

    void oneEditorPerPhotoAtATime() {
        Viewer v(files(2), 0);
        // Keeps each editor open until the gate is released, so the second press falls into the
        // time when the first is still running.
        v.flows.editGate = std::make_shared<ReleaseGate>();
        v.press(v.windowed(), "edit");
        // Pressed from the other list, which shows that the guard belongs to the photo and not to
        // one button.
        v.press(v.fullscreen(), "edit");
        QCOMPARE(v.flows.edited, QList<qint64>{1});
        v.bloc()->selectIndex(1);
        v.press(v.windowed(), "edit"); // another photo
        QCOMPARE(v.flows.edited, (QList<qint64>{1, 2}));
        // Ends both open editors. After that photo 1 can be edited again, so the last list is 1,
        // 2, 1.
        v.flows.editGate->release();
        QCoreApplication::processEvents();
        v.bloc()->selectIndex(0);
        v.press(v.windowed(), "edit");
        QCOMPARE(v.flows.edited, (QList<qint64>{1, 2, 1}));
    }

    void fullscreenActionsShowTheControls() {
        Viewer v(files(3), 0);
        // Three seconds without input hide the controls.
        v.timers->advance(3000);
        QVERIFY(!v.session->content()->navVisible());
        v.press(v.fullscreen(), "slideshow");
        QVERIFY(v.session->content()->navVisible());
        QVERIFY(v.bloc()->state().isSlideshowEnabled);
        // The press started the three seconds again: at 2900 ms the controls are still there, and
        // 200 ms later, at 3100, they are gone.
        v.timers->advance(2900);
        QVERIFY(v.session->content()->navVisible());
        QSignalSpy sheet(v.session.get(), &MediaViewerSession::exifSheetRequested);
        v.timers->advance(200);
        QVERIFY(!v.session->content()->navVisible());
        v.press(v.fullscreen(), "info");
        // The info action asks for the sheet through a signal and brings the hidden controls back
        // as well.
        QCOMPARE(sheet.count(), 1);
        QVERIFY(v.session->content()->navVisible());
    }

    // A busy favourite: the round button ignores taps (in QML); a sheet row still presses, and the
    // state machine ignores the second toggle.
    void busyFavourite() {
        Viewer v(files(2), 0);
        // The call is recorded but not answered, so the favourite stays busy.
        v.press(v.windowed(), "favorite");
        QCOMPARE(v.favorite.calls.size(), 1);
        const auto busy = v.windowed();
        QVERIFY(find(busy, "favorite")->isBusy);
        // Pressed through the item that QML gets, as a sheet row would do it. No second call may
        // follow, or the flag would be switched back.
        MediaViewerActionItem(*find(busy, "favorite")).press();
        QCoreApplication::processEvents();
        QCOMPARE(v.favorite.calls.size(), 1);
        v.favorite.calls.front()->answerWith(MediaFlagEntity{true, false});
        QTRY_VERIFY(!find(v.windowed(), "favorite")->isBusy);
        QVERIFY(v.bloc()->state().currentFile()->isFavorite);
    }

    // ---- the EXIF panel ----

    void exifPanel_data() {
        // The numbers select how the held EXIF call is answered in the test: not at all, with the
        // entity, or with a failure.
        QTest::addColumn<int>("summary"); // 0: loading, 1: loaded, 2: failed
        QTest::addColumn<MediaExifEntity>("exif");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("expected"); // camera, lens, shutter, location, loading, editable
        MediaExifEntity countryOnly;
        countryOnly.camera = QStringLiteral("Lumen X100");
        countryOnly.country = QStringLiteral("France");
        MediaExifEntity cityCountry;
        cityCountry.lens = QStringLiteral("35mm f/1.4");
        cityCountry.city = QStringLiteral("Paris");
        cityCountry.country = QStringLiteral("France");
        MediaExifEntity coordinates;
        coordinates.shutter = QStringLiteral("1/250");
        // Rounded to four decimals, 48.858370 becomes 48.8584 and 2.294481 becomes 2.2945.
        coordinates.latitude = 48.858370;
        coordinates.longitude = 2.294481;
        // Unknown camera values show a dash, but an unknown location is an empty text. The editor
        // is offered even while the summary is loading.
        QTest::newRow("loading") << 0 << MediaExifEntity() << false
                                 << QStringList{"—", "—", "—", "", "1", "1"};
        QTest::newRow("a country alone")
            << 1 << countryOnly << false << QStringList{"Lumen X100", "—", "—", "France", "0", "1"};
        QTest::newRow("city · country")
            << 1 << cityCountry << false << QStringList{"—", "35mm f/1.4", "—", "Paris · France", "0", "1"};
        QTest::newRow("coordinates, 4 decimals")
            << 1 << coordinates << false << QStringList{"—", "—", "1/250", "48.8584, 2.2945", "0", "1"};
        // The same data as the row with city and country; just the last value, editable, changes.
        QTest::newRow("read-only: no editor")
            << 1 << cityCountry << true << QStringList{"—", "35mm f/1.4", "—", "Paris · France", "0", "0"};
        QTest::newRow("failed summary")
            << 2 << MediaExifEntity() << false << QStringList{"—", "—", "—", "", "0", "1"};
    }
    void exifPanel() {
        QFETCH(int, summary);
        QFETCH(MediaExifEntity, exif);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, expected);
        Viewer v(files(2), 0, [&](MediaViewerParams& p) { p.readOnly = readOnly; });
        // Opening the viewer asks for the summary of the file on screen without a press, and not
        // for the second file.
        QCOMPARE(v.exif.calls.size(), 1);
        if (summary == 1)
            v.exif.calls.front()->answerWith(exif);
        else if (summary == 2)
            v.exif.calls.front()->answerWith(Failure::withMessage(QStringLiteral("boom")));
        // In the loading case the call stays unanswered, so waiting for it would run into the
        // timeout.
        if (summary != 0)
            QTRY_VERIFY(!v.bloc()->state().exifPendingIds->contains(1));
        const QVariantMap m = v.session->exif();
        const QStringList got{m.value("camera").toString(),
                              m.value("lens").toString(),
                              m.value("shutter").toString(),
                              m.value("location").toString(),
                              m.value("loading").toBool() ? "1" : "0",
                              m.value("editable").toBool() ? "1" : "0"};
        QCOMPARE(got, expected);
        // Resolution and type come from the record at once.
        QCOMPARE(m.value("resolution").toString(), QStringLiteral("4032 × 3024"));
        // The type is the record's own "image" in capitals, so it does not depend on the answer
        // for the summary.
        QCOMPARE(m.value("type").toString(), QStringLiteral("IMAGE"));
    }

    void locationEditor_data() {
        QTest::addColumn<bool>("summaryLoaded");
        QTest::newRow("initial values from the summary") << true;
        QTest::newRow("a failed summary: no initial values") << false;
    }
    void locationEditor() {
        QFETCH(bool, summaryLoaded);
        Viewer v(files(1));
        MediaExifEntity known;
        known.camera = QStringLiteral("Orca M5");
        known.latitude = 48.8584;
        known.longitude = 2.2945;
        known.countryCode = QStringLiteral("FR");
        if (summaryLoaded)
            v.exif.calls.front()->answerWith(known);
        else
            v.exif.calls.front()->answerWith(Failure::withMessage(QStringLiteral("boom")));
        // A failure clears the pending entry as well, so both rows get past this wait.
        QTRY_VERIFY(v.bloc()->state().exifPendingIds->isEmpty());

        // Dismissed: nothing changes.
        v.session->openLocationEditor();
        QCoreApplication::processEvents();
        QCOMPARE(v.flows.locations.size(), 1);
        const LocationEditorRequest r = v.flows.locations.first();
        QCOMPARE(r.mediaId, qint64(1));
        QCOMPARE(r.fileName, QStringLiteral("abc1"));
        // After a failed summary the editor opens with absent values, not with zeros, which would
        // be a real place on the map.
        QCOMPARE(r.countryCode, summaryLoaded ? std::optional<QString>(QStringLiteral("FR")) : std::nullopt);
        QCOMPARE(r.latitude, summaryLoaded ? std::optional<double>(48.8584) : std::nullopt);
        QCOMPARE(r.longitude, summaryLoaded ? std::optional<double>(2.2945) : std::nullopt);
        // The dismissed editor gave no answer, so the location is still what the summary said, or
        // empty without one.
        QCOMPARE(v.session->exif().value("location").toString(),
                 summaryLoaded ? QStringLiteral("48.8584, 2.2945") : QString());

        // Saved: the new place at once, the camera kept.
        v.flows.locationAnswer = MediaLocationEntity(52.52, 13.405, QStringLiteral("Berlin"),
                                                     QStringLiteral("Germany"), QStringLiteral("DE"));
        v.session->openLocationEditor();
        QCoreApplication::processEvents();
        // City and country are shown ahead of the coordinates, which the new location has as well.
        QCOMPARE(v.session->exif().value("location").toString(), QStringLiteral("Berlin · Germany"));
        // Only the place is replaced. The camera from the summary must survive, and without a
        // summary the dash stays.
        QCOMPARE(v.session->exif().value("camera").toString(),
                 summaryLoaded ? QStringLiteral("Orca M5") : QStringLiteral("—"));
    }

    // Zero dimensions are shown as numbers and not as a dash, and the type follows the record for
    // a video too.
    void noDimensions() {
        auto f = std::make_shared<MediaFileEntity>(*file(1));
        f->width = 0;
        f->height = 0;
        f->fileType = QStringLiteral("video");
        Viewer v({f});
        QCOMPARE(v.session->exif().value("resolution").toString(), QStringLiteral("0 × 0"));
        QCOMPARE(v.session->exif().value("type").toString(), QStringLiteral("VIDEO"));
    }
};

// No window is opened here, so a core application without a display is enough; it still provides
// the event loop that the tasks and waits need.
QTEST_GUILESS_MAIN(TstMediaViewerActions)
#include "tst_media_viewer_actions.moc"
