#pragma once

// A search state holder over the real use cases against the stand-in of MediaOpsHarness (the signed-in
// caller, family 7 it owns): the debounce on a virtual clock, every emitted state and notice recorded,
// and the requests under way counted, so that a test waits for the answers rather than for time.
#include "../media_ops/media_ops_harness.h"
#include "fake_timer_scheduler.h"

#include "core/services/snackbar_service.h"
#include "data/global_gallery/gallery_api.h"
#include "data/global_gallery/global_gallery_repository_impl.h"
#include "data/search/search_api.h"
#include "data/search/search_repository_impl.h"
#include "domain/global_gallery/global_gallery_usecases.h"
#include "domain/search/search_usecases.h"
#include "presentation/search/search_bloc.h"
#include "standin_search.h"

#include <QElapsedTimer>

// Counts the requests that have been sent and not yet answered.
class CountingHttpClient : public IHttpClient {
public:
    explicit CountingHttpClient(std::shared_ptr<IHttpClient> inner)
        : m_inner(std::move(inner)) {}
    QCoro::Task<HttpResponse> send(HttpRequest request) override {
        ++inFlight;
        auto inner = m_inner;
        auto task = inner->send(std::move(request));
        try {
            HttpResponse response = co_await std::move(task);
            --inFlight;
            co_return response;
        } catch (...) {
            --inFlight;
            throw;
        }
    }
    int inFlight = 0;

private:
    std::shared_ptr<IHttpClient> m_inner;
};

class RecordingSnackbar : public ISnackbarService {
public:
    void showSnackbar(const QString& message) override { shown.append(message); }
    QStringList shown;
};

struct SearchFixture : MediaOpsHarness {
    std::shared_ptr<CountingHttpClient> counting = std::make_shared<CountingHttpClient>(client);
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeTimerScheduler> timers = std::make_shared<FakeTimerScheduler>(clock);
    std::shared_ptr<RecordingSnackbar> notices = std::make_shared<RecordingSnackbar>();
    std::unique_ptr<SearchBloc> bloc;
    // Every state the holder emitted, in order.
    QList<SearchState> states;
    struct ViewerOpen {
        MediaFileList files;
        int index = 0;
    };
    QList<ViewerOpen> viewerOpens;

    SearchFixture() {
        const QString base = server->baseUrl().toString();
        auto c = counting;
        // The media operations through the counting client as well.
        sl().registerLazySingleton<MediaApi>([c, base](ServiceLocator&) { return std::make_shared<MediaApi>(c, base); });
        sl().registerLazySingleton<SearchApi>([c, base](ServiceLocator&) { return std::make_shared<SearchApi>(c, base); });
        sl().registerLazySingleton<ISearchRepository>(
            [](ServiceLocator& s) { return std::make_shared<SearchRepositoryImpl>(s.get<SearchApi>()); });
        sl().registerFactory<SearchMetaUsecase>(
            [](ServiceLocator& s) { return std::make_shared<SearchMetaUsecase>(s.get<ISearchRepository>()); });
        auto gallery = std::make_shared<GlobalGalleryRepositoryImpl>(std::make_shared<GalleryApi>(c, base), nullptr);
        sl().registerFactory<SetFavoriteUsecase>(
            [gallery](ServiceLocator&) { return std::make_shared<SetFavoriteUsecase>(gallery); });
    }
    ~SearchFixture() { bloc.reset(); }

    // `count` personal photos described with `word` (ids from `firstId`, an hour apart, newest first).
    QList<qint64> described(const QString& word, int count, qint64 firstId, bool video = false) {
        QList<qint64> ids;
        const qint64 space = personalSpace();
        for (int i = 0; i < count; ++i) {
            StandinMediaRecord r = record(firstId + i, day(0) - 3600 * (firstId - 1000 + i));
            r.video = video;
            r.durationSec = video ? 5 : 0;
            media().addMedia(space, r);
            media().extra(r.id).description = word;
            ids.append(r.id);
        }
        return ids;
    }

    SearchBlocDeps deps() {
        SearchBlocDeps d;
        d.search = sl().get<SearchMetaUsecase>();
        d.archive = sl().get<ArchiveMediaUsecase>();
        d.stack = sl().get<StackMediaUsecase>();
        d.batchEdit = sl().get<BatchEditMediaUsecase>();
        d.deleteMedia = sl().get<DeleteMediaUsecase>();
        d.setFavorite = sl().get<SetFavoriteUsecase>();
        d.snackbar = notices;
        d.timers = timers;
        d.openViewer = [this](MediaFileList files, int index) { viewerOpens.append({std::move(files), index}); };
        return d;
    }
    SearchBloc& make(std::optional<qint64> familyId = std::nullopt) {
        bloc = std::make_unique<SearchBloc>(familyId, deps());
        QObject::connect(bloc.get(), &SearchBloc::stateChanged, bloc.get(),
                         [this] { states.append(bloc->state()); });
        return *bloc;
    }
    // Types the text and lets the debounce run out; waits for the answer.
    void search(const QString& text) {
        bloc->changeQuery(text);
        timers->advance(SearchBloc::kDebounceMs);
        QVERIFY(waitIdle());
    }
    // Until no request is under way and what its answer set off has run.
    bool waitIdle(int timeoutMs = 10000) {
        QElapsedTimer t;
        t.start();
        int quiet = 0;
        while (t.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            quiet = counting->inFlight == 0 ? quiet + 1 : 0;
            if (quiet > 5)
                return true;
        }
        return false;
    }
    // Until `n` requests to the path have been received.
    bool waitRequests(const QString& path, int n, int timeoutMs = 10000) {
        return QTest::qWaitFor([&] { return int(server->requestsTo(path).size()) >= n; }, timeoutMs);
    }

    const SearchSuccess* success() const { return std::get_if<SearchSuccess>(&bloc->state()); }
    QList<qint64> shownIds() const {
        QList<qint64> ids;
        if (const SearchSuccess* s = success())
            for (const MediaFilePtr& f : s->files)
                ids.append(f->id);
        return ids;
    }
    QList<QJsonObject> searchBodies() const {
        QList<QJsonObject> bodies;
        for (const StandinRequest& r : server->requestsTo(QStringLiteral("/search")))
            bodies.append(r.object());
        return bodies;
    }
    // The answer of one path comes late, once.
    void slow(const QString& path, int delayMs = 600) {
        server->setFault(path, StandinFault{.delayMs = delayMs, .times = 1});
    }
};
