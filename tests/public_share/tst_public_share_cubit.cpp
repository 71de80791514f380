// The public link viewer's state holder over the real client and the stand-in: the fetch steps and
// their faces, the gate's submits, and the viewer opened over the items.
#include "public_share_standin_harness.h"

#include "presentation/public_share/public_share_cubit.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// What the cubit handed to the openViewer callback: the ids and index of the last call and the
// number of calls. The index stays -1 until a viewer is opened, so "never opened" differs from
// "opened at the first item".
struct OpenedViewer {
    QList<qint64> ids;
    int index = -1;
    int opened = 0;
};

// The link's use case, counting the answers it handed on (also those nobody takes any more).
struct CountedShare : GetPublicShareUsecase {
    // The base gets no repository because the override below sends each call to the inner use case
    // and never to the base.
    explicit CountedShare(std::shared_ptr<GetPublicShareUsecase> inner)
        : GetPublicShareUsecase(nullptr)
        , m_inner(std::move(inner)) {}
    int answered = 0;
    QCoro::Task<Result<PublicShareEntity>> operator()(GetPublicShareParams params) override {
        // The local copy lives in the coroutine's frame and keeps the inner use case alive across
        // the wait. The counter is touched after the wait, so whoever makes the call must keep
        // this object alive too; the test holds it in a shared pointer.
        auto inner = m_inner;
        auto task = (*inner)(std::move(params));
        Result<PublicShareEntity> result = co_await std::move(task);
        // Counted once the answer is back and before it is passed on, so the count rises even when
        // the caller no longer exists.
        ++answered;
        co_return result;
    }

private:
    std::shared_ptr<GetPublicShareUsecase> m_inner;
};
} // namespace

class TestPublicShareCubit : public QObject {
    Q_OBJECT

    std::unique_ptr<PublicShareCubit> makeCubit(PublicShareStandinHarness& h, std::shared_ptr<OpenedViewer> opened = {},
                                                std::shared_ptr<GetPublicShareUsecase> getShare = {}) {
        PublicShareCubitDeps deps;
        deps.getShare = getShare ? getShare : h.usecase;
        // The callback owns a share of the recorder, so it may run for as long as the cubit keeps
        // it. Without a recorder, opening a viewer does nothing.
        deps.openViewer = [opened](MediaFileList files, int index) {
            if (!opened)
                return;
            ++opened->opened;
            opened->ids.clear();
            for (const MediaFilePtr& file : files)
                opened->ids.append(file->id);
            opened->index = index;
        };
        return std::make_unique<PublicShareCubit>(deps);
    }
    // A fetch shows itself in two ways: the first load as the loading status, a password check as
    // a flag while the status stays at the gate. Waiting for the status alone would end too early
    // after a submit.
    static bool settled(const PublicShareCubit& cubit) {
        return cubit.state().status != PublicShareStatus::loading && !cubit.state().checkingPassword;
    }

private slots:
    // The rows cover both entries to a fetch, load() and submitPassword(), with the server's own
    // answers and with scripted ones.
    void fetchSteps_data() {
        QTest::addColumn<bool>("protectedLink");
        QTest::addColumn<QString>("password"); // submitted at the gate when not empty
        QTest::addColumn<int>("fault");        // the answer of the last fetch, 0: the stand-in's own
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("wrongPassword");
        QTest::addColumn<int>("errorStatusCode"); // 0: none
        QTest::newRow("no password yet: the gate without the line") << true << "" << 0 << QByteArray() << "gate" << false << 0;
        QTest::newRow("a wrong password: the gate with the line") << true << "sea view" << 0 << QByteArray() << "gate" << true << 0;
        QTest::newRow("the password as typed: the items") << true << "sea view " << 0 << QByteArray() << "loaded" << false << 0;
        QTest::newRow("an open link: the items at once") << false << "" << 0 << QByteArray() << "loaded" << false << 0;
        QTest::newRow("404") << false << "" << 404 << QByteArray("{}") << "error" << false << 404;
        QTest::newRow("429") << false << "" << 429 << QByteArray("{}") << "error" << false << 429;
        QTest::newRow("500") << false << "" << 500 << QByteArray("{}") << "error" << false << 500;
        QTest::newRow("429 after a password") << true << "sea view " << 429 << QByteArray("{}") << "error" << false << 429;
        // The HTTP status was 200, so there is no error status to report: the page ends in "error"
        // with the number 0.
        QTest::newRow("an unreadable body: no status") << false << "" << 200 << QByteArray("<html>") << "error" << false << 0;
        QTest::newRow("no body: no status") << false << "" << 200 << QByteArray() << "error" << false << 0;
    }
    void fetchSteps() {
        QFETCH(bool, protectedLink);
        QFETCH(QString, password);
        QFETCH(int, fault);
        QFETCH(QByteArray, body);
        QFETCH(QString, status);
        QFETCH(bool, wrongPassword);
        QFETCH(int, errorStatusCode);
        PublicShareStandinHarness h;
        const QString id = protectedLink ? h.protectedLink : h.openLink;
        auto cubit = makeCubit(h);
        // With a password in the row, the scripted answer has to wait: the first fetch must meet
        // the server's own 401 so that the gate appears.
        if (fault && password.isEmpty())
            h.answer(id, fault, body);
        cubit->load(id);
        // The status must change inside load() itself, before any answer can arrive.
        QCOMPARE(cubit->statusName(), QStringLiteral("loading"));
        QVERIFY(!cubit->state().checkingPassword);
        QTRY_VERIFY(settled(*cubit));
        if (!password.isEmpty()) {
            QCOMPARE(cubit->statusName(), QStringLiteral("gate"));
            if (fault)
                h.answer(id, fault, body);
            QVERIFY(cubit->submitPassword(password));
            // The gate stays while the password is checked.
            QCOMPARE(cubit->statusName(), QStringLiteral("gate"));
            QVERIFY(cubit->state().checkingPassword);
            // A new submit starts without the wrong-password line; it may return only with the new
            // answer.
            QVERIFY(!cubit->state().wrongPassword);
            QTRY_VERIFY(settled(*cubit));
        }
        QCOMPARE(cubit->statusName(), status);
        QCOMPARE(cubit->state().wrongPassword, wrongPassword);
        QCOMPARE(cubit->errorStatusCodeNumber(), errorStatusCode);
        // The number accessor writes "no status" as 0, while the state keeps an empty optional;
        // both views have to agree.
        QCOMPARE(cubit->state().errorStatusCode.has_value(), errorStatusCode != 0);
        QCOMPARE(cubit->state().share.has_value(), status == u"loaded");
        // The album has four photos and two videos, hence six, and the open link has one photo. In
        // any other state the list is empty.
        QCOMPARE(cubit->files()->count(), status == u"loaded" ? (protectedLink ? 6 : 1) : 0);
    }

    // One request per submit: while a password is checked, and with an empty field, nothing is sent.
    void oneRequestPerSubmit() {
        PublicShareStandinHarness h;
        auto cubit = makeCubit(h);
        cubit->load(h.protectedLink);
        QTRY_VERIFY(settled(*cubit));
        QVERIFY(!cubit->submitPassword(QString()));
        StandinFault late;
        // Holds the first answer back for 400 ms, so the next two submits fall into the running
        // check. Only the delay is scripted, and the verdict on the password is still the
        // server's.
        late.delayMs = 400;
        h.server->setFault(h.pathOf(h.protectedLink), late);
        QVERIFY(cubit->submitPassword(QStringLiteral("first")));
        QVERIFY(!cubit->submitPassword(QStringLiteral("second")));
        // Even the right password is refused while another is being checked; if it were queued or
        // swapped in, the result below would not be a wrong password.
        QVERIFY(!cubit->submitPassword(PublicShareStandinHarness::kPassword));
        QTRY_VERIFY(settled(*cubit));
        QVERIFY(cubit->state().wrongPassword);
        QStringList sent;
        for (const StandinRequest& r : h.server->requestsTo(h.pathOf(h.protectedLink)))
            sent << r.query.queryItemValue(QStringLiteral("pw"), QUrl::FullyDecoded);
        sent.removeDuplicates(); // the network stack may send a GET twice by itself
        // The empty text is the first load, which carried no pw; after it came "first" and neither
        // of the two refused submits.
        QCOMPARE(sent, (QStringList{QString(), QStringLiteral("first")}));
        // After the answer the gate takes the next one; blanks only are a password too.
        h.server->clearFault(h.pathOf(h.protectedLink));
        // Three blanks must be sent as they are. Trimming would make the field empty and
        // submitPassword would refuse it.
        QVERIFY(cubit->submitPassword(QStringLiteral("   ")));
        QTRY_VERIFY(settled(*cubit));
        QVERIFY(cubit->state().wrongPassword);
        QCOMPARE(h.server->requestsTo(h.pathOf(h.protectedLink)).constLast().query.queryItemValue(
                     QStringLiteral("pw"), QUrl::FullyDecoded),
                 QStringLiteral("   "));
    }

    // A page left while its fetch runs: the late answer, a share or a failure, hands nothing back
    // (no state, no viewer).
    void aLateAnswerAfterThePageIsGone_data() {
        QTest::addColumn<int>("fault"); // 0: the link's own answer
        QTest::newRow("the share") << 0;
        QTest::newRow("404") << 404;
    }
    void aLateAnswerAfterThePageIsGone() {
        QFETCH(int, fault);
        PublicShareStandinHarness h;
        StandinFault late;
        // The delay leaves time to drop the cubit while its fetch is still under way.
        late.delayMs = 300;
        if (fault) {
            late.status = fault;
            late.body = "{}";
        }
        h.server->setFault(h.pathOf(h.openLink), late);
        auto opened = std::make_shared<OpenedViewer>();
        auto counted = std::make_shared<CountedShare>(h.usecase);
        auto cubit = makeCubit(h, opened, counted);
        QSignalSpy states(cubit.get(), &PublicShareCubit::stateChanged);
        cubit->load(h.openLink);
        QCOMPARE(cubit->statusName(), QStringLiteral("loading"));
        // The signals seen up to here belong to the start of the load; the count must stay the
        // same after the late answer.
        const int announced = int(states.count());
        // Destroys the cubit without waiting. The request still reaches the server, as the next
        // line checks, so leaving the page does not take the fetch back.
        cubit.reset();
        QTRY_COMPARE(h.server->requestsTo(h.pathOf(h.openLink)).size(), 1);
        // Without this wait the last two checks would pass simply because the answer had not
        // arrived yet.
        QTRY_COMPARE_WITH_TIMEOUT(counted->answered, 1, 5000); // the late answer came back
        QCOMPARE(int(states.count()), announced);
        QCOMPARE(opened->opened, 0);
    }

    void opensTheViewerOverAllItems() {
        PublicShareStandinHarness h;
        auto opened = std::make_shared<OpenedViewer>();
        auto cubit = makeCubit(h, opened);
        cubit->load(h.protectedLink);
        QTRY_VERIFY(settled(*cubit));
        cubit->submitPassword(PublicShareStandinHarness::kPassword);
        QTRY_VERIFY(settled(*cubit));
        QCOMPARE(cubit->statusName(), QStringLiteral("loaded"));
        // The ids in the order of the share; the viewer must get all six in that order, not just
        // the item that was opened.
        QList<qint64> ids;
        for (const PublicShareItemEntity& item : cubit->state().share->items)
            ids.append(item.id);
        cubit->openItem(4);
        QCOMPARE(opened->ids, ids);
        QCOMPARE(opened->index, 4);
        // Valid indexes run from 0 to 5, so 6 is the first one outside.
        cubit->openItem(6); // beyond the items: nothing
        QCOMPARE(opened->index, 4);
    }
};

// No window is involved: the viewer is replaced by the recorder, so a core application is enough.
QTEST_GUILESS_MAIN(TestPublicShareCubit)
#include "tst_public_share_cubit.moc"
