#include "async_test.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "data/media/media_api.h"
#include "data/media/media_registrations.h"
#include "presentation/edit_versions/edit_versions_bloc.h"
#include "standin_auth.h"
#include "standin_media_ops.h"
#include "standin_media_store.h"
#include "standin_server.h"

#include <QCoroSignal>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

namespace {
constexpr int kWait = 10000;
constexpr qint64 kPhotoId = 101; // the original and two edits, edit 2 active

class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown << message; }
};

// A signed-in client against a fresh stand-in with one photo of the caller that has two edits, and
// the media use cases of the locator on it.
struct VersionsHarness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    std::shared_ptr<RecordingSnackbar> snackbar = std::make_shared<RecordingSnackbar>();

    VersionsHarness() {
        // The routes are registered before the server starts, and the token below is stored before
        // the first request, so no request of a test can meet a server or client that is half set
        // up.
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                             QStringLiteral("correct horse"));
        await(tokens->setAuthToken(auth.issueToken(me.id)));
        auto& store = server->state<StandinMediaStore>();
        StandinMediaRecord photo;
        photo.id = kPhotoId;
        photo.shotAtSecs = 1700000000;
        photo.editCount = 2;
        store.addMedia(store.personalSpace(me.id), photo);

        client = makeClient(server->baseUrl(), InterceptorLogger([](QtMsgType, const QString&) {}));
        // The locator is global to the process, so the registrations of an earlier test are
        // dropped first. The client, the media API and the snackbar go in before the repositories
        // and use cases that are built on them.
        sl().reset();
        sl().registerSingleton<IHttpClient>(client);
        const QString base = server->baseUrl().toString();
        sl().registerLazySingleton<MediaApi>(
            [c = client, base](ServiceLocator&) { return std::make_shared<MediaApi>(c, base); });
        sl().registerSingleton<ISnackbarService>(snackbar);
        registerMediaRepositories(sl());
        registerMediaUsecases(sl());
    }
    // Empties the locator so that it doesn't keep this test's client and snackbar alive into the
    // next test.
    ~VersionsHarness() { sl().reset(); }

    // The default dependencies are read from the locator at the call, which works because the
    // constructor has filled it by then. load() only starts the fetch: the bloc comes back in the
    // loading state and the caller must wait for it.
    std::unique_ptr<EditVersionsBloc> bloc(bool canEdit,
                                           EditVersionsBlocDeps deps = EditVersionsBlocDeps::fromLocator()) {
        auto made = std::make_unique<EditVersionsBloc>(kPhotoId, canEdit, std::move(deps));
        made->load();
        return made;
    }
    // The mean colour of a picture the stand-in answers.
    QColor meanColour(const QString& path, const QString& query = {}) {
        HttpRequest request = HttpRequest::to("GET", server->baseUrl().toString() + path);
        request.query = QUrlQuery(query);
        request.responseType = HttpResponseType::Bytes;
        auto task = client->send(std::move(request));
        // Scaling smoothly to a single pixel averages the picture. Bytes that are no picture leave
        // the image null, and the result is then an invalid colour.
        const QImage image = QImage::fromData(await(std::move(task)).body)
                                 .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return image.isNull() ? QColor() : image.pixelColor(0, 0);
    }
    int requestsTo(const QByteArray& method, const QString& prefix) const {
        int n = 0;
        for (const StandinRequest& r : server->requests())
            if (r.method == method && r.path.startsWith(prefix))
                ++n;
        return n;
    }
};

// The active version number of a state, -1 without versions.
int activeOf(const EditVersionsState& state) {
    if (!state.versions)
        return -1;
    for (const EditVersionEntity& v : state.versions->versions)
        if (v.isActive)
            return int(v.versionNo);
    // A list without an active version gives the same -1 as no list at all.
    return -1;
}

bool loaded(const EditVersionsBloc& bloc) {
    return bloc.state().status == EditVersionsStatus::loaded;
}

// Holds one answer back until released.
class Gate : public QObject {
    Q_OBJECT
public:
    // The signal is not remembered, so release() must come after the wait has begun.
    void release() { emit released(); }
signals:
    void released();
};
} // namespace

class TestEditVersionsBloc : public QObject {
    Q_OBJECT
private slots:
    void loads() {
        VersionsHarness h;
        auto bloc = h.bloc(true);
        QCOMPARE(bloc->state().status, EditVersionsStatus::loading);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*bloc), kWait);
        // The original counts as a version: it and the two edits make 3. It has the number 0 and
        // is kept apart from edits(), which lists the newest edit first.
        QCOMPARE(bloc->state().versions->versions.size(), 3);
        QCOMPARE(activeOf(bloc->state()), 2);
        QVERIFY(!bloc->isEmpty());
        QCOMPARE(bloc->edits().size(), 2);
        QCOMPARE(bloc->edits().first().toMap().value(QStringLiteral("versionNo")).toInt(), 2);
        QCOMPARE(bloc->original().toMap().value(QStringLiteral("versionNo")).toInt(), 0);
    }

    // Each version has a picture of its own, and the photo answers show the active one.
    void serverShowsTheActiveVersion() {
        VersionsHarness h;
        // The differences of the three channels are added and must stay under 40, which leaves
        // room for JPEG loss. An invalid colour is close to nothing, so a picture that failed to
        // load can't pass as a match.
        const auto close = [](const QColor& a, const QColor& b) {
            return a.isValid() && b.isValid() &&
                   qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 40;
        };
        const QColor one =
            h.meanColour(QStringLiteral("/gallery/thumb/101"), QStringLiteral("version=1&size=160"));
        const QColor two =
            h.meanColour(QStringLiteral("/gallery/thumb/101"), QStringLiteral("version=2&size=160"));
        // Needed for the rest to mean anything: if both versions looked alike, the checks below
        // could not tell which one is active.
        QVERIFY(!close(one, two));
        QVERIFY(close(h.meanColour(QStringLiteral("/media/101/photo"), QStringLiteral("size=160")), two));
        auto bloc = h.bloc(true);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*bloc), kWait);
        bloc->activate(1, QStringLiteral("no"));
        QTRY_VERIFY_WITH_TIMEOUT(bloc->state().activeChanged && !bloc->isBusy(1), kWait);
        QVERIFY(close(h.meanColour(QStringLiteral("/media/101/photo"), QStringLiteral("size=160")), one));
        QVERIFY(close(h.meanColour(QStringLiteral("/gallery/thumb/101"), QStringLiteral("size=160")), one));
    }

    // Without the right to edit, neither request goes out and nothing changes.
    void viewOnlyChangesNothing() {
        VersionsHarness h;
        auto bloc = h.bloc(false);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*bloc), kWait);
        const EditVersionsState before = bloc->state();
        bloc->activate(1, QStringLiteral("no"));
        // The id of an edit is the photo's id times 100 plus its number: 101 * 100 + 1 = 10101.
        bloc->remove(kPhotoId * 100 + 1, 1, QStringLiteral("no"));
        // Gives a request that was wrongly queued the chance to go out before the counts are
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(bloc->state(), before);
        QCOMPARE(h.requestsTo("POST", QStringLiteral("/media/101/edit/activate")), 0);
        QCOMPARE(h.requestsTo("DELETE", QStringLiteral("/media/101/edits/")), 0);
    }

    // Two versions are activated side by side; a second tap on a busy one sends nothing. Each busy
    // mark stays until the list fetched after its change is back.
    void changesSideBySide() {
        VersionsHarness h;
        auto bloc = h.bloc(true);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*bloc), kWait);
        QList<EditVersionsState> seen;
        // Connected after loading, so seen holds only the states that the changes below bring
        // about.
        connect(bloc.get(), &EditVersionsBloc::stateChanged, this, [&] { seen.append(bloc->state()); });

        bloc->activate(0, QStringLiteral("no"));
        bloc->activate(1, QStringLiteral("no"));
        bloc->activate(0, QStringLiteral("no")); // busy: nothing
        // The marks are set within activate() itself, before an answer can arrive. That is what
        // makes the repeated tap above find version 0 busy.
        QCOMPARE(bloc->state().mutatingVersionNos, (QSet<qint64>{0, 1}));
        QTRY_VERIFY_WITH_TIMEOUT(bloc->state().mutatingVersionNos.isEmpty(), kWait);

        QCOMPARE(h.requestsTo("POST", QStringLiteral("/media/101/edit/activate")), 2);
        // The two requests may reach the server in either order, so either version may end up
        // active, but no longer edit 2.
        QVERIFY(activeOf(bloc->state()) == 0 || activeOf(bloc->state()) == 1);
        QVERIFY(bloc->state().activeChanged);
        QVERIFY(h.snackbar->shown.isEmpty());
        // A busy mark went only in a state whose list no longer shows edit 2 active.
        for (qsizetype i = 1; i < seen.size(); ++i)
            for (const qint64 v : {0, 1})
                if (seen.at(i - 1).mutatingVersionNos.contains(v) &&
                    !seen.at(i).mutatingVersionNos.contains(v))
                    QVERIFY(activeOf(seen.at(i)) != 2);
    }

    // After a deletion the list no longer holds the edit.
    void deletes() {
        VersionsHarness h;
        auto bloc = h.bloc(true);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*bloc), kWait);
        bloc->remove(kPhotoId * 100 + 1, 1, QStringLiteral("no"));
        QVERIFY(bloc->isBusy(1));
        QTRY_VERIFY_WITH_TIMEOUT(!bloc->isBusy(1), kWait);
        QCOMPARE(bloc->state().versions->versions.size(), 2);
        // Edit 1 was not the active one, so edit 2 stays active. activeChanged is set all the
        // same: it stands for a change the server accepted, not only for another active version.
        QCOMPARE(activeOf(bloc->state()), 2);
        QVERIFY(bloc->state().activeChanged);
    }

    // A refused change leaves the list as it was and shows the event's own text.
    void failedChange_data() {
        QTest::addColumn<bool>("activation");
        QTest::newRow("activation") << true;
        QTest::newRow("deletion") << false;
    }
    void failedChange() {
        QFETCH(bool, activation);
        VersionsHarness h;
        StandinFault refusal;
        refusal.status = 500;
        // The server's message differs from the texts of the test, so the snackbar check below
        // would notice if it were shown instead.
        refusal.body = R"({"message":"server says no"})";
        h.server->setFault(activation ? QStringLiteral("/media/101/edit/activate")
                                      : QStringLiteral("/media/101/edits/10101"),
                           refusal);
        auto bloc = h.bloc(true);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*bloc), kWait);
        const std::optional<EditVersionsEntity> before = bloc->state().versions;
        if (activation)
            bloc->activate(1, QStringLiteral("Couldn't change the active version"));
        else
            bloc->remove(kPhotoId * 100 + 1, 1, QStringLiteral("Couldn't delete the version"));
        QTRY_VERIFY_WITH_TIMEOUT(bloc->state().mutatingVersionNos.isEmpty(), kWait);
        // The whole list is compared, so a change made ahead of the answer and not taken back
        // would show.
        QCOMPARE(bloc->state().versions, before);
        QVERIFY(!bloc->state().activeChanged);
        QCOMPARE(h.snackbar->shown,
                 QStringList{activation ? QStringLiteral("Couldn't change the active version")
                                        : QStringLiteral("Couldn't delete the version")});
    }

    // The server took the change but the list could not be fetched again: the error view, and the
    // change still counts, so the viewer shows the photo anew.
    void failedFetchAfterChange() {
        VersionsHarness h;
        auto bloc = h.bloc(true);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*bloc), kWait);
        // Set only after the first load, so that load still succeeds. The fault is limited to GET,
        // which hits the fetch of the list and leaves the activation alone.
        StandinFault down;
        down.status = 503;
        down.method = "GET";
        h.server->setFault(QStringLiteral("/media/101/edits"), down);
        bloc->activate(1, QStringLiteral("no"));
        QTRY_COMPARE_WITH_TIMEOUT(bloc->state().status, EditVersionsStatus::error, kWait);
        // The mark must go even though the new list never came; otherwise the version would stay
        // busy for good.
        QTRY_VERIFY_WITH_TIMEOUT(bloc->state().mutatingVersionNos.isEmpty(), kWait);
        QVERIFY(bloc->state().activeChanged);
        // The message belongs to a refused change, and this change was accepted.
        QVERIFY(h.snackbar->shown.isEmpty());
    }

    // Two changes in flight: the list fetched after the first comes back last, and must not replace
    // the newer one.
    void olderListNeverReplacesNewer() {
        VersionsHarness h;
        Gate gate;
        int calls = 0;
        bool secondAnswered = false;
        EditVersionsBlocDeps deps = EditVersionsBlocDeps::fromLocator();
        auto real = deps.getVersions;
        // The lambda refers to locals of the test. They are declared before the bloc, so they
        // outlive it and the fetches it starts.
        deps.getVersions = [real, &gate, &calls,
                            &secondAnswered](qint64 id) -> QCoro::Task<Result<EditVersionsEntity>> {
            const int call = ++calls;
            auto fetching = real(id);
            // The real answer is fetched first and only its delivery is delayed, so the held list
            // is truly old: it shows version 1 active, as it was before the second change.
            Result<EditVersionsEntity> answer = co_await fetching;
            // Call 1 is the first load, call 2 follows activate(1) and call 3 follows activate(0).
            // Only call 2 is held, so the third list overtakes it.
            if (call == 2) { // the fetch after the first change: handed over late
                // Set in the same run that goes on to wait for the gate, so once the test sees it
                // the wait has begun and release() can't come too early.
                secondAnswered = true;
                co_await qCoro(&gate, &Gate::released);
            }
            co_return answer;
        };
        auto bloc = h.bloc(true, deps);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*bloc), kWait);
        bloc->activate(1, QStringLiteral("no"));
        QTRY_VERIFY_WITH_TIMEOUT(secondAnswered, kWait);
        bloc->activate(0, QStringLiteral("no"));
        // Only the mark of version 0 is awaited; that of version 1 stays until its held list is
        // handed over.
        QTRY_VERIFY_WITH_TIMEOUT(!bloc->state().mutatingVersionNos.contains(0), kWait);
        QCOMPARE(activeOf(bloc->state()), 0);
        gate.release();
        QTRY_VERIFY_WITH_TIMEOUT(bloc->state().mutatingVersionNos.isEmpty(), kWait);
        // The late list says version 1, so a bloc that took whichever answer came last would show
        // 1 here. It has to drop the list and still clear the mark.
        QCOMPARE(activeOf(bloc->state()), 0);
    }
};

QTEST_GUILESS_MAIN(TestEditVersionsBloc)
#include "tst_edit_versions_bloc.moc"
