// The trash state holder over the real media use cases against the stand-in: paging, selection,
// restore, delete forever, empty, the restore of deleted media and its periods, and the two paging
// faults it guards against (a page asked before files left the list, a failing page asked in a loop).
#include "trash_bloc_fixture.h"

#include "standin_bad_answers.h"
#include "standin_trash_seed.h"

#include <QtTest>

// BadAnswer travels through a QTest data column, so its metatype must be declared before addColumn
// and QFETCH name it.
Q_DECLARE_METATYPE(BadAnswer)

using F = TrashBlocFixture;

class TestTrashBloc : public QObject {
    Q_OBJECT
private slots:
    void pagesThroughTheTrash_data() {
        QTest::addColumn<int>("trashed");
        QTest::addColumn<QList<qint64>>("offsets"); // after the first page, then after each further one
        // A page holds up to 200 files, so the offsets for 450 run 200, 400, 450, the last page
        // bringing only 50.
        QTest::newRow("450: 200, 200, 50") << 450 << QList<qint64>{200, 400, 450};
        // A full first page that is also the last one: hasMore has to be false although 200 files
        // came back.
        QTest::newRow("exactly one page") << 200 << QList<qint64>{200};
        // One entry of 0 rather than an empty list, so the checks in the loop still run once for
        // the first page.
        QTest::newRow("empty") << 0 << QList<qint64>{0};
    }
    // The list of offsets serves as expectation three times: each entry is both the offset and the
    // number of files loaded so far, its position decides hasMore, and its length is the number of
    // pages the server may be asked for.
    void pagesThroughTheTrash() {
        QFETCH(int, trashed);
        QFETCH(QList<qint64>, offsets);
        F f;
        f.trashPersonal(trashed);
        TrashBloc& bloc = f.loaded();
        for (qsizetype i = 0; i < offsets.size(); ++i) {
            if (i > 0) {
                bloc.loadMore();
                QVERIFY(f.waitIdle());
            }
            const TrashState& s = bloc.state();
            QCOMPARE(s.status, TrashStatus::loaded);
            QCOMPARE(s.offset, offsets.at(i));
            QCOMPARE(s.files.size(), offsets.at(i));
            QCOMPARE(s.total, qint64(trashed));
            // With three offsets this is true for i = 0 and 1 and false for i = 2, so the end is
            // known as soon as the last page arrives.
            QCOMPARE(s.hasMore, i + 1 < offsets.size());
        }
        QCOMPARE(bloc.state().isEmpty(), trashed == 0);
        QCOMPARE(bloc.state().retentionDays, qint64(30));
        // The count is taken before the extra loadMore, so the comparison after it shows whether
        // that call reached the server.
        QVERIFY(bloc.state().autoPurgeEnabled);
        // At the end a further request asks nothing.
        const int asked = f.trashPagesAsked();
        bloc.loadMore();
        QVERIFY(f.waitIdle());
        QCOMPARE(f.trashPagesAsked(), asked);
        // Three GETs for 450 and one each for 200 and 0: a trash of exactly one page is not probed
        // with a second request that would come back empty.
        QCOMPARE(asked, int(offsets.size()));
    }

    // A failed first load and an empty trash both have no files, so isEmpty() has to take the
    // status into account; otherwise the user would be told that nothing is there. The error also
    // goes out as a message, and messageSeq moves to 1 for it.
    void failedFirstLoadIsNotEmpty() {
        F f;
        // The fault has to be set before loaded(), which sends the first request itself.
        f.server->setFault(QStringLiteral("/media/trash"), StandinFault{.status = 500});
        TrashBloc& bloc = f.loaded();
        QCOMPARE(bloc.state().status, TrashStatus::failure);
        QVERIFY(!bloc.state().isEmpty());
        QVERIFY(!bloc.state().errorMessage.isEmpty());
        QCOMPARE(bloc.state().message, bloc.state().errorMessage);
        QCOMPARE(bloc.state().messageSeq, qint64(1));
    }

    // One bad answer fails the page (one unreadable item fails it whole: the media reader is strict),
    // never reads as an empty trash, and a new load after it brings the page.
    void aBadAnswerFailsTheLoadAndALoadAgainBringsIt_data() {
        QTest::addColumn<BadAnswer>("kind");
        QTest::addColumn<QString>("key");
        const auto row = [](BadAnswer kind, const char* name, const char* key = "") {
            // The key is a path into the JSON answer and stays empty for the kinds that spoil the
            // answer as a whole. It is turned into a QString because the column was declared with
            // that type.
            QTest::newRow(name) << kind << QString::fromLatin1(key);
        };
        // The number in the path is the index of the item, so it has to stay below the 12 files
        // the test seeds.
        row(BadAnswer::WrongType, "one item's id as text", "files/3/id");
        row(BadAnswer::WrongType, "one item's favourite flag as a number", "files/0/is_favorite");
        row(BadAnswer::DroppedKey, "one item without its hash", "files/5/file_hash");
        row(BadAnswer::HugeNumber, "one item's width out of range", "files/1/width");
        row(BadAnswer::Status500, "500");
        row(BadAnswer::EmptyStatus500, "empty 500");
        row(BadAnswer::Forbidden, "403");
        row(BadAnswer::Html, "HTML with 200");
        row(BadAnswer::HalfBody, "half a body");
        row(BadAnswer::ClosedMidBody, "closed mid-body");
    }
    void aBadAnswerFailsTheLoadAndALoadAgainBringsIt() {
        QFETCH(BadAnswer, kind);
        QFETCH(QString, key);
        F f;
        f.trashPersonal(12);
        // Only one answer is spoiled, so the second load() below gets a proper one without the
        // fault being cleared.
        standinAnswerBadlyOnce(*f.server, QStringLiteral("/media/trash"), kind, {.key = key});
        TrashBloc& bloc = f.loaded();
        QCOMPARE(bloc.state().status, TrashStatus::failure);
        QVERIFY(bloc.loadFailed());
        QVERIFY(!bloc.isEmpty());
        QVERIFY(bloc.state().files.isEmpty());
        QCOMPARE(bloc.state().messageSeq, qint64(1));
        bloc.load();
        // load() switches to loading before it returns and drops the earlier failure at once. This
        // is checked before any event is processed, because the answer could already have changed
        // the status after that.
        QVERIFY(bloc.isLoading());
        QVERIFY(!bloc.loadFailed());
        QVERIFY(f.waitIdle());
        QCOMPARE(bloc.state().status, TrashStatus::loaded);
        QVERIFY(!bloc.loadFailed());
        QCOMPARE(bloc.state().files.size(), 12);
        // Still 1, from the failure: a load that succeeds raises no message of its own.
        QCOMPARE(bloc.state().messageSeq, qint64(1));
    }

    // Restore and delete forever of a selection of 3 out of 5.
    void removesTheSelection_data() {
        QTest::addColumn<bool>("purge");
        QTest::newRow("restore") << false;
        QTest::newRow("delete forever") << true;
    }
    void removesTheSelection() {
        QFETCH(bool, purge);
        F f;
        f.trashPersonal(5);
        TrashBloc& bloc = f.loaded();
        f.select({1001, 1003, 1005});
        f.select({1003});
        f.select({1003}); // toggled off and on again: the selection keeps the order ids were added
        // Switching 1003 off leaves 1001, 1005, and switching it on appends it, which gives 1001,
        // 1005, 1003.
        QCOMPARE(bloc.state().selectedIds, (QList<qint64>{1001, 1005, 1003}));
        if (purge)
            bloc.purgeSelected(QStringLiteral("gone"), QStringLiteral("failed"));
        else
            bloc.restoreSelected(QStringLiteral("back"), QStringLiteral("failed"));
        // The flag is set before the call returns. Without that, waitIdle() could find the bloc
        // idle before the removal had begun.
        QVERIFY(bloc.state().isMutating);
        QVERIFY(f.waitIdle());
        const TrashState& s = bloc.state();
        QCOMPARE(f.loadedIds(), (QList<qint64>{1002, 1004}));
        QCOMPARE(s.total, qint64(2));
        // The offset shrinks with the list, from 5 to 2. It is where the next page starts, so
        // leaving it at 5 would skip three files that moved up on the server.
        QCOMPARE(s.offset, qint64(2));
        QVERIFY(s.selectedIds.isEmpty());
        QCOMPARE(s.messageSeq, qint64(1));
        QCOMPARE(s.message, purge ? QStringLiteral("gone") : QStringLiteral("back"));
        // This counts restores that succeeded, not files: three files restored together make 1,
        // and deleting forever leaves it at 0.
        QCOMPARE(s.restoredCount, purge ? 0 : 1);
        // Only media deleted forever are forgotten by the sync engine, without a full pass.
        QCOMPARE(f.reconciles.size(), purge ? 1 : 0);
        if (purge) {
            QCOMPARE(f.reconciles.first().ids, (QList<qint64>{1001, 1005, 1003}));
            QVERIFY(!f.reconciles.first().fullPass);
            // Deleting forever takes the record out of the store, so find() gives null, while a
            // restored record stays and merely loses its trashed mark.
            QVERIFY(!f.media().find(1001));
        } else {
            QVERIFY(!f.media().find(1001)->trashed());
        }
    }

    void ignoresRemovalWithoutSelectionOrDuringAnother() {
        F f;
        f.trashPersonal(5);
        TrashBloc& bloc = f.loaded();
        const TrashState before = bloc.state();
        // The spy catches what the comparison of states cannot: a change that was signalled and
        // then ended in an equal state.
        QSignalSpy changes(&bloc, &TrashBloc::stateChanged);
        bloc.restoreSelected(QStringLiteral("back"), QStringLiteral("failed"));
        bloc.purgeSelected(QStringLiteral("gone"), QStringLiteral("failed"));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(bloc.state(), before);

        // The delay keeps the first restore under way while the three calls below try to start
        // another change.
        f.server->setFault(QStringLiteral("/media/restore"), StandinFault{.delayMs = 300});
        f.select({1002});
        bloc.restoreSelected(QStringLiteral("back"), QStringLiteral("failed"));
        const TrashState mutating = bloc.state();
        QVERIFY(mutating.isMutating);
        bloc.restoreSelected(QStringLiteral("again"), QStringLiteral("failed"));
        bloc.emptyTrash(QStringLiteral("emptied"), QStringLiteral("failed"));
        bloc.restoreDeleted(0, QStringLiteral("back"), QStringLiteral("nothing"), QJSValue());
        // The whole state is compared, so a refused call may not alter the selection, the message
        // or a flag either.
        QCOMPARE(bloc.state(), mutating);
        QVERIFY(f.waitIdle());
        // One request and one message for four calls shows that the refused ones were dropped and
        // not queued for later.
        QCOMPARE(f.server->requestsTo(QStringLiteral("/media/restore")).size(), 1);
        QCOMPARE(bloc.state().messageSeq, qint64(1));
    }

    // The same text is shown twice in a row, so a listener that watched only the text would miss
    // the second failure. messageSeq rises with each message and tells the two apart.
    void failedRemovalsEachShowTheirText() {
        F f;
        f.trashPersonal(5);
        TrashBloc& bloc = f.loaded();
        f.server->setFault(QStringLiteral("/media/restore"), StandinFault{.status = 500});
        f.select({1001, 1002});
        for (int i = 1; i <= 2; ++i) {
            bloc.restoreSelected(QStringLiteral("back"), QStringLiteral("Couldn't restore the files"));
            QVERIFY(f.waitIdle());
            QCOMPARE(bloc.state().messageSeq, qint64(i));
            QCOMPARE(bloc.state().message, QStringLiteral("Couldn't restore the files"));
        }
        // The files and the selection stay.
        QCOMPARE(bloc.state().files.size(), 5);
        // With the selection kept, the second round of the loop can restore again without
        // selecting anything.
        QCOMPARE(bloc.state().selectedIds, (QList<qint64>{1001, 1002}));
        QCOMPARE(bloc.state().restoredCount, 0);
    }

    void emptyingForgetsEveryLoadedFile() {
        F f;
        f.trashPersonal(450);
        TrashBloc& bloc = f.loaded();
        QCOMPARE(bloc.state().files.size(), 200);
        const QList<qint64> loaded = f.loadedIds();
        // One file is selected to show that emptying does not confine itself to the selection, and
        // that the selection is cleared afterwards.
        f.select({loaded.first()});
        bloc.emptyTrash(QStringLiteral("emptied"), QStringLiteral("failed"));
        QVERIFY(f.waitIdle());
        const TrashState& s = bloc.state();
        QVERIFY(s.isEmpty());
        QCOMPARE(s.total, qint64(0));
        QCOMPARE(s.offset, qint64(0));
        QVERIFY(!s.hasMore);
        QVERIFY(s.selectedIds.isEmpty());
        QCOMPARE(s.message, QStringLiteral("emptied"));
        QCOMPARE(f.reconciles.size(), 1);
        // Only the 200 loaded ids can be named, since the bloc never saw the other 250. The full
        // pass asked for along with them is what covers the rest.
        QCOMPARE(f.reconciles.first().ids, loaded);
        QVERIFY(f.reconciles.first().fullPass);
        QVERIFY(!f.media().find(1001));
        // The ids run from 1001 to 1001 + 449 = 1450, so this one lies on a page that was never
        // loaded, yet it has to be gone as well.
        QVERIFY(!f.media().find(1450));
    }

    void restoresDeletedMedia_data() {
        QTest::addColumn<QString>("fault");   // "" or the check route answering 500
        QTest::addColumn<bool>("cramped");    // in a family that lacks the room
        QTest::addColumn<bool>("purgeFirst"); // something was deleted forever today
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("restored");
        // "*" stands for some text that is not empty, and "quota" for the text built by the
        // callback; other values have to match exactly.
        QTest::newRow("check fails") << "check" << false << true << "*" << 0;
        QTest::newRow("not enough room") << "" << true << true << "quota" << 0;
        QTest::newRow("nothing to restore") << "" << false << false << "nothing" << 0;
        QTest::newRow("restored") << "" << false << true << "back" << 1;
    }
    void restoresDeletedMedia() {
        QFETCH(QString, fault);
        QFETCH(bool, cramped);
        QFETCH(bool, purgeFirst);
        QFETCH(QString, message);
        QFETCH(int, restored);
        F f;
        std::optional<qint64> family;
        if (cramped) {
            family = standinAddCrampedFamily(*f.server, f.accountId, QStringLiteral("Attic"), 20, 4);
        } else {
            f.trashPersonal(3);
            if (purgeFirst) {
                // This first bloc only puts 1001 among the media deleted forever. The
                // loaded(family) call below replaces it, so its message and counts do not carry
                // over.
                f.loaded();
                f.select({1001});
                f.bloc->purgeSelected(QStringLiteral("gone"), QStringLiteral("failed"));
                QVERIFY(f.waitIdle());
            }
        }
        // The check has one route for the personal space and one for each family, and the fault
        // has to sit on the one this row uses.
        const QString check = family ? QStringLiteral("/families/%1/media/quarantine/restore-check").arg(*family)
                                     : QStringLiteral("/media/quarantine/restore-check");
        if (fault == u"check")
            f.server->setFault(check, StandinFault{.status = 500});
        TrashBloc& bloc = f.loaded(family);
        // Both values are read after loading and compared as differences, so the row does not
        // depend on what loading itself reported.
        const qint64 seq = bloc.state().messageSeq;
        const qint64 before = bloc.state().restoredCount;
        bloc.quarantineRestore(std::nullopt, QStringLiteral("back"), QStringLiteral("nothing"),
                               [](qint64 needed, qint64 free) {
                                   return QStringLiteral("quota %1 %2").arg(needed).arg(free);
                               });
        QVERIFY(f.waitIdle());
        const TrashState& s = bloc.state();
        QCOMPARE(s.messageSeq, seq + 1);
        QCOMPARE(s.restoredCount - before, qint64(restored));
        if (message == u"*") {
            QVERIFY(!s.message.isEmpty());
        } else if (message == u"quota") {
            const QStringList parts = s.message.split(u' ');
            QCOMPARE(parts.size(), 3);
            QVERIFY(parts.at(1).toLongLong() > parts.at(2).toLongLong());
            // A free amount above zero shows that a real figure came through and that the refusal
            // was not simply for a full space.
            QVERIFY(parts.at(2).toLongLong() > 0);
        } else {
            QCOMPARE(s.message, message);
        }
        // The file comes back to the library and not to the trash, although it lay in the trash
        // before it was deleted forever.
        if (restored)
            QVERIFY(f.media().find(1001) && !f.media().find(1001)->trashed());
    }

    void periodsStartAtLocalMidnight_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<qint64>("back");
        QTest::newRow("today") << 0 << qint64(0);
        QTest::newRow("yesterday") << 1 << qint64(86400);
        // Counted in whole days before today's midnight: 3 × 86400 = 259200 here and 7 × 86400 =
        // 604800 for the week. The -1 of the last row marks a request that carries no start at
        // all.
        QTest::newRow("three days") << 2 << qint64(259200);
        QTest::newRow("week") << 3 << qint64(604800);
        QTest::newRow("all") << 4 << qint64(-1);
    }
    void periodsStartAtLocalMidnight() {
        QFETCH(int, period);
        QFETCH(qint64, back);
        F f;
        const QTimeZone berlin("Europe/Berlin");
        // 15:00 in Berlin on a summer day: 00:00 CEST is 22:00 UTC the day before.
        f.now = QDateTime(QDate(2024, 7, 3), QTime(15, 0), berlin);
        // Written in UTC so the expected value does not pass through the same zone conversion as
        // the code under test. For yesterday the start is 86400 seconds earlier, 22:00 UTC on 1
        // July.
        const qint64 midnight = QDateTime(QDate(2024, 7, 2), QTime(22, 0), Qt::UTC).toSecsSinceEpoch();
        TrashBloc& bloc = f.loaded();
        bloc.restoreDeleted(period, QStringLiteral("back"), QStringLiteral("nothing"), QJSValue());
        QVERIFY(f.waitIdle());
        const QJsonObject body =
            QJsonDocument::fromJson(f.server->requestsTo(QStringLiteral("/media/quarantine/restore-check")).last().body)
                .object();
        if (back < 0)
            QVERIFY(body.isEmpty());
        else
            QCOMPARE(body.value(QStringLiteral("since")).toInteger(), midnight - back);
    }

    // A further page that crosses a restore of three loaded files is asked again from the new
    // offset: after paging to the end every file is there exactly once. With the restore slowed the
    // server already lists the shorter trash when it answers the page at the old offset.
    void pageCrossingARestoreIsAskedAgain_data() {
        QTest::addColumn<QString>("slowed");
        QTest::newRow("page slowed") << "/media/trash";
        QTest::newRow("restore slowed") << "/media/restore";
    }
    void pageCrossingARestoreIsAskedAgain() {
        QFETCH(QString, slowed);
        F f;
        f.trashPersonal(450);
        TrashBloc& bloc = f.loaded();
        // Set after the first page has loaded and used up by one request, so just the page or the
        // restore that follows is slowed and the later paging runs at full speed.
        f.server->setFault(slowed, StandinFault{.delayMs = 400, .times = 1});
        // All three are among the loaded ids 1001 to 1200. After the restore 197 files remain, so
        // the next one to load is 1201. A page still taken from offset 200 of the shorter trash
        // would begin at 1204 and lose 1201 to 1203.
        f.select({1003, 1010, 1100});
        if (slowed == u"/media/trash") {
            bloc.loadMore();
            bloc.restoreSelected(QStringLiteral("back"), QStringLiteral("failed"));
        } else {
            bloc.restoreSelected(QStringLiteral("back"), QStringLiteral("failed"));
            // Waits until the restore has reached the server, so that the page asked next cannot
            // overtake it.
            QTRY_COMPARE(f.server->requestsTo(QStringLiteral("/media/restore")).size(), 1);
            bloc.loadMore();
        }
        // Both flags at once prove that the two requests overlap; without this the test could pass
        // with nothing crossing.
        QVERIFY(bloc.state().isLoadingMore && bloc.state().isMutating);
        QVERIFY(f.waitIdle());
        while (bloc.state().hasMore) {
            bloc.loadMore();
            QVERIFY(f.waitIdle());
        }
        const QList<qint64> ids = f.loadedIds();
        // Equal sizes mean that no id is there twice, and 450 - 3 = 447 below means that none was
        // lost.
        QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), ids.size());
        QCOMPARE(ids.size(), 447);
        QVERIFY(!ids.contains(1003) && !ids.contains(1010) && !ids.contains(1100));
        QCOMPARE(bloc.state().total, qint64(447));
    }

    // While the end of the grid is in view and further pages fail, they are asked again after a
    // pause that doubles (2, 4, 8, 16 s …), not in a loop; once the server answers, paging goes on.
    void failingPagesAreAskedAgainAfterAGrowingPause() {
        F f;
        f.trashPersonal(450);
        TrashBloc& bloc = f.loaded();
        f.server->setFault(QStringLiteral("/media/trash"), StandinFault{.status = 503, .method = "GET"});
        // The request for the first page is forgotten here, so only the failing ones are counted.
        f.server->clearRequests();
        // This alone starts the paging: the test never calls loadMore(), and later pages come from
        // the bloc and its timers.
        bloc.setEndInView(true);
        // Advances the virtual clock by 30 seconds in 120 steps. Each step first lets a request
        // under way finish in real time, so that the pause after a failure is started before the
        // clock moves on.
        for (int ms = 0; ms < 30000; ms += 250) {
            QVERIFY(f.waitIdle());
            f.timers->advance(250);
        }
        QVERIFY(f.waitIdle());
        const int asked = f.trashPagesAsked();
        // Requests fall at about 0, 2, 6 and 14 seconds, and the fifth at 30, right at the end of
        // the loop, so it may or may not be counted.
        QVERIFY2(asked >= 4 && asked <= 5, qPrintable(QString::number(asked)));
        QCOMPARE(bloc.state().files.size(), 200);

        f.server->clearFault(QStringLiteral("/media/trash"));
        // The loop ends early once the two outstanding pages, up to 400 and then 450, have
        // arrived.
        for (int ms = 0; ms < 30000 && bloc.state().hasMore; ms += 250) {
            QVERIFY(f.waitIdle());
            f.timers->advance(250);
        }
        QVERIFY(f.waitIdle());
        QCOMPARE(bloc.state().files.size(), 450);
        QVERIFY(!bloc.state().hasMore);
        // Out of view, nothing is asked.
        bloc.setEndInView(false);
    }
};

QTEST_MAIN(TestTrashBloc)
#include "tst_trash_bloc.moc"
