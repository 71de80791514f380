// The evacuation screens under a display, signed in against the stand-in: the liquidating family's
// evacuation page, an export of three archives into Documents/family_evacuation/<id>/, the move page
// with a selection and its move, and the owner cancelling another family's liquidation. With
// QUILLANE_SHOTS_DIR set it saves a picture of each state there (QUILLANE_SHOTS_THEME picks the theme).
#include "../home/home_test_support.h"

#include "app_entry.h"
#include "presentation/family_evacuation/evacuation_move_bloc.h"
#include "presentation/family_evacuation/family_evacuation_bloc.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtTest>

namespace {
const char* kWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        width: 1440
        height: 900
        visible: true
        color: Theme.colors.background
        property var results: []
        AppNavigator {
            id: navigator
            objectName: "appNavigator"
            anchors.fill: parent
            initialItem: Page { background: Rectangle { color: Theme.colors.background } }
        }
        function open(target, argument) {
            Navigation.open(target, argument, function(value) { results = results.concat([value === true]) })
        }
    }
)";

void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}
} // namespace

class TestFamilyEvacuationUi : public QObject {
    Q_OBJECT
    SignedInStandin* m_standin = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_window = nullptr;

    QList<QQuickItem*> items() {
        QList<QQuickItem*> out;
        collect(m_window->contentItem(), out);
        return out;
    }
    QQuickItem* visible(const QString& name) {
        for (auto* item : items())
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    void tap(QQuickItem* item) {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(450);
        const QString theme = qEnvironmentVariable("QUILLANE_SHOTS_THEME", QStringLiteral("default"));
        QVERIFY(m_window->grabWindow().save(dir + QLatin1Char('/') + name + QLatin1Char('_') + theme +
                                            QStringLiteral(".png")));
    }
    qint64 familyNamed(const QString& name) {
        for (const StandinFamily& family : m_standin->server.state<StandinFamiliesStore>().all())
            if (family.name == name)
                return family.id;
        return 0;
    }
    QString text(const QString& name) {
        QQuickItem* item = visible(name);
        return item ? item->property("text").toString() : QString();
    }
    // Waits until the navigator's push or pop has finished, so taps land where the items are.
    void settle() {
        QQuickItem* navigator = visible(QStringLiteral("appNavigator"));
        QVERIFY(navigator);
        QTRY_VERIFY(!navigator->property("busy").toBool());
    }
    void confirmDialog(const QString& label) {
        QQuickItem* actions = visible(QStringLiteral("dialogActions"));
        QVERIFY(actions);
        QList<QQuickItem*> inDialog;
        collect(actions, inDialog);
        QQuickItem* confirm = nullptr;
        for (auto* item : inDialog)
            if (item->property("label").toString() == label && item->property("primary").toBool())
                confirm = item;
        tap(confirm);
    }

private slots:
    void init() {
        m_standin = new SignedInStandin;
        m_standin->themeId = qEnvironmentVariable("QUILLANE_SHOTS_THEME");
        QVERIFY(m_standin->start());
        seedEvacuationFamilies(m_standin->server, m_standin->accountId);
        m_engine = new QQmlApplicationEngine;
        Quillane::configureEngine(*m_engine);
        m_engine->loadData(kWindow);
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanup() {
        delete m_engine;
        m_engine = nullptr;
        m_window = nullptr;
        delete m_standin;
        m_standin = nullptr;
        sl().reset();
    }

    void memberExportsAndMoves() {
        const qint64 id = familyNamed(QStringLiteral("Old Mill Cousins"));
        QVERIFY(id > 0);
        QMetaObject::invokeMethod(m_window, "open", Q_ARG(QVariant, QStringLiteral("/evacuation")),
                                  Q_ARG(QVariant, QVariant(double(id))));
        QTRY_VERIFY(visible(QStringLiteral("evacuationContent")));
        settle();
        QCOMPARE(text(QStringLiteral("evacuationCountdownTitle")), QStringLiteral("12 days until deletion"));
        QVERIFY(!visible(QStringLiteral("evacuationCancelButton")));
        const QString available = text(QStringLiteral("evacuationMoveAvailable"));
        QVERIFY2(available.contains(QStringLiteral("253 photos")), qPrintable(available));
        shoot(QStringLiteral("evacuation_page"));

        // The second archive pauses a moment, long enough to see the progress.
        const QString chunkPath = QStringLiteral("/families/%1/evacuation/export-chunk").arg(id);
        m_standin->server.setFault(chunkPath, StandinFault{.times = -1, .method = "GET",
                                                           .stallAfterBytes = 3 * 1024 * 1024,
                                                           .stallMs = 1500});
        tap(visible(QStringLiteral("evacuationExportButton")));
        QTRY_VERIFY(visible(QStringLiteral("evacuationExportProgress")));
        QTRY_COMPARE(text(QStringLiteral("evacuationExportProgress")), QStringLiteral("DOWNLOADING CHUNK 2 OF 3"));
        QCOMPARE(visible(QStringLiteral("evacuationExportButton"))->opacity(), 0.4);
        shoot(QStringLiteral("evacuation_export_progress"));
        QTRY_VERIFY_WITH_TIMEOUT(!visible(QStringLiteral("evacuationExportProgress")), 20000);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                               QStringLiteral("/family_evacuation/") + QString::number(id);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"clan_export_0.zip", "clan_export_1.zip", "clan_export_2.zip"}));
        shoot(QStringLiteral("evacuation_export_done"));

        tap(visible(QStringLiteral("evacuationMoveButton")));
        QTRY_VERIFY(visible(QStringLiteral("evacuationMoveGrid")));
        settle();
        auto* move = visible(QStringLiteral("evacuationMovePage"))->property("bloc").value<EvacuationMoveBloc*>();
        QVERIFY(move);
        QTRY_COMPARE(move->statusName(), QStringLiteral("loaded"));
        QVERIFY(!visible(QStringLiteral("evacuationMoveConfirm"))->isEnabled());
        QQuickItem* grid = visible(QStringLiteral("evacuationMoveGrid"));
        for (int i = 0; i < 3; ++i) {
            const QPointF cell = grid->mapToScene(QPointF(grid->width() / 5 * (i + 0.5), grid->width() / 10));
            QTest::mouseClick(m_window, Qt::LeftButton, {}, cell.toPoint());
        }
        QTRY_COMPARE(move->selectedCount(), 3);
        QCOMPARE(text(QStringLiteral("evacuationMoveSelectedCount")), QStringLiteral("3 SELECTED"));
        shoot(QStringLiteral("evacuation_move_selection"));
        tap(visible(QStringLiteral("evacuationMoveConfirm")));

        // All three moved: back on the evacuation page, whose counts were read again.
        QTRY_VERIFY(!visible(QStringLiteral("evacuationMoveGrid")));
        settle();
        QTRY_COMPARE(m_window->property("results").toList().size(), 0);
        QTRY_VERIFY(text(QStringLiteral("evacuationMoveAvailable")).contains(QStringLiteral("250 photos")));
        shoot(QStringLiteral("evacuation_after_move"));
    }

    void ownerCancelsTheLiquidation() {
        const qint64 id = familyNamed(QStringLiteral("Summer House"));
        QVERIFY(id > 0);
        QMetaObject::invokeMethod(m_window, "open", Q_ARG(QVariant, QStringLiteral("/evacuation")),
                                  Q_ARG(QVariant, QVariant(double(id))));
        QTRY_VERIFY(visible(QStringLiteral("evacuationCancelButton")));
        settle();
        tap(visible(QStringLiteral("evacuationCancelButton")));
        QTRY_VERIFY(visible(QStringLiteral("dialogActions")));
        shoot(QStringLiteral("evacuation_cancel_confirm"));
        confirmDialog(QStringLiteral("Cancel liquidation"));
        QTRY_COMPARE(m_window->property("results").toList(), QVariantList{true});
        QCOMPARE(m_standin->server.state<StandinFamiliesStore>().byId(id)->status, QStringLiteral("active"));
    }

    void aFractionIsRefused() {
        QMetaObject::invokeMethod(m_window, "open", Q_ARG(QVariant, QStringLiteral("/evacuation")),
                                  Q_ARG(QVariant, QVariant(2.5)));
        QTRY_VERIFY(visible(QStringLiteral("navigationError")));
        QVERIFY(!visible(QStringLiteral("evacuationPage")));
    }
};

QTEST_MAIN(TestFamilyEvacuationUi)
#include "tst_family_evacuation_ui.moc"
