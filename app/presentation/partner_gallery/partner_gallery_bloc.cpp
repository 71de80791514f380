/*
 * Holds one partner's gallery feed and moves it between loading, loaded and failure. A start wipes
 * the state, stores the partner id and asks for page 1; later pages are merged into the tree
 * already held. Both paths emit a loading state, wait for the answer, then emit the outcome
 * through emitState. A further page is refused until a first page has loaded, and the start number
 * decides whether an answer still belongs to the current feed.
 */
#include "presentation/partner_gallery/partner_gallery_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "domain/global_gallery/gallery_timeline_ops.h"
#include "presentation/media_viewer/media_viewer_opener.h"

#include <QPointer>

PartnerGalleryBlocDeps PartnerGalleryBlocDeps::fromLocator() {
    auto& s = sl();
    PartnerGalleryBlocDeps d;
    d.fetch = s.get<FetchPartnerGalleryUsecase>();
    d.snackbar = s.get<ISnackbarService>();
    d.openViewer = [](MediaFileList files, int index) {
        MediaViewerOpener::create(nullptr, nullptr)->openReadOnly(std::move(files), index);
    };
    return d;
}

PartnerGalleryBloc::PartnerGalleryBloc(QObject* parent)
    : PartnerGalleryBloc(PartnerGalleryBlocDeps::fromLocator(), parent) {}

PartnerGalleryBloc::PartnerGalleryBloc(PartnerGalleryBlocDeps deps, QObject* parent)
    : GalleryTreeSource(parent), m_deps(std::move(deps)) {}

QString PartnerGalleryBloc::statusName() const {
    switch (m_state.status) {
    case PartnerGalleryStatus::initial:
        return QStringLiteral("initial");
    case PartnerGalleryStatus::loading:
        return QStringLiteral("loading");
    case PartnerGalleryStatus::loaded:
        return QStringLiteral("loaded");
    case PartnerGalleryStatus::failure:
        return QStringLiteral("failure");
    }
    return QString();
}

void PartnerGalleryBloc::emitState(PartnerGalleryState next) {
    // Compared before the move, because afterwards the old tree is gone. The test looks at shared
    // storage, not contents: a state copied with its tree untouched, as when only nextPageLoading
    // flips, does not emit galleryTreeChanged.
    const bool treeChanged = !next.items.isSharedWith(m_state.items);
    m_state = std::move(next);
    emit stateChanged();
    if (treeChanged)
        emit galleryTreeChanged();
}

QCoro::Task<Result<GlobalGalleryResponseEntity>> PartnerGalleryBloc::fetchPage(qint64 page) {
    // The local copy keeps the use case alive while the request runs, even if this object is
    // destroyed meanwhile.
    auto fetch = m_deps.fetch;
    FetchPartnerGalleryParams params;
    params.partnerId = m_partnerId;
    params.request.page = int(page);
    params.request.perPage = kPageSize;
    params.request.mediaType = GalleryMediaType::all;
    auto reading = (*fetch)(std::move(params));
    co_return co_await std::move(reading);
}

QCoro::Task<void> PartnerGalleryBloc::handleStarted(qint64 partnerId) {
    QPointer<PartnerGalleryBloc> self(this);
    m_partnerId = partnerId;
    const quint64 seq = ++m_startSeq;
    PartnerGalleryState loading;
    loading.status = PartnerGalleryStatus::loading;
    emitState(std::move(loading));
    auto reading = fetchPage(1);
    const Result<GlobalGalleryResponseEntity> answer = co_await std::move(reading);
    // self is tested first, since m_startSeq must not be read on a destroyed object. If one start
    // takes number 1 and another takes 2 before the answer comes, the first finds 1 != 2 and its
    // answer is dropped.
    if (!self || seq != m_startSeq)
        co_return;
    PartnerGalleryState next;
    if (!answer.ok()) {
        next.status = PartnerGalleryStatus::failure;
        next.errorMessage = answer.failure().message;
    } else {
        const GlobalGalleryResponseEntity& page = answer.value();
        next.status = PartnerGalleryStatus::loaded;
        next.items = page.data;
        next.paging = page.pagination;
        next.hasReachedMax = page.isLastPage();
    }
    emitState(std::move(next));
}

QCoro::Task<void> PartnerGalleryBloc::handleLoadNextPage() {
    if (m_state.status != PartnerGalleryStatus::loaded || m_state.hasReachedMax || m_state.nextPageLoading)
        co_return;
    QPointer<PartnerGalleryBloc> self(this);
    // Read without raising it: a further page belongs to the running start, and a new start makes
    // its answer stale.
    const quint64 seq = m_startSeq;
    PartnerGalleryState loading = m_state;
    loading.nextPageLoading = true;
    emitState(std::move(loading));
    // With paging at page 3 this asks for 4; without paging, page 1 counts as held and 2 is asked
    // for.
    const qint64 pageNumber = (m_state.paging ? m_state.paging->current : 1) + 1;
    auto reading = fetchPage(pageNumber);
    const Result<GlobalGalleryResponseEntity> answer = co_await std::move(reading);
    if (!self || seq != m_startSeq)
        co_return;
    PartnerGalleryState next = m_state;
    next.nextPageLoading = false;
    if (!answer.ok()) {
        // paging stays as it was, so the next call asks for the same page again.
        emitState(std::move(next));
        if (m_deps.snackbar)
            m_deps.snackbar->showSnackbar(answer.failure().message);
        co_return;
    }
    const GlobalGalleryResponseEntity& page = answer.value();
    next.items = mergeGalleryTree(m_state.items, page.data);
    next.paging = page.pagination;
    next.hasReachedMax = page.isLastPage();
    emitState(std::move(next));
}

void PartnerGalleryBloc::openGalleryFiles(const MediaFileList& files, int index) {
    if (m_deps.openViewer && index >= 0 && index < files.size())
        m_deps.openViewer(files, index);
}
