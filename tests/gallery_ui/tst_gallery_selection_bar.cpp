// The selection bar's buttons by scope, view and role, and the batch edit sheet's form.
#include "presentation/global_gallery/gallery_batch_edit_form.h"
#include "presentation/global_gallery/gallery_selection_actions.h"

#include <QtTest>

namespace {
// The type goes through sharedFileType, and ids are small fixed numbers so the rows below can name
// files by id.
MediaFilePtr file(qint64 id, bool video = false) {
    auto f = std::make_shared<MediaFileEntity>();
    f->id = id;
    f->fileType = MediaFileEntity::sharedFileType(video ? QStringLiteral("video") : QStringLiteral("image"));
    return f;
}

// Builds a selection-mode state over one day, 5 March 2024, that holds files 1, 2 and 3. The
// counts of 3 on day, month and year match that list and must follow it if files are added. Only
// file 3 can be a video, so a row picks a video by having id 3 in its selection and withVideo set.
GlobalGalleryLoaded stateWith(const QList<qint64>& selected, bool withVideo) {
    GlobalGalleryLoaded s;
    GalleryDayEntity day{5, QStringLiteral("1"), 3, {file(1), file(2), file(3, withVideo)}};
    s.items = {GalleryDataEntity{2024, 3, {GalleryMonthEntity{3, 3, {day}}}}};
    s.isSelectionMode = true;
    for (qint64 id : selected)
        s.selectedIds.insert(id);
    return s;
}

// Flattens the actions into one string, so a single comparison checks presence, order and enabled
// state together. A disabled action gets "(off)" after its key, as in "edit stack(off)", and an
// empty list gives an empty string.
QString describe(const QList<GallerySelectionAction>& actions) {
    QStringList out;
    for (const auto& a : actions)
        out << a.key + (a.enabled ? QString() : QStringLiteral("(off)"));
    return out.join(u' ');
}

// "editor" may do everything but delete; "viewer" nothing.
WorkspacePermissions permissionsOf(const QString& role, FamilyRolesCatalogEntity& catalog) {
    // The personal scope needs no role definition, so the catalog stays untouched and a null
    // pointer is passed for it.
    if (role == u"personal")
        return WorkspacePermissions(WorkspaceScope::personal(), nullptr, nullptr);
    FamilyRoleDefEntity def;
    // The code here and the role in the family scope below come from the same condition. They have
    // to agree, or the definition would describe another role than the one the scope carries.
    def.code = codeOf(role == u"editor" ? FamilyRole::editor : FamilyRole::memberView);
    if (role == u"editor")
        def.functions = {QStringLiteral("view_media"),  QStringLiteral("edit_media"),   QStringLiteral("move_media_between_albums"), QStringLiteral("stack_media"),
                         QStringLiteral("hide_media"),  QStringLiteral("archive_media"), QStringLiteral("favorite_media")};
    else
        def.functions = {QStringLiteral("view_media")};
    catalog.roles = {def};
    // The permissions receive the catalog's address, so the caller owns the catalog and must keep
    // it alive while they are in use.
    return WorkspacePermissions(
        WorkspaceScope::family(7, QStringLiteral("Clan"), false,
                               role == u"editor" ? FamilyRole::editor : FamilyRole::memberView),
        &catalog, nullptr);
}
} // namespace

// Each data-driven slot pairs with the _data slot of the same name, which Qt Test runs first to
// fill its rows.
class TestGallerySelectionBar : public QObject {
    Q_OBJECT
private slots:
    void buttons_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("scope"); // gallery, archived, stack
        QTest::addColumn<QList<qint64>>("selected");
        QTest::addColumn<bool>("withVideo"); // file 3 is a video
        QTest::addColumn<QString>("buttons");

        // File 3 is a video here but isn't selected, so stack stays enabled: the rule looks at the
        // selected files, not at the whole day.
        QTest::newRow("personal, two photos")
            << "personal" << "gallery" << QList<qint64>{1, 2} << true
            << "edit move copy stack hide archive delete";
        QTest::newRow("personal, a photo and a video: no stack")
            << "personal" << "gallery" << QList<qint64>{1, 3} << true
            << "edit move copy stack(off) hide archive delete";
        QTest::newRow("personal, one photo: no stack")
            << "personal" << "gallery" << QList<qint64>{2} << false
            << "edit move copy stack(off) hide archive delete";
        // An empty selection keeps the full set of buttons and disables each one, so the bar
        // doesn't change its layout.
        QTest::newRow("personal, nothing selected")
            << "personal" << "gallery" << QList<qint64>{} << false
            << "edit(off) move(off) copy(off) stack(off) hide(off) archive(off) delete(off)";
        QTest::newRow("archived view: restore, never stack or hide")
            << "personal" << "archived" << QList<qint64>{1} << false << "edit move copy restore delete";
        QTest::newRow("stack scope, one photo")
            << "personal" << "stack" << QList<qint64>{2} << false << "setPrimary photoEdit move copy delete";
        // One file is selected, so setPrimary stays on; photoEdit alone goes off because that file
        // is a video.
        QTest::newRow("stack scope, the video: no photo edit")
            << "personal" << "stack" << QList<qint64>{3} << true << "setPrimary photoEdit(off) move copy delete";
        QTest::newRow("stack scope, two: one-file actions off")
            << "personal" << "stack" << QList<qint64>{1, 2} << false
            << "setPrimary(off) photoEdit(off) move copy delete";
        // A missing right removes the button altogether, whereas an unsuitable selection only
        // turns it "(off)". Delete is therefore absent from this string.
        QTest::newRow("family editor: no delete")
            << "editor" << "gallery" << QList<qint64>{1, 2} << false << "edit move copy stack hide archive";
        QTest::newRow("family viewer: nothing") << "viewer" << "gallery" << QList<qint64>{1} << false << "";
        QTest::newRow("family viewer in a stack: nothing") << "viewer" << "stack" << QList<qint64>{1} << false << "";
    }
    void buttons() {
        QFETCH(QString, role);
        QFETCH(QString, scope);
        QFETCH(QList<qint64>, selected);
        QFETCH(bool, withVideo);
        QFETCH(QString, buttons);
        GlobalGalleryLoaded s = stateWith(selected, withVideo);
        if (scope == u"archived")
            s.activeFilter.archivedOnly = true;
        if (scope == u"stack")
            s.activeFilter.stackId = 1;
        // Declared before the permissions are built and alive until the slot ends, since they
        // point into it.
        FamilyRolesCatalogEntity catalog;
        const auto actions = GallerySelectionActions::of(permissionsOf(role, catalog), s);
        QCOMPARE(describe(actions), buttons);
        // The emptiness test must come first, because last() may not be called on an empty list,
        // which is what the viewer rows yield. The editor row ends in archive and skips the check.
        if (!actions.isEmpty() && actions.last().key == u"delete")
            QVERIFY(actions.last().destructive);
    }

    void videoHint_data() {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QList<qint64>>("selected");
        QTest::addColumn<bool>("hint");
        QTest::newRow("a video selected") << "gallery" << QList<qint64>{1, 3} << true;
        QTest::newRow("photos only") << "gallery" << QList<qint64>{1, 2} << false;
        QTest::newRow("in a stack") << "stack" << QList<qint64>{3} << false;
        QTest::newRow("archived view") << "archived" << QList<qint64>{3} << false;
    }
    void videoHint() {
        QFETCH(QString, scope);
        QFETCH(QList<qint64>, selected);
        QFETCH(bool, hint);
        // File 3 is a video in every row, so the hint depends only on whether it is selected and
        // on the scope.
        GlobalGalleryLoaded s = stateWith(selected, true);
        s.activeFilter.archivedOnly = scope == u"archived";
        if (scope == u"stack")
            s.activeFilter.stackId = 1;
        QCOMPARE(GallerySelectionActions::showsVideoHint(s), hint);
    }

    // ---- batch edit form ----

    void shotAtText() {
        QCOMPARE(GalleryBatchEditForm::shotAtText(QDateTime(QDate(2021, 3, 5), QTime(7, 9))),
                 QStringLiteral("2021-03-05 07:09:00"));
        // Seconds are cut to 00, not rounded: 23:59:58 stays at 23:59 and doesn't roll over into
        // the next day.
        QCOMPARE(GalleryBatchEditForm::shotAtText(QDateTime(QDate(1970, 12, 31), QTime(23, 59, 58))),
                 QStringLiteral("1970-12-31 23:59:00"));
    }

    void apply_data() {
        QTest::addColumn<bool>("dateOn");
        QTest::addColumn<int>("pickHour"); // -2: nothing picked; -1: time picker dismissed
        QTest::addColumn<bool>("descriptionOn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("canApply");
        QTest::addColumn<QVariantMap>("ops");

        // Switching the date on isn't enough. Without a picked day setShotAt stays false, and with
        // the description off too there is nothing to apply.
        QTest::newRow("date on, none picked") << true << -2 << false << "" << false
                                              << QVariantMap{{"setShotAt", false}, {"setDescription", false}};
        // An empty description is a valid edit: it can be applied and is sent as an empty string.
        QTest::newRow("description alone, empty")
            << false << -2 << true << "" << true
            << QVariantMap{{"setShotAt", false}, {"setDescription", true}, {"description", ""}};
        QTest::newRow("blanks trimmed") << false << -2 << true << "  \t  " << true
                                        << QVariantMap{{"setShotAt", false}, {"setDescription", true}, {"description", ""}};
        QTest::newRow("text trimmed") << false << -2 << true << "  Lake day \n" << true
                                      << QVariantMap{{"setShotAt", false}, {"setDescription", true}, {"description", "Lake day"}};
        // With hour -1 the minute is ignored as well: apply() passes 9, yet the result is 00:00:00
        // and not 00:09:00.
        QTest::newRow("time dismissed: midnight")
            << true << -1 << false << "" << true
            << QVariantMap{{"setShotAt", true}, {"shotAt", "2021-03-05 00:00:00"}, {"setDescription", false}};
        // The two switches differ: a picked date stays in the map as shotAt with setShotAt false,
        // while a description that is off has no key at all, as the next row shows.
        QTest::newRow("date switched off keeps the text")
            << false << 7 << true << "x" << true
            << QVariantMap{{"setShotAt", false}, {"shotAt", "2021-03-05 07:09:00"}, {"setDescription", true},
                           {"description", "x"}};
        QTest::newRow("description switched off leaves it out")
            << true << 7 << false << "kept" << true
            << QVariantMap{{"setShotAt", true}, {"shotAt", "2021-03-05 07:09:00"}, {"setDescription", false}};
    }
    void apply() {
        QFETCH(bool, dateOn);
        QFETCH(int, pickHour);
        QFETCH(bool, descriptionOn);
        QFETCH(QString, typed);
        QFETCH(bool, canApply);
        QFETCH(QVariantMap, ops);
        GalleryBatchEditForm form(QDateTime(QDate(2026, 12, 19), QTime(9, 0)));
        // Both parts are switched on, filled, and only then set to the row's final state. That
        // order lets a row cover values entered first and switched off afterwards.
        form.setDateOn(true);
        if (pickHour > -2)
            QVERIFY(form.pick(QDate(2021, 3, 5), pickHour, 9));
        form.setDateOn(dateOn);
        form.setDescriptionOn(true);
        form.setDescription(typed);
        form.setDescriptionOn(descriptionOn);
        QCOMPARE(form.canApply(), canApply);
        // The whole map is compared, so a surplus key fails the test just as a missing or wrong
        // one does.
        QCOMPARE(form.ops(), ops);
        // The form returns the text as typed, blanks included; trimming happens only in ops().
        QCOMPARE(form.description(), typed); // kept while switched off
    }

    void pickableDays() {
        GalleryBatchEditForm form(QDateTime(QDate(2026, 12, 19), QTime(9, 41)));
        QCOMPARE(form.firstDate(), QDate(1970, 1, 1));
        QCOMPARE(form.lastDate(), QDate(2027, 1, 1));
        // Both ends of the range count as pickable: the last date itself is accepted, and one day
        // beyond either end is refused.
        QVERIFY(form.pick(QDate(2027, 1, 1), 10, 0));
        QVERIFY(!form.pick(QDate(2027, 1, 2), 10, 0));
        QVERIFY(!form.pick(QDate(1969, 12, 31), 10, 0));
        // The two refused picks must leave the earlier one standing, so the text still shows 1
        // January.
        QCOMPARE(form.pickedText(), QStringLiteral("2027-01-01 10:00:00"));
        // The pickers start at the picked value, else now.
        QCOMPARE(form.initialDate(), QDate(2027, 1, 1));
        GalleryBatchEditForm fresh(QDateTime(QDate(2026, 12, 19), QTime(9, 41)));
        QCOMPARE(fresh.initialDate(), QDate(2026, 12, 19));
        QCOMPARE(fresh.initialHour(), 9);
        QCOMPARE(fresh.initialMinute(), 41);
    }
};

QTEST_GUILESS_MAIN(TestGallerySelectionBar)
#include "tst_gallery_selection_bar.moc"
