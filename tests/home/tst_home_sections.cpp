// The destination tables, what each space offers, and the menu state of the home page.
#include "data/profile/ai_access_cache.h"
#include "presentation/home/home_destinations.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/workspace/workspace_cubit.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Turns sections into one comma-separated text, so a failed comparison shows which sections and
// what order came out. A section outside the six named here appears as "?" and does not vanish
// from the list.
QString names(const QList<BottomNavTabType>& sections) {
    static const QHash<int, QString> name{{5, "people"}, {6, "geoMap"}, {7, "archived"},
                                          {8, "shares"}, {9, "trash"},  {10, "cleanup"}};
    QStringList list;
    for (auto s : sections)
        list << name.value(sectionNumber(s), QStringLiteral("?"));
    return list.join(QLatin1Char(','));
}

// An empty role code means the personal space; any other code gives family 7 with that role. The
// number must match the one visibility() passes to setFamilyFlags, or the family's AI flag would
// be set for a different family.
WorkspaceScope scopeFor(const QString& roleCode) {
    if (roleCode.isEmpty())
        return WorkspaceScope::personal();
    return WorkspaceScope::family(7, QStringLiteral("Home"), roleCode == QStringLiteral("owner"),
                                  familyRoleFromCode(roleCode));
}
} // namespace

// The first tests check the fixed tables and what each role may see, using permissions built by
// hand. The later ones drive HomeMenuBloc, at first alone with null sources, then joined to a
// workspace cubit and an AI access cache whose changes can move the selection.
class TestHomeSections : public QObject {
    Q_OBJECT
private slots:
    void primaryOrderAndNumbers() {
        QList<int> sections;
        for (const auto& d : homeNavDestinations())
            sections << sectionNumber(d.section);
        // The order of display differs from the section numbers: section 2 comes second and
        // section 1 third. That is why at(1) below is the destination with the family icon.
        QCOMPARE(sections, (QList<int>{0, 2, 1, 3, 4}));
        QCOMPARE(sectionNumber(BottomNavTabType::trash), 9);
        QCOMPARE(sectionNumber(BottomNavTabType::cleanup), 10);
        QCOMPARE(homeNavDestinations().at(1).vectorAsset,
                 QStringLiteral("assets/vectors/icons/ic_family.svg"));
    }

    // One icon per destination: the outlined form when not selected, the filled form when selected.
    void destinationIcons_data() {
        // The index is a position in the destination list, not a section number.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("activeIcon");
        QTest::newRow("gallery") << 0 << "assets/vectors/icons/grid_outline.svg"
                                 << "assets/vectors/icons/grid_filled.svg";
        // A bare icon name and not a path under assets/, so the check that the file exists passes
        // over it. Both states use the same name.
        QTest::newRow("profile") << 3 << "person_outline" << "person_outline";
        QTest::newRow("settings") << 4 << "assets/vectors/icons/gear_outline.svg"
                                  << "assets/vectors/icons/gear_filled.svg";
    }
    void destinationIcons() {
        QFETCH(int, index);
        QFETCH(QString, icon);
        QFETCH(QString, activeIcon);
        const HomeNavDestination& d = homeNavDestinations().at(index);
        QCOMPARE(d.icon, icon);
        QCOMPARE(d.activeIcon, activeIcon);
        // The ":/" prefix looks the file up among the compiled-in Qt resources, so an icon left
        // out of them fails here and not as a blank in the menu.
        for (const QString& asset : {d.icon, d.activeIcon})
            if (asset.startsWith(QLatin1String("assets/")))
                QVERIFY2(QFile::exists(QStringLiteral(":/") + asset), qPrintable(asset));
    }

    // The expected text fixes the order as well as the choice: cleanup comes before trash although
    // its number, 10, is higher than 9. Turning AI off takes away people and cleanup, and the role
    // decides the rest, so a viewer with AI on gains people but not cleanup.
    void visibility_data() {
        QTest::addColumn<QString>("role"); // empty: the personal space
        QTest::addColumn<bool>("ai");
        QTest::addColumn<QString>("offered");
        QTest::newRow("personal, AI on") << "" << true << "people,geoMap,archived,shares,cleanup,trash";
        QTest::newRow("personal, AI off") << "" << false << "geoMap,archived,shares,trash";
        QTest::newRow("owner, AI on") << "owner" << true << "people,geoMap,archived,shares,cleanup,trash";
        QTest::newRow("admin, AI off") << "admin" << false << "geoMap,archived,shares,trash";
        QTest::newRow("full member") << "member_full" << true << "people,geoMap,archived,shares,cleanup";
        QTest::newRow("editor, AI off") << "editor" << false << "geoMap,archived,shares";
        QTest::newRow("viewer, AI on") << "member_view" << true << "people,geoMap";
        QTest::newRow("viewer, AI off") << "member_view" << false << "geoMap";
    }
    void visibility() {
        QFETCH(QString, role);
        QFETCH(bool, ai);
        QFETCH(QString, offered);
        AiAccessCache cache;
        cache.setPersonal(ai);
        // The personal flag and the family flag get the same value, so a row's ai column holds
        // whichever space its role selects.
        cache.setFamilyFlags(7, ai, false);
        // The permissions are given a pointer to the cache, which is declared earlier and so
        // outlives them.
        const WorkspacePermissions permissions(scopeFor(role), nullptr, &cache);
        QCOMPARE(names(visibleSecondarySections(permissions)), offered);
        HomeSections sections;
        // Splitting "geoMap" gives one part, as wanted. An empty expected text would also give one
        // part, since split keeps empty parts, so a row offering nothing could not be written this
        // way.
        QCOMPARE(sections.secondaryFor(permissions).size(), offered.split(QLatin1Char(',')).size());
        // Primary sections are reachable in every space.
        for (const auto& d : homeNavDestinations())
            QVERIFY(isSectionReachable(sectionNumber(d.section), permissions));
    }

    void sectionPages() {
        // Every section has a page; a number outside the table shows the gallery's.
        for (int section = 0; section <= 10; ++section)
            QVERIFY(homeSectionPage(section).isValid());
        // Numbers past the table and below zero both fall back to section 0.
        QCOMPARE(homeSectionPage(42), homeSectionPage(0));
        QCOMPARE(homeSectionPage(-1), homeSectionPage(0));
    }

    void menuIgnoresEventsBeforeInitialisation() {
        // Null for both the workspace and the AI cache: the bloc can be used without either.
        HomeMenuBloc bloc(nullptr, nullptr);
        QSignalSpy states(&bloc, &HomeMenuBloc::stateChanged);
        bloc.changeSelectMenu(3);
        bloc.changeGalleryViewMode(AlbumsViewMode::albums);
        QCOMPARE(states.count(), 0);
        QVERIFY(!bloc.initialized());
        bloc.initialize();
        // The earlier requests for section 3 and the albums view are dropped, not kept for later,
        // so initialisation ends at section 0 and the timeline.
        QCOMPARE(bloc.state(), (HomeMenuState{true, 0, AlbumsViewMode::timeline}));
        QCOMPARE(states.count(), 1);
    }

    void menuEmitsOnlyChanges() {
        HomeMenuBloc bloc(nullptr, nullptr);
        bloc.initialize();
        // The spies are attached after initialize(), so its signal is not in the counts.
        QSignalSpy states(&bloc, &HomeMenuBloc::stateChanged);
        QSignalSpy indexes(&bloc, &HomeMenuBloc::currentIndexChanged);
        QSignalSpy modes(&bloc, &HomeMenuBloc::galleryViewModeChanged);
        bloc.changeSelectMenu(2);
        bloc.changeSelectMenu(2); // equal state: nothing
        bloc.changeGalleryViewMode(AlbumsViewMode::albums);
        // This one call changes both the index (2 to 0) and the view mode, yet emits a single
        // state change. The totals are 1 for the section, 1 for the mode and 1 here, making 3
        // states, with two changes each for index and mode.
        bloc.initialize(); // back to section 0, timeline
        QCOMPARE(states.count(), 3);
        QCOMPARE(indexes.count(), 2);
        QCOMPARE(modes.count(), 2);
        QCOMPARE(bloc.currentIndex(), 0);
        QCOMPARE(bloc.galleryViewMode(), AlbumsViewMode::timeline);
    }

    void hiddenSectionFallsBackToTheDefault_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("after");
        QTest::newRow("trash is hidden for a viewer") << 9 << 0;
        QTest::newRow("shares is hidden for a viewer") << 8 << 0;
        QTest::newRow("clean-up is hidden for a viewer") << 10 << 0;
        QTest::newRow("map stays") << 6 << 6;
        QTest::newRow("a primary section stays") << 3 << 3;
    }
    void hiddenSectionFallsBackToTheDefault() {
        QFETCH(int, selected);
        QFETCH(int, after);
        auto ai = std::make_shared<AiAccessCache>();
        WorkspaceCubit cubit(nullptr, ai);
        // The bloc gets plain pointers to the cubit and the cache. Being declared last it is
        // destroyed first, so both are still there for as long as it lives.
        HomeMenuBloc bloc(&cubit, ai.get());
        bloc.initialize();
        bloc.changeSelectMenu(selected);
        // Changing the space is what triggers the fallback. The index is read straight afterwards
        // with no event loop in between, so the bloc must react within this call.
        cubit.selectFamily(7, QStringLiteral("Home"), false, FamilyRole::memberView);
        QCOMPARE(bloc.currentIndex(), after);
    }

    void aiSwitchedOffLeavesPeople() {
        auto ai = std::make_shared<AiAccessCache>();
        WorkspaceCubit cubit(nullptr, ai);
        HomeMenuBloc bloc(&cubit, ai.get());
        bloc.initialize();
        bloc.changeSelectMenu(sectionNumber(BottomNavTabType::people));
        // No menu call follows: the change in the cache alone must take the selection from people
        // back to section 0.
        ai->setPersonal(false);
        QCOMPARE(bloc.currentIndex(), 0);
    }
};

QTEST_MAIN(TestHomeSections)
#include "tst_home_sections.moc"
