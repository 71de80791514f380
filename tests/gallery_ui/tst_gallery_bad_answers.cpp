// The gallery's state holder when the server's answer goes wrong once, over the real client and the
// stand-in: a skeleton that cannot be read ends in the failure with Retry (never a spinner without
// end), a month that cannot be read is asked once more and then shows its failure where its tiles
// stand, and totals that cannot be read show no figure.
#include "gallery_standin_harness.h"

#include "presentation/global_gallery/gallery_list_model.h"
#include "presentation/global_gallery/gallery_timeline_model.h"
#include "standin_bad_answers.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(BadAnswer)

namespace {
constexpr int kWait = 10000;
const QDate kNewest(2024, 6, 30);
const QString kTimeline = QStringLiteral("/gallery/timeline");
const QString kList = QStringLiteral("/gallery/list");
const QString kStatistics = QStringLiteral("/gallery/statistics");
const QString kJune = QStringLiteral("202406");

// Requests for the month starting on `from` (the undated pages go to the same path).
int monthRequests(StandinServer& server, const QString& from) {
    int n = 0;
    for (const StandinRequest& r : server.requestsTo(kList))
        n += r.object().value(QStringLiteral("date_from")).toString() == from;
    return n;
}

void addRow(BadAnswer kind, const char* key = "") {
    QTest::newRow(badAnswerName(kind)) << kind << QString::fromLatin1(key);
}
} // namespace

class TestGalleryBadAnswers : public QObject {
    Q_OBJECT
    std::unique_ptr<GalleryStandinHarness> h;

    qint64 visibleCount() {
        qint64 n = 0;
        for (const auto& r : h->store().space(0))
            n += r.hidden ? 0 : 1;
        return n;
    }
    // The desktop timeline started, its skeleton and first undated page in.
    void startDesktop(GlobalGalleryBloc& bloc) {
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.state().loaded.isUndatedLoading, kWait);
    }

private slots:
    void init() {
        h = std::make_unique<GalleryStandinHarness>();
        h->store().generate(0, 2000, kNewest, 2, 1);
    }
    void cleanup() { h.reset(); }

    void aSkeletonThatCannotBeReadEndsInItsFailure_data() {
        QTest::addColumn<BadAnswer>("kind");
        QTest::addColumn<QString>("key");
        addRow(BadAnswer::Status500);
        addRow(BadAnswer::EmptyStatus500);
        addRow(BadAnswer::Unauthorized);
        addRow(BadAnswer::Forbidden);
        addRow(BadAnswer::Html);
        addRow(BadAnswer::UnreadableJson);
        addRow(BadAnswer::HalfBody);
        addRow(BadAnswer::ClosedMidBody);
        addRow(BadAnswer::DroppedKey, "data");
        addRow(BadAnswer::WrongType, "data/0/year");
        addRow(BadAnswer::HugeNumber, "data/0/months/0/total_files");
    }
    void aSkeletonThatCannotBeReadEndsInItsFailure() {
        QFETCH(BadAnswer, kind);
        QFETCH(QString, key);
        standinAnswerBadlyOnce(*h->server, kTimeline, kind, {.key = key});
        GlobalGalleryBloc bloc(h->deps());
        QSignalSpy notices(&bloc, &GlobalGalleryBloc::failureShown);
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.loadFailed(), kWait);
        QVERIFY(bloc.isLoaded());
        QVERIFY(!bloc.hasSkeleton());
        QVERIFY(!bloc.isSkeletonLoading());
        QCOMPARE(notices.count(), 1);
        QVERIFY(!notices.first().first().toString().isEmpty());
        QVERIFY(bloc.hasTotals()); // the totals came all the same
        // Nothing more is asked by itself; Retry asks for the skeleton again.
        QCOMPARE(h->server->requestsTo(kTimeline).size(), 1);
        bloc.retry();
        QVERIFY(!bloc.loadFailed());
        QVERIFY(bloc.isSkeletonLoading());
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        QVERIFY(!bloc.loadFailed());
        QCOMPARE(bloc.state().loaded.skeleton->years.first().year, 2024);
        QCOMPARE(notices.count(), 1);
    }

    // A reload whose skeleton fails shows the failure too, not the old skeleton emptied of its files.
    void aFailedReloadShowsItsFailure() {
        GlobalGalleryBloc bloc(h->deps());
        startDesktop(bloc);
        standinAnswerBadlyOnce(*h->server, kTimeline, BadAnswer::Status500);
        bloc.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(bloc.loadFailed(), kWait);
        QVERIFY(bloc.state().loaded.items.isEmpty());
        bloc.retry();
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.loadFailed() && !bloc.isSkeletonLoading() && bloc.hasSkeleton(), kWait);
    }

    // The paged list (narrow page, stack and archived views): a first page that cannot be read is no
    // empty gallery.
    void aFirstListPageThatCannotBeReadEndsInItsFailure_data() {
        QTest::addColumn<BadAnswer>("kind");
        QTest::addColumn<QString>("key");
        addRow(BadAnswer::Status500);
        addRow(BadAnswer::Html);
        addRow(BadAnswer::HalfBody);
        addRow(BadAnswer::WrongType, "data/0/months/0/days/0/files/0/file_hash");
        addRow(BadAnswer::DroppedKey, "pagination");
    }
    void aFirstListPageThatCannotBeReadEndsInItsFailure() {
        QFETCH(BadAnswer, kind);
        QFETCH(QString, key);
        standinAnswerBadlyOnce(*h->server, kList, kind, {.key = key});
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, false);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.loadFailed(), kWait);
        QVERIFY(!bloc.isLoading());
        QVERIFY(bloc.state().loaded.items.isEmpty());
        QCOMPARE(GalleryListModel::faceFor(bloc.kindNumber(), false, false, false, true), 4);
        bloc.retry();
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.isLoading() && !bloc.state().loaded.items.isEmpty(), kWait);
        QVERIFY(!bloc.loadFailed());
    }

    // One bad answer for a month is asked once more; two leave the month failed until Retry, with
    // no notice (the failure stands where the tiles do).
    void aMonthThatCannotBeReadIsAskedOnceMore_data() {
        QTest::addColumn<BadAnswer>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("badAnswers");
        const std::pair<BadAnswer, const char*> kinds[] = {
            {BadAnswer::Status500, ""},
            {BadAnswer::EmptyStatus500, ""},
            {BadAnswer::Html, ""},
            {BadAnswer::UnreadableJson, ""},
            {BadAnswer::HalfBody, ""},
            {BadAnswer::ClosedMidBody, ""},
            {BadAnswer::DroppedKey, "data/0/months/0/days"},
            {BadAnswer::WrongType, "data/0/months/0/days/0/files/0/id"},
            {BadAnswer::NegativeNumber, "pagination"},
        };
        for (const auto& [kind, key] : kinds)
            for (int times : {1, 2})
                QTest::addRow("%s, %s", badAnswerName(kind), times == 1 ? "once" : "twice")
                    << kind << QString::fromLatin1(key) << times;
    }
    void aMonthThatCannotBeReadIsAskedOnceMore() {
        QFETCH(BadAnswer, kind);
        QFETCH(QString, key);
        QFETCH(int, badAnswers);
        GlobalGalleryBloc bloc(h->deps());
        GalleryTimelineModel model;
        model.setColumns(5);
        model.setBloc(&bloc);
        startDesktop(bloc);
        for (int i = 0; i < badAnswers; ++i)
            standinAnswerBadlyOnce(*h->server, kList, kind, {.key = key});
        QSignalSpy notices(&bloc, &GlobalGalleryBloc::failureShown);
        QSignalSpy failures(&bloc, &GlobalGalleryBloc::monthFailuresChanged);
        const QString june = QStringLiteral("2024-06-01");
        bloc.requestVisibleMonths({kJune});
        if (badAnswers == 1) {
            QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(kJune), kWait);
            QVERIFY(!bloc.isMonthFailed(kJune));
            QCOMPARE(monthRequests(*h->server, june), 2);
            QCOMPARE(failures.count(), 0);
            QCOMPARE(notices.count(), 0);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthFailed(kJune), kWait);
        QVERIFY(!bloc.isMonthLoaded(kJune));
        QVERIFY(!bloc.isMonthLoading(kJune));
        QCOMPARE(monthRequests(*h->server, june), 2);
        QCOMPARE(failures.count(), 1);
        QCOMPARE(failures.first().first().toString(), kJune);
        QCOMPARE(notices.count(), 0);
        // Its placeholder rows read as failed; the first row of each day carries the note.
        int failedRows = 0, notes = 0, otherFailed = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex at = model.index(row);
            if (!at.data(GalleryTimelineModel::FailedRole).toBool())
                continue;
            if (at.data(GalleryTimelineModel::MonthKeyRole).toString() != kJune)
                ++otherFailed;
            ++failedRows;
            notes += at.data(GalleryTimelineModel::FirstOfDayRole).toBool();
        }
        QVERIFY(failedRows > 0);
        QCOMPARE(otherFailed, 0);
        QVERIFY(notes > 0 && notes <= failedRows);
        // Scrolled past again: not asked by itself. Retry asks.
        bloc.requestVisibleMonths({kJune});
        QVERIFY(!bloc.isMonthLoading(kJune));
        bloc.retryMonth(kJune);
        QVERIFY(!bloc.isMonthFailed(kJune));
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(kJune), kWait);
        QCOMPARE(monthRequests(*h->server, june), 3);
        QCOMPARE(failures.count(), 2);
        for (int row = 0; row < model.rowCount(); ++row)
            QVERIFY(!model.index(row).data(GalleryTimelineModel::FailedRole).toBool());
    }

    // A new skeleton (reload, filter, space) forgets the months that failed under the old one.
    void aReloadForgetsFailedMonths() {
        GlobalGalleryBloc bloc(h->deps());
        startDesktop(bloc);
        standinAnswerBadlyOnce(*h->server, kList, BadAnswer::Status500);
        standinAnswerBadlyOnce(*h->server, kList, BadAnswer::Status500);
        bloc.requestVisibleMonths({kJune});
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthFailed(kJune), kWait);
        bloc.refresh();
        QVERIFY(!bloc.isMonthFailed(kJune));
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        bloc.requestVisibleMonths({kJune});
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(kJune), kWait);
    }

    void totalsThatCannotBeReadShowNoFigure_data() {
        QTest::addColumn<BadAnswer>("kind");
        QTest::addColumn<QString>("key");
        addRow(BadAnswer::Status500);
        addRow(BadAnswer::EmptyStatus500);
        addRow(BadAnswer::Forbidden);
        addRow(BadAnswer::Html);
        addRow(BadAnswer::UnreadableJson);
        addRow(BadAnswer::HalfBody);
        addRow(BadAnswer::ClosedMidBody);
        addRow(BadAnswer::DroppedKey, "total_years");
        addRow(BadAnswer::WrongType, "total_files");
        addRow(BadAnswer::HugeNumber, "total_photos");
        addRow(BadAnswer::NegativeNumber, "total_files");
    }
    void totalsThatCannotBeReadShowNoFigure() {
        QFETCH(BadAnswer, kind);
        QFETCH(QString, key);
        // The first totals of the start (the whole space's); the user's own come soundly.
        standinAnswerBadlyOnce(*h->server, kStatistics, kind, {.key = key});
        GlobalGalleryBloc bloc(h->deps());
        startDesktop(bloc);
        QVERIFY(!bloc.hasTotals());
        QVERIFY(bloc.totalFiles().isEmpty());
        QVERIFY(!bloc.totalFiles().startsWith(u'0'));
        if (kind != BadAnswer::NegativeNumber) { // a count below zero reads, but is no figure
            QVERIFY(bloc.totalPhotos().isEmpty());
            QVERIFY(bloc.totalVideos().isEmpty());
            QVERIFY(bloc.totalYears().isEmpty());
        }
        QVERIFY(bloc.state().loaded.myStatistics.has_value());
        bloc.retry();
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasTotals(), kWait);
        QCOMPARE(bloc.totalFiles(), QString::number(visibleCount()));
        QVERIFY(!bloc.totalYears().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGalleryBadAnswers)
#include "tst_gallery_bad_answers.moc"
