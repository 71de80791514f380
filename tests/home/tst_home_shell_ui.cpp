// The desktop home under a display, signed in against the stand-in: the sidebar's two widths, the
// sections offered per space, the space switcher and its menu. With QUILLANE_SHOTS_DIR set it saves
// a picture of each state there.
#include "home_test_support.h"

#include "app_entry.h"
#include "presentation/family_switcher/family_switcher_bloc.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/workspace/workspace_cubit.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
const char* kWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        width: 1100
        height: SHOTS_HEIGHT
        visible: true
        color: Theme.colors.background
        HomePage { objectName: "homePage"; anchors.fill: parent }
    }
)";

// The visual tree, popups included (Repeater items are not QObject children of the view).
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}

QList<QQuickItem*> allItems(QQuickWindow* window) {
    QList<QQuickItem*> items;
    collect(window->contentItem(), items);
    return items;
}

const char* kScopedWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        id: root
        width: 900
        height: 700
        visible: true
        color: Theme.colors.background
        property int disposed: 0
        WorkspaceScopedBuilder {
            anchors.fill: parent
            content: Component {
                Item {
                    Component.onDestruction: root.disposed += 1
                    ArchiveScopeSelectorWidget { x: 24; y: 24 }
                }
            }
        }
    }
)";

int visibleItems(QQuickWindow* window, const QString& prefix) {
    int count = 0;
    for (auto* item : allItems(window))
        if (item->objectName().startsWith(prefix) && item->isVisible())
            ++count;
    return count;
}
} // namespace

class TestHomeShellUi : public QObject {
    Q_OBJECT
    SignedInStandin* m_standin = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_window = nullptr;

    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(350); // theme colour fades settle
        QVERIFY(m_window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    QQuickItem* find(const QString& name) {
        for (auto* item : allItems(m_window))
            if (item->objectName() == name)
                return item;
        return nullptr;
    }
    HomeMenuBloc* menu() { return m_window->findChild<HomeMenuBloc*>(); }
    FamilySwitcherBloc* switcher() { return m_window->findChild<FamilySwitcherBloc*>(); }

    void openScoped() {
        m_standin = new SignedInStandin;
        m_standin->themeId = qEnvironmentVariable("QUILLANE_SHOTS_THEME");
        QVERIFY(m_standin->start());
        m_engine = new QQmlApplicationEngine;
        Quillane::configureEngine(*m_engine);
        m_engine->loadData(kScopedWindow);
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void open(int width) {
        m_standin = new SignedInStandin;
        m_standin->themeId = qEnvironmentVariable("QUILLANE_SHOTS_THEME");
        QVERIFY(m_standin->start());
        m_engine = new QQmlApplicationEngine;
        Quillane::configureEngine(*m_engine);
        // QUILLANE_SHOTS_HEIGHT makes the window taller for pictures (the display must be as tall).
        const QByteArray height = qEnvironmentVariableIsSet("QUILLANE_SHOTS_HEIGHT")
                                      ? qgetenv("QUILLANE_SHOTS_HEIGHT")
                                      : QByteArrayLiteral("900");
        m_engine->loadData(QByteArray(kWindow).replace("SHOTS_HEIGHT", height));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        m_window->setWidth(width);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_VERIFY(switcher() && switcher()->state().isLoaded());
        QTRY_COMPARE(find(QStringLiteral("footerUserName"))->property("text").toString(),
                     QStringLiteral("Ada Lovelace"));
    }

private slots:
    void cleanup() {
        delete m_engine;
        m_engine = nullptr;
        m_window = nullptr;
        delete m_standin;
        m_standin = nullptr;
        sl().reset();
    }

    void sidebarWidths_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("sidebar");
        QTest::addColumn<int>("secondaryPersonal");
        QTest::addColumn<int>("secondaryViewer");
        QTest::newRow("1099 collapses") << 1099 << 72 << 6 << 1;
        QTest::newRow("1100 expands") << 1100 << 350 << 6 << 1;
    }
    void sidebarWidths() {
        QFETCH(int, width);
        QFETCH(int, sidebar);
        QFETCH(int, secondaryPersonal);
        QFETCH(int, secondaryViewer);
        open(width);
        QTRY_COMPARE(qRound(find(QStringLiteral("homeSidebar"))->width()), sidebar);
        QCOMPARE(visibleItems(m_window, QStringLiteral("navItem_")), 5 + secondaryPersonal);
        QCOMPARE(find(QStringLiteral("contextSwitcherLabel"))->property("text").toString(),
                 QStringLiteral("My archive"));
        shoot(QStringLiteral("home_personal_%1").arg(width));

        // The viewer family: only the map among the secondary sections (AI is off there).
        const FamilyEntity viewer = switcher()->state().families.at(2);
        QCOMPARE(viewer.role, FamilyRole::memberView);
        sl().get<WorkspaceCubit>()->selectFamily(viewer);
        QTRY_COMPARE(visibleItems(m_window, QStringLiteral("navItem_")), 5 + secondaryViewer);
        QCOMPARE(find(QStringLiteral("contextSwitcherLabel"))->property("text").toString(), viewer.name);
        QCOMPARE(find(QStringLiteral("contextSwitcherSubtitle"))->property("text").toString(),
                 QStringLiteral("FAMILY · 4 GB"));
        shoot(QStringLiteral("home_family_viewer_%1").arg(width));
    }

    // A sidebar taller than the window shows the design system's scroll bar, and scrolling brings the
    // last section and the user's card into view; a window tall enough shows no bar.
    void sidebarScrollBarWhenTheWindowIsLow_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("900 high") << 900 << true;
        QTest::newRow("1500 high") << 1500 << false;
    }
    void sidebarScrollBarWhenTheWindowIsLow() {
        QFETCH(int, height);
        QFETCH(bool, scrolls);
        open(1280);
        m_window->setHeight(height);
        auto* scroller = find(QStringLiteral("homeSidebarScroller"));
        auto* bar = find(QStringLiteral("homeSidebarScrollBar"));
        QVERIFY(scroller && bar);
        // The sidebar runs from under the window chrome to the window's bottom.
        QTRY_COMPARE(qRound(scroller->mapToScene(QPointF(0, scroller->height())).y()), height);
        QTRY_COMPARE(bar->isVisible(), scrolls);
        if (!scrolls)
            return;
        QVERIFY(scroller->property("contentHeight").toReal() > scroller->height());
        QVERIFY(bar->height() > 0 && bar->property("size").toReal() < 1.0);
        shoot(QStringLiteral("home_sidebar_900"));
        // The trash section and the user's card lie below the fold until the sidebar scrolls.
        auto* card = find(QStringLiteral("footerUserName"));
        QVERIFY(card);
        const auto bottomOf = [scroller](QQuickItem* item) {
            return item->mapToItem(scroller, QPointF(0, item->height())).y();
        };
        QVERIFY(bottomOf(card) > scroller->height());
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        QTRY_VERIFY(bottomOf(card) <= scroller->height());
        QVERIFY(bar->property("position").toReal() > 0);
        shoot(QStringLiteral("home_sidebar_900_scrolled"));
    }

    // The menu announces its index with every change of its state; the section shown at start-up is
    // built once, so its first requests go out once.
    void startUpSectionIsBuiltOnce() {
        open(1100);
        QTRY_VERIFY(!m_standin->server.requestsTo(QStringLiteral("/memories")).isEmpty());
        QTRY_VERIFY(!m_standin->server.requestsTo(QStringLiteral("/gallery/statistics")).isEmpty());
        QTest::qWait(800); // a second building would ask again within this time
        QCOMPARE(m_standin->server.requestsTo(QStringLiteral("/memories")).size(), 1);
        // one building asks for two totals: everything, and the user's own
        QCOMPARE(m_standin->server.requestsTo(QStringLiteral("/gallery/statistics")).size(), 2);
    }

    void hiddenSectionIsLeft() {
        open(1280);
        menu()->changeSelectMenu(9); // trash
        QTRY_COMPARE(find(QStringLiteral("homeContentView"))->property("shownSection").toInt(), 9);
        sl().get<WorkspaceCubit>()->selectFamily(switcher()->state().families.at(2));
        QTRY_COMPARE(find(QStringLiteral("homeContentView"))->property("shownSection").toInt(), 0);
        QCOMPARE(menu()->currentIndex(), 0);
    }

    void switcherMenuReloadsEachOpening() {
        open(1280);
        auto* trigger = find(QStringLiteral("contextSwitcherTrigger"));
        QVERIFY(trigger);
        m_standin->server.clearRequests();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, trigger->mapToScene(QPointF(40, 30)).toPoint());
        QTRY_VERIFY(find(QStringLiteral("desktopCoachSpacesKey"))->property("menuOpen").toBool());
        QTRY_COMPARE(m_standin->server.requestsTo(QStringLiteral("/families")).size(), 1);
        QTRY_VERIFY(switcher()->state().isLoaded());
        QTRY_VERIFY(find(QStringLiteral("switcherFamilyRow_1")) != nullptr);
        shoot(QStringLiteral("home_switcher_menu"));

        // Choosing a family closes the menu and changes the space.
        auto* row = find(QStringLiteral("switcherFamilyRow_2"));
        QVERIFY(row);
        QTRY_VERIFY(row->y() > 0); // placed below the archive row on the next polish
        QTest::mouseClick(m_window, Qt::LeftButton, {}, row->mapToScene(QPointF(60, 20)).toPoint());
        QTRY_VERIFY(!find(QStringLiteral("desktopCoachSpacesKey"))->property("menuOpen").toBool());
        QCOMPARE(sl().get<WorkspaceCubit>()->scope().familyId, std::optional<qint64>(2));
        // Opening again fetches again.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, trigger->mapToScene(QPointF(40, 30)).toPoint());
        QTRY_COMPARE(m_standin->server.requestsTo(QStringLiteral("/families")).size(), 2);
    }

    void sidebarActions() {
        open(1280);
        // In the viewer family the sidebar fits the window, footer included.
        sl().get<WorkspaceCubit>()->selectFamily(switcher()->state().families.at(2));
        auto* footer = find(QStringLiteral("sidebarFooter"));
        QVERIFY(footer);
        // The layout settles on the next polish.
        QTRY_VERIFY(footer->mapToScene(QPointF(0, footer->height())).y() <= m_window->height());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, footer->mapToScene(QPointF(100, 20)).toPoint());
        QTRY_COMPARE(menu()->currentIndex(), 3);
        QTRY_COMPARE(find(QStringLiteral("homeContentView"))->property("shownSection").toInt(), 3);

        // "New clan" opens the families section.
        QQuickItem* create = nullptr;
        for (auto* item : allItems(m_window))
            if (item->objectName() == QStringLiteral("familyAction_create") && item->isVisible())
                create = item;
        QVERIFY(create);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, create->mapToScene(QPointF(40, 10)).toPoint());
        QTRY_COMPARE(menu()->currentIndex(), 2);
        QCOMPARE(m_window->findChild<QObject*>(QStringLiteral("homePage")) != nullptr, true);
    }

    void scopePillOpensTheSwitcherSheet() {
        openScoped();
        auto* pill = find(QStringLiteral("archiveScopeSelector"));
        QVERIFY(pill);
        QCOMPARE(pill->property("label").toString(), QStringLiteral("My archive"));
        m_standin->server.clearRequests();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, pill->mapToScene(QPointF(20, 16)).toPoint());
        QTRY_COMPARE(m_standin->server.requestsTo(QStringLiteral("/families")).size(), 1);
        QTRY_VERIFY(find(QStringLiteral("switcherFamilyRow_3")) != nullptr);
        QTRY_VERIFY(find(QStringLiteral("switcherFamilyRow_3"))->isVisible());
        shoot(QStringLiteral("scope_sheet"));

        auto* row = find(QStringLiteral("switcherFamilyRow_3"));
        QTRY_VERIFY(row->y() > 0);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, row->mapToScene(QPointF(60, 20)).toPoint());
        QTRY_COMPARE(sl().get<WorkspaceCubit>()->scope().familyId, std::optional<qint64>(3));
        // The pill lives in the scoped subtree: it was disposed and made again for the family.
        QTRY_COMPARE(m_window->property("disposed").toInt(), 1);
        QTRY_COMPARE(find(QStringLiteral("archiveScopeSelector"))->property("label").toString(),
                     QStringLiteral("Grandma's Albums"));
        shoot(QStringLiteral("scope_pill_family"));
    }
};

QTEST_MAIN(TestHomeShellUi)
#include "tst_home_shell_ui.moc"
