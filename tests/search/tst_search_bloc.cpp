// The search state holder over the real use cases against the stand-in, its debounce on a virtual
// clock: the query rules, paging, selection, favourites and the bulk actions, and the two faults it
// guards against: an answer of an earlier search replacing a newer one's results or page number,
// and an answer built from the state noted when its request began, undoing what changed meanwhile.
#include "search_fixture.h"

using F = SearchFixture;

namespace {
const QString kDone = QStringLiteral("done");
const QString kFailed = QStringLiteral("failed");

int kindOf(const SearchState& s) {
    return int(s.index());
}
} // namespace

class TestSearchBloc : public QObject {
    Q_OBJECT
private slots:
    void queryLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("requests");
        QTest::newRow("two letters among blanks") << "   ze  " << 0;
        QTest::newRow("nothing") << "" << 0;
        QTest::newRow("three letters") << "zeb" << 1;
        QTest::newRow("three letters among blanks, trimmed") << "  zeb " << 1;
    }
    void queryLength() {
        QFETCH(QString, text);
        QFETCH(int, requests);
        F f;
        f.described(QStringLiteral("zebra"), 3, 1000);
        SearchBloc& bloc = f.make();
        f.search(text);
        QCOMPARE(f.searchBodies().size(), requests);
        if (requests == 0) {
            QCOMPARE(kindOf(bloc.state()), 0);
            return;
        }
        QCOMPARE(f.searchBodies().first().value("q").toString(), text.trimmed());
        QCOMPARE(f.searchBodies().first().value("page").toInt(), 1);
        // In progress, then the results.
        QCOMPARE(kindOf(f.states.at(f.states.size() - 2)), 1);
        QVERIFY(f.success());
        QCOMPARE(f.success()->query, text.trimmed());
        QCOMPARE(f.success()->files.size(), qsizetype(3));
    }

    // Typing within the debounce sends one request, for the last text; clearing goes back to the
    // hint once the debounce has run out, and the same text twice still reaches the screen twice.
    void debounce() {
        F f;
        f.described(QStringLiteral("zebra"), 3, 1000);
        SearchBloc& bloc = f.make();
        for (const QString text : {QStringLiteral("z"), QStringLiteral("ze"), QStringLiteral("zeb")}) {
            bloc.changeQuery(text);
            f.timers->advance(150);
        }
        f.timers->advance(SearchBloc::kDebounceMs - 151);
        QVERIFY(f.waitIdle());
        QVERIFY(f.states.isEmpty());
        f.timers->advance(1);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.searchBodies().size(), 1);
        QCOMPARE(f.searchBodies().first().value("q").toString(), QStringLiteral("zeb"));
        QVERIFY(f.success());

        bloc.changeQuery(QString());
        f.timers->advance(SearchBloc::kDebounceMs - 1);
        QVERIFY(f.success());
        f.timers->advance(1);
        QCOMPARE(kindOf(bloc.state()), 0);
        const qsizetype before = f.states.size();
        f.search(QStringLiteral("ab"));
        QCOMPARE(f.states.size(), before + 1);
        QCOMPARE(f.searchBodies().size(), 1);
    }

    void paging_data() {
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("pages");
        QTest::newRow("60: one page, the end at once") << 60 << 1;
        QTest::newRow("130: three pages") << 130 << 3;
    }
    void paging() {
        QFETCH(int, hits);
        QFETCH(int, pages);
        F f;
        const QList<qint64> ids = f.described(QStringLiteral("zebra"), hits, 1000);
        SearchBloc& bloc = f.make();
        f.search(QStringLiteral("zebra"));
        for (int page = 2; page <= pages + 1; ++page) {
            QCOMPARE(f.success()->hasReachedMax, page > pages);
            bloc.requestNextPage();
            QVERIFY(f.waitIdle());
        }
        QCOMPARE(f.searchBodies().size(), pages);
        QCOMPARE(f.searchBodies().last().value("page").toInt(), pages);
        QCOMPARE(f.shownIds(), ids);
        QVERIFY(!f.success()->isNextPageLoading);
    }

    // A next page asked for while one loads is ignored; a failed one leaves the page number as it
    // was, shows nothing, and the next attempt asks for the same page.
    void failedNextPageIsAskedAgain() {
        F f;
        f.described(QStringLiteral("zebra"), 130, 1000);
        SearchBloc& bloc = f.make();
        f.search(QStringLiteral("zebra"));
        f.server->setFault(QStringLiteral("/search"), StandinFault{.status = 500, .times = 1});
        bloc.requestNextPage();
        QVERIFY(f.success()->isNextPageLoading);
        bloc.requestNextPage();
        QVERIFY(f.waitIdle());
        QCOMPARE(f.searchBodies().size(), 2);
        QCOMPARE(bloc.pageNumber(), qint64(1));
        QCOMPARE(f.success()->files.size(), qsizetype(60));
        QVERIFY(!f.success()->isNextPageLoading);
        QVERIFY(f.notices->shown.isEmpty());
        bloc.requestNextPage();
        QVERIFY(f.waitIdle());
        QCOMPARE(f.searchBodies().last().value("page").toInt(), 2);
        QCOMPARE(f.success()->files.size(), qsizetype(120));
    }

    void failedFirstPageShowsTheMessage() {
        F f;
        SearchBloc& bloc = f.make();
        f.server->setFault(QStringLiteral("/search"), StandinFault{.status = 503, .times = 1});
        f.search(QStringLiteral("zebra"));
        const auto* failure = std::get_if<SearchFailure>(&bloc.state());
        QVERIFY(failure);
        QVERIFY(!failure->message.isEmpty());
        // A failure ignores everything but a new query or a reload.
        bloc.requestNextPage();
        bloc.enterSelection(1000);
        QVERIFY(std::holds_alternative<SearchFailure>(bloc.state()));
        bloc.reload();
        QVERIFY(f.waitIdle());
        QVERIFY(f.success());
    }

    void selection() {
        F f;
        const QList<qint64> ids = f.described(QStringLiteral("zebra"), 3, 1000);
        SearchBloc& bloc = f.make();
        f.search(QStringLiteral("zebra"));
        bloc.enterSelection(ids.at(2));
        bloc.toggleItemSelected(ids.at(0));
        QCOMPARE(f.success()->selectedIds.inOrder(), (QList<qint64>{ids.at(2), ids.at(0)}));
        QCOMPARE(f.success()->selectedFiles().first()->id, ids.at(0)); // in list order
        bloc.toggleItemSelected(ids.at(2));
        bloc.toggleItemSelected(ids.at(0));
        QVERIFY(f.success()->isSelectionMode);
        QVERIFY(f.success()->selectedIds.isEmpty());
        bloc.enterSelection(ids.at(1));
        bloc.exitSelection();
        QVERIFY(!f.success()->isSelectionMode);
        QVERIFY(f.success()->selectedIds.isEmpty());
        // The viewer over the whole list.
        bloc.openViewer(1);
        QCOMPARE(f.viewerOpens.size(), 1);
        QCOMPARE(f.viewerOpens.first().files.size(), qsizetype(3));
        QCOMPARE(f.viewerOpens.first().index, 1);
    }

    // Optimistic: the flag shows at once; a second toggle while the first is under way is ignored;
    // the server's answer is kept, a failure brings the old flag back with its message.
    void favourite_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("confirmed") << false;
        QTest::newRow("refused") << true;
    }
    void favourite() {
        QFETCH(bool, fails);
        F f;
        const QList<qint64> ids = f.described(QStringLiteral("zebra"), 3, 1000);
        SearchBloc& bloc = f.make();
        f.search(QStringLiteral("zebra"));
        const QString path = QStringLiteral("/gallery/file/favorite");
        if (fails)
            f.server->setFault(path, StandinFault{.status = 500, .delayMs = 300, .times = 1});
        else
            f.slow(path, 300);
        bloc.toggleFavorite(ids.at(1));
        QVERIFY(f.success()->files.at(1)->isFavorite);
        bloc.toggleFavorite(ids.at(1));
        QVERIFY(f.success()->files.at(1)->isFavorite);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.server->requestsTo(path).size(), 1);
        QCOMPARE(f.success()->files.at(1)->isFavorite, !fails);
        QCOMPARE(f.media().find(ids.at(1))->favorite, !fails);
        QCOMPARE(f.notices->shown.size(), fails ? 1 : 0);
        if (fails)
            QVERIFY(!f.notices->shown.first().isEmpty());
        // Once answered, the file can be toggled again.
        bloc.toggleFavorite(ids.at(1));
        QVERIFY(f.waitIdle());
        QCOMPARE(f.server->requestsTo(path).size(), 2);
    }

    // Each action with its needs and outcomes: what leaves the list, what the selection becomes,
    // which notice shows, whether the first page runs again.
    void bulkActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("selected");  // of the first files
        QTest::addColumn<QByteArray>("answer"); // scripted body of the action's route; empty: the real one
        QTest::addColumn<int>("requests");  // to the action's route
        QTest::addColumn<int>("left");      // files listed afterwards
        QTest::addColumn<bool>("selecting");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("firstPages"); // search requests in all
        QTest::newRow("archive: the files go") << "archive" << 2 << QByteArray() << 1 << 3 << false << kDone << 1;
        QTest::newRow("delete: the files go") << "delete" << 2 << QByteArray() << 1 << 3 << false << kDone << 1;
        QTest::newRow("delete of 0 files: given up")
            << "delete" << 2 << QByteArray("{\"files\":0}") << 1 << 5 << true << kFailed << 1;
        QTest::newRow("stack: the list again") << "stack" << 2 << QByteArray() << 1 << 4 << false << kDone << 2;
        QTest::newRow("stack of one id: ignored") << "stack" << 1 << QByteArray() << 0 << 5 << true << QString() << 1;
        QTest::newRow("stack id 0: given up")
            << "stack" << 2 << QByteArray("{\"stack_id\":0}") << 1 << 5 << true << kFailed << 1;
        QTest::newRow("batch edit: the list again") << "batch" << 2 << QByteArray() << 1 << 5 << false << kDone << 2;
        QTest::newRow("archive of nothing: ignored") << "archive" << 0 << QByteArray() << 0 << 5 << true << QString() << 1;
    }
    void bulkActions() {
        QFETCH(QString, action);
        QFETCH(int, selected);
        QFETCH(QByteArray, answer);
        QFETCH(int, requests);
        QFETCH(int, left);
        QFETCH(bool, selecting);
        QFETCH(QString, notice);
        QFETCH(int, firstPages);
        F f;
        const QList<qint64> ids = f.described(QStringLiteral("zebra"), 5, 1000);
        SearchBloc& bloc = f.make();
        f.search(QStringLiteral("zebra"));
        bloc.enterSelection(ids.at(0));
        if (selected == 0)
            bloc.toggleItemSelected(ids.at(0));
        for (int i = 1; i < selected; ++i)
            bloc.toggleItemSelected(ids.at(i));
        const QString path = action == u"batch" ? QStringLiteral("/media/batch") : QStringLiteral("/media/") + action;
        const qsizetype mark = f.states.size();
        if (!answer.isEmpty())
            f.server->setFault(path, StandinFault{.status = 200, .body = answer, .times = 1});
        if (action == u"archive")
            bloc.archiveSelected(kDone, kFailed);
        else if (action == u"delete")
            bloc.deleteSelected(kDone, kFailed);
        else if (action == u"stack")
            bloc.stackSelected(kDone, kFailed);
        else {
            MediaBatchOps ops;
            ops.setDescription = true;
            ops.description = QStringLiteral("zebra herd");
            bloc.batchEdit(ops, kDone, kFailed);
        }
        if (requests > 0) {
            QVERIFY(f.success()->isBulkActionInProgress);
            // A second action while one runs is ignored.
            bloc.archiveSelected(kDone, kFailed);
        }
        QVERIFY(f.waitIdle());
        QCOMPARE(int(f.server->requestsTo(path).size()), requests);
        QVERIFY(f.server->requestsTo(QStringLiteral("/media/archive")).size() <= (action == u"archive" ? 1 : 0));
        QCOMPARE(f.notices->shown, notice.isEmpty() ? QStringList{} : QStringList{notice});
        QCOMPARE(f.searchBodies().size(), firstPages);
        QVERIFY(f.success());
        QCOMPARE(f.success()->files.size(), qsizetype(left));
        QCOMPARE(f.success()->isSelectionMode, selecting);
        QVERIFY(!f.success()->isBulkActionInProgress);
        if (selecting)
            QCOMPARE(f.success()->selectedIds.size(), qsizetype(selected));
        if (firstPages == 2) // while the list loads again, the screen shows the loader
            QVERIFY(std::find_if(f.states.cbegin() + mark, f.states.cend(), [](const SearchState& s) {
                        return std::holds_alternative<SearchInProgress>(s);
                    }) != f.states.cend());
    }

    // An answer of an earlier search comes after a newer query's results: they stay, and the newer
    // search's next page is its page 2.
    void staleAnswers_data() {
        QTest::addColumn<QString>("late"); // what the earlier search had under way
        QTest::newRow("its first page") << "first";
        QTest::newRow("its page 2") << "page2";
        QTest::newRow("an archive") << "archive";
    }
    void staleAnswers() {
        QFETCH(QString, late);
        F f;
        const QList<qint64> zebras = f.described(QStringLiteral("zebra"), 130, 1000);
        const QList<qint64> quokkas = f.described(QStringLiteral("quokka"), 70, 2000);
        SearchBloc& bloc = f.make();
        if (late == u"first") {
            f.slow(QStringLiteral("/search"), 800);
            bloc.changeQuery(QStringLiteral("zebra"));
            f.timers->advance(SearchBloc::kDebounceMs);
            QVERIFY(f.waitRequests(QStringLiteral("/search"), 1));
        } else {
            f.search(QStringLiteral("zebra"));
            if (late == u"page2") {
                f.slow(QStringLiteral("/search"), 800);
                bloc.requestNextPage();
                QVERIFY(f.waitRequests(QStringLiteral("/search"), 2));
            } else {
                bloc.enterSelection(zebras.at(0));
                f.slow(QStringLiteral("/media/archive"), 800);
                bloc.archiveSelected(kDone, kFailed);
                QVERIFY(f.waitRequests(QStringLiteral("/media/archive"), 1));
            }
        }
        const int before = int(f.searchBodies().size());
        bloc.changeQuery(QStringLiteral("quokka"));
        f.timers->advance(SearchBloc::kDebounceMs);
        // The newer answer first; then the earlier one, whenever it arrives.
        QVERIFY(QTest::qWaitFor([&] { return f.success() && f.success()->query == u"quokka"; }));
        // Selected before the earlier answer is due: it must not end this selection either.
        bloc.enterSelection(quokkas.at(1));
        QVERIFY(f.waitIdle());
        QCOMPARE(f.success()->query, QStringLiteral("quokka"));
        QCOMPARE(f.shownIds(), quokkas.mid(0, 60));
        QVERIFY(!f.success()->isNextPageLoading);
        QVERIFY(!f.success()->isBulkActionInProgress);
        QVERIFY(f.success()->isSelectionMode);
        QCOMPARE(f.success()->selectedIds.inOrder(), QList<qint64>{quokkas.at(1)});
        QCOMPARE(bloc.pageNumber(), qint64(1));
        if (late == u"archive") // the user still learns that the archive went through
            QCOMPARE(f.notices->shown, QStringList{kDone});
        bloc.requestNextPage();
        QVERIFY(f.waitIdle());
        QCOMPARE(int(f.searchBodies().size()), before + 2);
        QCOMPARE(f.searchBodies().last().value("q").toString(), QStringLiteral("quokka"));
        QCOMPARE(f.searchBodies().last().value("page").toInt(), 2);
        QCOMPARE(f.shownIds(), quokkas);
        QVERIFY(f.success()->hasReachedMax);
    }

    // What changed while a next page loaded stays changed once it arrives.
    void changesDuringAPageLoadStay_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("a favourite") << "favourite";
        QTest::newRow("files archived") << "archive";
    }
    void changesDuringAPageLoadStay() {
        QFETCH(QString, change);
        F f;
        const QList<qint64> ids = f.described(QStringLiteral("zebra"), 130, 1000);
        SearchBloc& bloc = f.make();
        f.search(QStringLiteral("zebra"));
        f.slow(QStringLiteral("/search"), 800);
        bloc.requestNextPage();
        QVERIFY(f.waitRequests(QStringLiteral("/search"), 2));
        if (change == u"favourite") {
            bloc.toggleFavorite(ids.at(3));
            QVERIFY(QTest::qWaitFor([&] { return f.media().find(ids.at(3))->favorite; }));
        } else {
            bloc.enterSelection(ids.at(3));
            bloc.toggleItemSelected(ids.at(4));
            bloc.archiveSelected(kDone, kFailed);
            QVERIFY(QTest::qWaitFor([&] { return !f.success()->isBulkActionInProgress; }));
            QVERIFY(f.success()->isNextPageLoading);
        }
        QVERIFY(f.waitIdle());
        QVERIFY(!f.success()->isNextPageLoading);
        if (change == u"favourite") {
            QCOMPARE(f.success()->files.size(), qsizetype(120));
            QVERIFY(f.success()->files.at(3)->isFavorite);
        } else {
            // The 58 left of the first page, then the 60 of the second.
            QCOMPARE(f.success()->files.size(), qsizetype(118));
            QVERIFY(!f.shownIds().contains(ids.at(3)));
            QVERIFY(!f.shownIds().contains(ids.at(4)));
            QVERIFY(!f.success()->isSelectionMode);
        }
    }
};

QTEST_GUILESS_MAIN(TestSearchBloc)
#include "tst_search_bloc.moc"
