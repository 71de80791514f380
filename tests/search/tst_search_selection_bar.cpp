// The search's selection bar buttons by the space's rights and the selection: which show, in which
// order, which can be used, and when the caption about a selected video shows.
#include "presentation/search/search_selection_actions.h"

#include <QtTest>

namespace {
// Sets just the id and the type; the other fields keep their defaults, so a row's outcome can
// depend only on which ids are photos or the video.
MediaFilePtr file(qint64 id, bool video) {
    auto f = std::make_shared<MediaFileEntity>();
    f->id = id;
    f->fileType = MediaFileEntity::sharedFileType(video ? QStringLiteral("video") : QStringLiteral("image"));
    return f;
}

// Flattens the buttons into one string, so a single comparison covers which show, their order and
// both flags. A disabled destructive delete reads "delete(off)!", with "(off)" before "!", and an
// empty list gives "", which is what a row without buttons expects.
QString describe(const QList<GallerySelectionAction>& actions) {
    QStringList out;
    for (const auto& a : actions)
        out << a.key + (a.enabled ? QString() : QStringLiteral("(off)")) + (a.destructive ? QStringLiteral("!") : QString());
    return out.join(u' ');
}
} // namespace

class TestSearchSelectionBar : public QObject {
    Q_OBJECT
private slots:
    void buttons_data() {
        QTest::addColumn<QString>("role");         // personal, or a family role with these functions
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QList<qint64>>("selected"); // 3 is the video
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<bool>("videoHint");
        const QStringList none;
        QTest::newRow("personal, two photos")
            << "personal" << none << QList<qint64>{1, 2} << "edit move copy stack archive delete!" << false;
        QTest::newRow("personal, one photo: no stack")
            << "personal" << none << QList<qint64>{1} << "edit move copy stack(off) archive delete!" << false;
        // Two ids are selected but only one is a photo, so stack is off as with a single photo;
        // the caption is what differs from that row.
        QTest::newRow("personal, a photo and the video: no stack, the caption")
            << "personal" << none << QList<qint64>{1, 3} << "edit move copy stack(off) archive delete!" << true;
        QTest::newRow("personal, nothing selected")
            << "personal" << none << QList<qint64>{}
            << "edit(off) move(off) copy(off) stack(off) archive(off) delete(off)!" << false;
        // A selected id whose file left the list counts as selected, not as a photo.
        QTest::newRow("personal, a photo and a gone id: no stack")
            << "personal" << none << QList<qint64>{1, 99} << "edit move copy stack(off) archive delete!" << false;
        // The video is selected here too, yet no caption is expected, since this role gets no
        // stack button for it to explain.
        QTest::newRow("a family role that may only share: none")
            << "member_view" << QStringList{"view_media", "share_media"} << QList<qint64>{1, 3} << "" << false;
        QTest::newRow("a family role that may stack only, the video selected")
            << "member_view" << QStringList{"stack_media"} << QList<qint64>{3} << "stack(off)" << true;
        // Three functions yield four buttons, so the two do not map one to one.
        QTest::newRow("a family role without delete and stack")
            << "member_view" << QStringList{"edit_media", "move_media_between_albums", "archive_media"}
            << QList<qint64>{2} << "edit move copy archive" << false;
    }
    void buttons() {
        QFETCH(QString, role);
        QFETCH(QStringList, functions);
        QFETCH(QList<qint64>, selected);
        QFETCH(QString, buttons);
        QFETCH(bool, videoHint);
        FamilyRolesCatalogEntity catalog;
        WorkspaceScope scope = WorkspaceScope::personal();
        // Personal rows skip this block: their function list goes unused and the catalog stays
        // empty.
        if (role != u"personal") {
            FamilyRoleDefEntity def;
            def.code = role;
            // A set drops the order of the row's list, so the expected button order cannot come
            // from it.
            def.functions = QSet<QString>(functions.begin(), functions.end());
            catalog.roles = {def};
            scope = WorkspaceScope::family(7, QStringLiteral("Clan"), false, familyRoleFromCode(role));
        }
        // Takes the catalog by address, so the catalog is filled beforehand and, being declared
        // earlier, outlives this object.
        const WorkspacePermissions permissions(scope, &catalog, nullptr);
        SearchSuccess state;
        state.files = {file(1, false), file(2, false), file(3, true)};
        state.isSelectionMode = true;
        // Ids go in unchecked against the files, which is how 99 gets selected with no file behind
        // it.
        for (qint64 id : selected)
            state.selectedIds.insert(id);
        QCOMPARE(describe(SearchSelectionActions::of(permissions, state)), buttons);
        QCOMPARE(SearchSelectionActions::showsVideoHint(permissions, state), videoHint);
    }
};

QTEST_GUILESS_MAIN(TestSearchSelectionBar)
#include "tst_search_selection_bar.moc"
