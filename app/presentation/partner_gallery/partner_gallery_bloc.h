#pragma once

#include "domain/partners/partners_usecases.h"
#include "presentation/global_gallery/gallery_tree_source.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ISnackbarService;

enum class PartnerGalleryStatus { initial, loading, loaded, failure };

// What the partner feed shows: the loaded part of the partner's feed as a gallery tree.
struct PartnerGalleryState {
    PartnerGalleryStatus status = PartnerGalleryStatus::initial;
    GalleryTree items;
    bool hasReachedMax = false;
    std::optional<PaginationEntity> paging;
    bool nextPageLoading = false;
    QString errorMessage;
};

struct PartnerGalleryBlocDeps {
    std::shared_ptr<FetchPartnerGalleryUsecase> fetch;
    std::shared_ptr<ISnackbarService> snackbar;
    // Opens the viewer over these files at that position, read-only and without paging on.
    std::function<void(MediaFileList files, int index)> openViewer;
    static PartnerGalleryBlocDeps fromLocator();
};

// The partner feed's state, one per opened feed: the partner's gallery 100 at a time, each further
// page merged into the tree, at most one further page under way. Only the answers of the latest
// start count.
class PartnerGalleryBloc : public GalleryTreeSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY stateChanged)
    Q_PROPERTY(bool hasReachedMax READ hasReachedMax NOTIFY stateChanged)
    Q_PROPERTY(bool nextPageLoading READ nextPageLoading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
public:
    static constexpr int kPageSize = 100;

    explicit PartnerGalleryBloc(QObject* parent = nullptr);
    explicit PartnerGalleryBloc(PartnerGalleryBlocDeps deps, QObject* parent = nullptr);

    const PartnerGalleryState& state() const { return m_state; }
    qint64 partnerId() const { return m_partnerId; }

    // PartnerGalleryStarted: the first page of that partner's feed.
    Q_INVOKABLE void start(double partnerId) { QCoro::connect(handleStarted(qint64(partnerId)), this, [] {}); }
    // PartnerGalleryLoadNextPage.
    Q_INVOKABLE void loadNextPage() { QCoro::connect(handleLoadNextPage(), this, [] {}); }
    QCoro::Task<void> handleStarted(qint64 partnerId);
    QCoro::Task<void> handleLoadNextPage();

    GalleryTree galleryTree() const override { return m_state.items; }
    void openGalleryFiles(const MediaFileList& files, int index) override;

    QString statusName() const;
    bool hasItems() const { return !m_state.items.isEmpty(); }
    bool hasReachedMax() const { return m_state.hasReachedMax; }
    bool nextPageLoading() const { return m_state.nextPageLoading; }
    QString errorMessage() const { return m_state.errorMessage; }

signals:
    void stateChanged();

private:
    void emitState(PartnerGalleryState next);
    QCoro::Task<Result<GlobalGalleryResponseEntity>> fetchPage(qint64 page);

    PartnerGalleryBlocDeps m_deps;
    PartnerGalleryState m_state;
    qint64 m_partnerId = 0;
    // Every start takes the next number; an answer counts only while its start is the latest.
    quint64 m_startSeq = 0;
};
