#pragma once

#include "../home/home_test_support.h"

#include "app_entry.h"
#include "pages_at_rest.h"

#include <QDir>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The home inside the application's navigator, as the root view shows it: pages open over it.
inline constexpr const char* kNavigatedHomeWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        width: 1440
        height: 900
        visible: true
        color: Theme.colors.background
        AppNavigator {
            objectName: "appNavigator"
            anchors.fill: parent
            initialItem: Page { HomePage { objectName: "homePage"; anchors.fill: parent } }
        }
    }
)";

// What every family screen suite shares: the signed-in stand-in, the window made of a QML text, and
// finding, reading and tapping items in it as a user would see them.
class FamilyUiSuite : public QObject {
protected:
    SignedInStandin* m_standin = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_window = nullptr;

    static void collect(QQuickItem* item, QList<QQuickItem*>& out) {
        out.append(item);
        for (auto* child : item->childItems())
            collect(child, out);
    }
    // Every item of the window, the sheets and dialogs of its overlay included.
    QList<QQuickItem*> items() {
        QList<QQuickItem*> out;
        collect(m_window->contentItem(), out);
        if (auto* root = m_window->contentItem()->parentItem())
            for (auto* child : root->childItems())
                if (child != m_window->contentItem())
                    collect(child, out);
        return out;
    }
    QQuickItem* visible(const QString& name) {
        for (auto* item : items())
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    int visibleCount(const QString& name) {
        int count = 0;
        for (auto* item : items())
            if (item->objectName() == name && item->isVisible())
                ++count;
        return count;
    }
    int visibleCountStartingWith(const QString& prefix) {
        int count = 0;
        for (auto* item : items())
            if (item->objectName().startsWith(prefix) && item->isVisible())
                ++count;
        return count;
    }
    QString textOf(const QString& name) {
        QQuickItem* item = visible(name);
        return item ? item->property("text").toString() : QString();
    }
    // Taps the item's centre once it has stopped moving: a sheet still sliding in would carry
    // another row under the point between press and release. An item rebuilt meanwhile (the roles
    // catalogue arriving) is found again by its name.
    void tap(QQuickItem* item) {
        QVERIFY(item);
        const QString name = item->objectName();
        QPointer<QQuickItem> target(item);
        QPointF centre;
        for (int i = 0; i < 60; ++i) {
            if (!target && !name.isEmpty())
                target = visible(name);
            QVERIFY2(target, qPrintable(name));
            const QPointF now = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            if (i > 0 && now == centre)
                break;
            centre = now;
            QTest::qWait(50);
        }
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }
    // The dialog's primary action with that label.
    void confirmDialog(const QString& label) {
        QQuickItem* actions = nullptr;
        QTRY_VERIFY((actions = visible(QStringLiteral("dialogActions"))));
        QList<QQuickItem*> inDialog;
        collect(actions, inDialog);
        QQuickItem* confirm = nullptr;
        for (auto* item : inDialog)
            if (item->property("label").toString() == label && item->property("primary").toBool())
                confirm = item;
        tap(confirm);
    }
    // With QUILLANE_SHOTS_DIR set, the window as <name>_<theme>.png there.
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(450); // theme fades, the sheet's rise and its blur settle
        const QString theme = m_standin && !m_standin->themeId.isEmpty() ? m_standin->themeId
                                                                         : QStringLiteral("default");
        QVERIFY(m_window->grabWindow().save(dir + QLatin1Char('/') + name + QLatin1Char('_') + theme +
                                            QStringLiteral(".png")));
    }

    // The page pushed over the home, once it stands still.
    QQuickItem* pushed(const QString& name) {
        QQuickItem* page = nullptr;
        [&] { QTRY_VERIFY((page = visible(name)) != nullptr); }();
        return page && pagesAtRest(m_window) ? page : nullptr;
    }
    // Walks the tour the help button starts: each step's title and counter, and whether its spotlight
    // lies on the named target; Next, and Done on the last step, end it.
    QStringList walkTour(QQuickItem* help, const QStringList& targets) {
        QStringList steps;
        tap(help);
        [&] { QTRY_VERIFY(visible(QStringLiteral("coachMarkLayer"))); }();
        while (visible(QStringLiteral("coachMarkLayer")) && steps.size() < 10) {
            const QString counter = textOf(QStringLiteral("coachMarkCounter"));
            QString step = textOf(QStringLiteral("coachMarkTitle")) + QStringLiteral(" | ") + counter;
            const QRectF spot = visible(QStringLiteral("coachMarkDim"))->property("spot").toRectF();
            QQuickItem* target = visible(targets.value(steps.size()));
            if (!target || !spot.contains(target->mapToScene(QPointF(target->width() / 2, target->height() / 2))))
                step += QStringLiteral(" (spotlight elsewhere)");
            steps << step;
            tap(visible(QStringLiteral("coachMarkNext")));
            [&] {
                QTRY_VERIFY(!visible(QStringLiteral("coachMarkLayer")) ||
                            textOf(QStringLiteral("coachMarkCounter")) != counter);
            }();
        }
        return steps;
    }

    StandinFamiliesStore& families() { return m_standin->server.state<StandinFamiliesStore>(); }
    StandinFamily* familyNamed(const QString& name) {
        for (auto& family : families().all())
            if (family.name == name)
                return &family;
        return nullptr;
    }
    qint64 familyId(const QString& name) {
        const StandinFamily* family = familyNamed(name);
        return family ? family->id : 0;
    }

    // The stand-in with the demo signed in; an empty theme keeps the stored default.
    void startStandin(const QString& theme) {
        m_standin = new SignedInStandin;
        m_standin->themeId = theme;
        QVERIFY(m_standin->start());
    }
    // The window of a QML text, `width` wide when given, shown.
    void loadWindow(const char* qml, int width = 0) {
        m_engine = new QQmlApplicationEngine;
        Quillane::configureEngine(*m_engine);
        m_engine->loadData(qml);
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        if (width > 0)
            m_window->setWidth(width);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void closeWindow() {
        delete m_engine;
        m_engine = nullptr;
        m_window = nullptr;
        delete m_standin;
        m_standin = nullptr;
        sl().reset();
    }
};
