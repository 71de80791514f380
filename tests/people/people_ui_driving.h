#pragma once

// Driving the people screens as a user does: items by object name across the scene (popups
// included), clicks that wait for the item to rest, typing, the round face pictures drawn, and
// pictures of the window when QUILLANE_SHOTS_DIR is set; and a session signed in against the
// stand-in's seeded people with a window of the suite's own.
#include "../home/home_test_support.h"

#include "app_entry.h"
#include "core/design/theme_settings.h"
#include "core/services/snackbar_service.h"
#include "pages_at_rest.h"
#include "presentation/home/home_destinations.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/people/people_bloc.h"
#include "presentation/workspace/workspace_cubit.h"
#include "scene_items.h"
#include "standin_families.h"
#include "standin_people.h"
#include "window_shot.h"

#include "domain/people/people_entities.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

struct PeopleUiDriver {
    QQuickWindow* m_window = nullptr;

    QList<QQuickItem*> findAll(const QString& name) { return shownItemsNamed(m_window, name); }
    QQuickItem* find(const QString& name) {
        const auto all = findAll(name);
        return all.isEmpty() ? nullptr : all.first();
    }
    QObject* popup(const QString& name) { return openPopupNamed(m_window, name); }
    QString textOf(const QString& name) {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    void shoot(const QString& name, int settleMs = 400) { ::shoot(m_window, name + QStringLiteral(".png"), settleMs); }
    static QPoint centreOf(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem* item) {
        QVERIFY(item);
        QVERIFY(itemAtRest(item));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(item));
    }
    void clickName(const QString& name) {
        QTRY_VERIFY2(find(name), qPrintable(name));
        click(find(name));
    }
    void typeText(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
    // Until every face picture on screen has been drawn: each face crop has its file, each cut-out
    // knows its picture's size and shows it decoded.
    void waitPictures() {
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto images = findAll(QStringLiteral("faceBboxImage"));
                if (images.isEmpty())
                    return false;
                for (QQuickItem* crop : findAll(QStringLiteral("personFaceCrop")))
                    if (!crop->property("url").toString().isEmpty() &&
                        !crop->findChild<QQuickItem*>(QStringLiteral("faceBboxImage")))
                        return false;
                for (QQuickItem* image : images) {
                    auto* picture = image->findChild<QQuickItem*>(QStringLiteral("faceBboxPicture"));
                    if (!picture || !picture->isVisible() || picture->property("status").toInt() != 1) // Image.Ready
                        return false;
                }
                return true;
            }(),
            15000);
    }
    QList<QQuickItem*> tiles() { return findAll(QStringLiteral("personTile")); }
    QQuickItem* tileNamed(const QString& name) {
        for (QQuickItem* t : tiles())
            if (t->property("shownName").toString() == name)
                return t;
        return nullptr;
    }
};

// The signed-in account with the seeded people (and its families by name), the App's engine with
// the suite's window, notices shown in its notice host ("noticeHost"), the light theme.
struct PeopleUiSession : PeopleUiDriver {
    SignedInStandin m_standin;
    QQmlApplicationEngine* m_engine = nullptr;
    ThemeSettings* m_theme = nullptr;
    QHash<QString, qint64> m_families; // by name

    void startSession(const char* windowQml) {
        QVERIFY(m_standin.start());
        standinSeedPeopleFor(m_standin.server, m_standin.accountId);
        for (const StandinFamily* family :
             m_standin.server.state<StandinFamiliesStore>().familiesOf(m_standin.accountId))
            m_families.insert(family->name, family->id);
        m_engine = new QQmlApplicationEngine;
        Quillane::configureEngine(*m_engine);
        m_engine->loadData(windowQml);
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        sl().get<SnackbarServiceImpl>()->attachPresenter(
            m_window->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
        m_theme = m_engine->singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
        chooseTheme(QStringLiteral("light"));
    }
    void endSession() {
        delete m_engine;
        m_engine = nullptr;
        sl().reset();
    }

    HomeMenuBloc* menu() { return m_window->findChild<HomeMenuBloc*>(); }
    PeopleBloc* bloc() {
        for (const QString& holder :
             {QStringLiteral("peopleDesktopView"), QStringLiteral("peoplePageContent")})
            if (QQuickItem* view = find(holder))
                return view->property("bloc").value<PeopleBloc*>();
        return nullptr;
    }
    void waitLoaded() {
        QTRY_VERIFY(bloc());
        QTRY_COMPARE_WITH_TIMEOUT(bloc()->statusName(), QStringLiteral("loaded"), 15000);
    }
    StandinPeopleStore& people() { return m_standin.server.state<StandinPeopleStore>(); }
    // Requests for the visible people of the space (the hidden ones carry a query).
    int visibleListRequests(const QString& path = QStringLiteral("/people")) {
        int n = 0;
        for (const StandinRequest& r : m_standin.server.requestsTo(path))
            if (r.query.isEmpty())
                ++n;
        return n;
    }
    QStringList shownOrder() {
        QStringList names;
        PersonListModel* model = bloc()->visiblePeopleModel();
        for (int i = 0; i < model->count(); ++i)
            names.append(model->data(model->index(i), PersonListModel::NameRole).toString());
        return names;
    }
    void chooseTheme(const QString& id) {
        m_theme->choose(id);
        QTRY_COMPARE(m_theme->dark(), id == u"dark");
        QTest::qWait(600); // the palette's colours move over
    }
    // The people section of the desktop home, loaded.
    void openPeople() {
        QTRY_VERIFY(menu() && menu()->initialized());
        menu()->changeSelectMenu(sectionNumber(BottomNavTabType::people));
        QTRY_VERIFY(find(QStringLiteral("peopleDesktopView")));
        waitLoaded();
    }
    void selectFamily(const QString& name, FamilyRole role) {
        sl().get<WorkspaceCubit>()->selectFamily(m_families.value(name), name, role == FamilyRole::owner,
                                                 role);
    }
};
