// The evacuation screens under a display, signed in against the stand-in: the liquidating family's
// evacuation page, an export of three archives into Documents/family_evacuation/<id>/, the move page
// with a selection and its move, and the owner cancelling another family's liquidation. With
// QUILLANE_SHOTS_DIR set it saves a picture of each state there (QUILLANE_SHOTS_THEME picks the theme).
#include "family_ui_suite.h"
#include "pages_at_rest.h"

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
// The scene loaded for each test. The tests call open() from C++; each callback from
// Navigation.open adds one boolean to results, where only a real true counts as true, so an
// undefined or null value is recorded as false. concat builds a new array and assigns it, because
// an in-place push would not raise the property's change signal.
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

} // namespace

class TestFamilyEvacuationUi : public FamilyUiSuite {
    Q_OBJECT

    // Waits until the navigator's push or pop has finished, so taps land where the items are.
    void settle() { QVERIFY(pagesAtRest(m_window)); }

private slots:
    // Runs before every test. The order matters: m_standin is used by the seeding, and the
    // families must exist before a page can ask for them.
    void init() {
        startStandin(qEnvironmentVariable("QUILLANE_SHOTS_THEME"));
        seedEvacuationFamilies(m_standin->server, m_standin->accountId);
        loadWindow(kWindow);
    }
    // Qt Test calls this after a failed test too, so no window is left over for the next one.
    void cleanup() { closeWindow(); }

    void memberExportsAndMoves() {
        const qint64 id = familyId(QStringLiteral("Old Mill Cousins"));
        QVERIFY(id > 0);
        // A QML function takes its arguments as QVariant, and the id goes in as a double because
        // that is QML's number type. Whole numbers stay exact up to 2^53.
        QMetaObject::invokeMethod(m_window, "open", Q_ARG(QVariant, QStringLiteral("/evacuation")),
                                  Q_ARG(QVariant, QVariant(double(id))));
        QTRY_VERIFY(visible(QStringLiteral("evacuationContent")));
        settle();
        QCOMPARE(textOf(QStringLiteral("evacuationCountdownTitle")), QStringLiteral("12 days until deletion"));
        QVERIFY(!visible(QStringLiteral("evacuationCancelButton")));
        const QString available = textOf(QStringLiteral("evacuationMoveAvailable"));
        QVERIFY2(available.contains(QStringLiteral("253 photos")), qPrintable(available));
        shoot(QStringLiteral("evacuation_page"));

        // The second archive pauses a moment, long enough to see the progress.
        const QString chunkPath = QStringLiteral("/families/%1/evacuation/export-chunk").arg(id);
        // Must be set before the export is tapped. The pause comes after 3 * 1024 * 1024 = 3145728
        // bytes and lasts 1500 ms, which gives the polling below time to catch the "CHUNK 2 OF 3"
        // text.
        m_standin->server.setFault(chunkPath, StandinFault{.times = -1, .method = "GET",
                                                           .stallAfterBytes = 3 * 1024 * 1024,
                                                           .stallMs = 1500});
        QTRY_VERIFY(visible(QStringLiteral("evacuationExportButton"))->isEnabled()); // once the plan is in
        tap(visible(QStringLiteral("evacuationExportButton")));
        QTRY_VERIFY(visible(QStringLiteral("evacuationExportProgress")));
        QTRY_COMPARE(textOf(QStringLiteral("evacuationExportProgress")), QStringLiteral("DOWNLOADING CHUNK 2 OF 3"));
        // Compared once without waiting, so it relies on the download still being paused.
        QCOMPARE(visible(QStringLiteral("evacuationExportButton"))->opacity(), 0.4);
        shoot(QStringLiteral("evacuation_export_progress"));
        // Three archives and the pause need more than the five seconds QTRY_VERIFY allows by
        // default.
        QTRY_VERIFY_WITH_TIMEOUT(!visible(QStringLiteral("evacuationExportProgress")), 20000);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                               QStringLiteral("/family_evacuation/") + QString::number(id);
        // The whole listing is compared, so any extra file fails the test, and with QDir::Hidden a
        // dot file does too. Sorting by name makes the order predictable.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"clan_export_0.zip", "clan_export_1.zip", "clan_export_2.zip"}));
        shoot(QStringLiteral("evacuation_export_done"));

        tap(visible(QStringLiteral("evacuationMoveButton")));
        QTRY_VERIFY(visible(QStringLiteral("evacuationMoveGrid")));
        settle();
        // value<>() gives null when the property holds another type, hence the check before the
        // pointer is used.
        auto* move = visible(QStringLiteral("evacuationMovePage"))->property("bloc").value<EvacuationMoveBloc*>();
        QVERIFY(move);
        QTRY_COMPARE(move->statusName(), QStringLiteral("loaded"));
        // With nothing selected there is nothing to move, so the button is there but disabled.
        QVERIFY(!visible(QStringLiteral("evacuationMoveConfirm"))->isEnabled());
        QQuickItem* grid = visible(QStringLiteral("evacuationMoveGrid"));
        // The first row laid out and still, so that every click meets a cell.
        QTRY_VERIFY(grid->property("count").toInt() >= 3 && grid->childItems().constFirst()->childItems().size() >= 3);
        QVERIFY(itemAtRest(grid->childItems().constFirst()));
        for (int i = 0; i < 3; ++i) {
            // Aims at the centres of the first three cells of a five-column grid with square
            // cells. For a width of 1000 the points are x = 100, 300 and 500, all at y = 100,
            // before mapping to the scene.
            const QPointF cell = grid->mapToScene(QPointF(grid->width() / 5 * (i + 0.5), grid->width() / 10));
            QTest::mouseClick(m_window, Qt::LeftButton, {}, cell.toPoint());
        }
        QTRY_COMPARE(move->selectedCount(), 3);
        QCOMPARE(textOf(QStringLiteral("evacuationMoveSelectedCount")), QStringLiteral("3 SELECTED"));
        shoot(QStringLiteral("evacuation_move_selection"));
        tap(visible(QStringLiteral("evacuationMoveConfirm")));

        // All three moved: back on the evacuation page, whose counts were read again.
        QTRY_VERIFY(!visible(QStringLiteral("evacuationMoveGrid")));
        settle();
        // Still empty, because only the move page has closed; the evacuation page opened through
        // open() has not reported a result yet.
        QTRY_COMPARE(m_window->property("results").toList().size(), 0);
        // 253 photos less the 3 moved. Polled, since the new counts arrive by another request.
        QTRY_VERIFY(textOf(QStringLiteral("evacuationMoveAvailable")).contains(QStringLiteral("250 photos")));
        shoot(QStringLiteral("evacuation_after_move"));
    }

    void ownerCancelsTheLiquidation() {
        const qint64 id = familyId(QStringLiteral("Summer House"));
        QVERIFY(id > 0);
        QMetaObject::invokeMethod(m_window, "open", Q_ARG(QVariant, QStringLiteral("/evacuation")),
                                  Q_ARG(QVariant, QVariant(double(id))));
        QTRY_VERIFY(visible(QStringLiteral("evacuationCancelButton")));
        settle();
        tap(visible(QStringLiteral("evacuationCancelButton")));
        QTRY_VERIFY(visible(QStringLiteral("dialogActions")));
        shoot(QStringLiteral("evacuation_cancel_confirm"));
        confirmDialog(QStringLiteral("Cancel liquidation"));
        // Exactly one result, and it is true: the page reported success once after the
        // cancellation was confirmed.
        QTRY_COMPARE(m_window->property("results").toList(), QVariantList{true});
        QCOMPARE(m_standin->server.state<StandinFamiliesStore>().byId(id)->status, QStringLiteral("active"));
    }

    // An id has to be a whole number. 2.5 must lead to the error page and not be cut down to
    // family 2.
    void aFractionIsRefused() {
        QMetaObject::invokeMethod(m_window, "open", Q_ARG(QVariant, QStringLiteral("/evacuation")),
                                  Q_ARG(QVariant, QVariant(2.5)));
        // The error is awaited first. Checking only that the page is absent would also pass before
        // navigation had done anything.
        QTRY_VERIFY(visible(QStringLiteral("navigationError")));
        QVERIFY(!visible(QStringLiteral("evacuationPage")));
    }
};

// Starts an application with GUI support, which the window needs. The .moc include after it is
// required because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFamilyEvacuationUi)
#include "tst_family_evacuation_ui.moc"
