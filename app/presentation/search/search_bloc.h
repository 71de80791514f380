#pragma once

#include "core/error/result.h"
#include "domain/media/media_result_entities.h"
#include "domain/search/search_entities.h"
#include "presentation/albums/album_media_model.h"
#include "presentation/search/search_state.h"
#include "presentation/workspace/workspace_permissions.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ArchiveMediaUsecase;
class BatchEditMediaUsecase;
class DeleteMediaUsecase;
class ISnackbarService;
class ITimerScheduler;
class SearchMetaUsecase;
class ServiceLocator;
class SetFavoriteUsecase;
class StackMediaUsecase;

struct SearchBlocDeps {
    std::shared_ptr<SearchMetaUsecase> search;
    std::shared_ptr<ArchiveMediaUsecase> archive;
    std::shared_ptr<StackMediaUsecase> stack;
    std::shared_ptr<BatchEditMediaUsecase> batchEdit;
    std::shared_ptr<DeleteMediaUsecase> deleteMedia;
    std::shared_ptr<SetFavoriteUsecase> setFavorite;
    std::shared_ptr<ISnackbarService> snackbar;
    std::shared_ptr<ITimerScheduler> timers; // the query's debounce
    // Opens the viewer over these files at this index.
    std::function<void(MediaFileList files, int index)> openViewer;
    static SearchBlocDeps fromLocator(ServiceLocator& locator);
};

// The state machine of one search screen in one space: the typed query (debounced, only the newest
// counts), the pages of hits, the selection, optimistic favourites and the bulk actions.
//
// Every first page (a query, a reload, the list again after a stack or a batch edit) begins a new
// search generation. A next page, a favourite and a bulk action carry the generation they began in;
// an answer of an older one is dropped without touching the state or the page number. Every answer
// is applied to the state current when it arrives, so what changed meanwhile stays changed.
class SearchBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(int kind READ kindNumber NOTIFY stateChanged) // 0 initial, 1 in progress, 2 failure, 3 success
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stateChanged)
    Q_PROPERTY(QString query READ shownQuery NOTIFY stateChanged)
    Q_PROPERTY(AlbumMediaModel* files READ filesModel CONSTANT)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY stateChanged)
    Q_PROPERTY(bool hasReachedMax READ hasReachedMax NOTIFY stateChanged)
    Q_PROPERTY(bool isNextPageLoading READ isNextPageLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isSelectionMode READ isSelectionMode NOTIFY stateChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY stateChanged)
    Q_PROPERTY(bool isBulkActionInProgress READ isBulkActionInProgress NOTIFY stateChanged)
    Q_PROPERTY(QVariant familyId READ familyIdValue CONSTANT)
public:
    static constexpr qint64 kPageSize = 60;
    static constexpr qint64 kDebounceMs = 450;
    static constexpr int kMinimumQueryLength = 3;

    SearchBloc(std::optional<qint64> familyId, SearchBlocDeps deps, QObject* parent = nullptr);
    ~SearchBloc() override;

    const SearchState& state() const { return m_state; }
    std::optional<qint64> familyId() const { return m_familyId; }
    // The page number of the last page asked for in this search.
    qint64 pageNumber() const { return m_page; }

    // Events.
    Q_INVOKABLE void changeQuery(const QString& text);
    Q_INVOKABLE void requestNextPage();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void enterSelection(qint64 mediaId);
    Q_INVOKABLE void toggleItemSelected(qint64 mediaId);
    Q_INVOKABLE void exitSelection();
    Q_INVOKABLE void toggleFavorite(qint64 mediaId);
    Q_INVOKABLE void archiveSelected(const QString& success, const QString& error);
    Q_INVOKABLE void deleteSelected(const QString& success, const QString& error);
    Q_INVOKABLE void stackSelected(const QString& success, const QString& error);
    void batchEdit(const MediaBatchOps& ops, const QString& success, const QString& error);
    // ops: the map the batch edit sheet hands back.
    Q_INVOKABLE void batchEditSelection(const QVariantMap& ops, const QString& success, const QString& error);

    // The screen's questions.
    Q_INVOKABLE bool isSelected(qint64 mediaId) const;
    // The selection bar's buttons for these rights: [{key, enabled, destructive}].
    Q_INVOKABLE QVariantList selectionActions(const WorkspacePermissions& permissions) const;
    Q_INVOKABLE bool showsStackVideoHint(const WorkspacePermissions& permissions) const;
    // The ids of the selected files of the list, in list order (for the move and copy flows).
    Q_INVOKABLE QVariantList selectedFileIds() const;
    // The viewer over the whole list, at this index.
    Q_INVOKABLE void openViewer(int index);

    int kindNumber() const { return int(m_state.index()); }
    QString failureMessage() const;
    QString shownQuery() const;
    AlbumMediaModel* filesModel() { return &m_model; }
    int fileCount() const;
    bool hasReachedMax() const;
    bool isNextPageLoading() const;
    bool isSelectionMode() const;
    int selectedCount() const;
    bool isBulkActionInProgress() const;
    QVariant familyIdValue() const { return m_familyId ? QVariant(double(*m_familyId)) : QVariant(); }

signals:
    void stateChanged();

private:
    const SearchSuccess* success() const { return std::get_if<SearchSuccess>(&m_state); }
    void emitState(SearchState next);
    void update(const SearchSuccess::Changes& changes);
    void notify(const QString& text);
    // The first page of the current query text, in a new generation.
    void runFirstPage();
    QCoro::Task<Result<SearchResultEntity>> fetch(QString query, qint64 page);
    QCoro::Task<void> loadFirstPage(quint64 generation, QString query);
    QCoro::Task<void> loadNextPage(quint64 generation, QString query, qint64 page);
    QCoro::Task<void> runFavorite(quint64 generation, qint64 mediaId, bool value);
    // After a bulk action: the acted ids leave the list, or the first page runs again.
    enum class BulkOutcome { dropIds, firstPage };
    QCoro::Task<void> runBulkAction(quint64 generation, QCoro::Task<bool> call, QList<qint64> ids, BulkOutcome outcome,
                                    QString successText, QString errorText);
    // The selected ids in selection order, with the busy flag set; nothing while an action runs or
    // with fewer ids selected than the action needs.
    std::optional<QList<qint64>> beginBulkAction(qsizetype minimumSelected);
    // A bulk action done: the acted ids leave the list and the selection ends.
    void dropIds(const QList<qint64>& ids, const QString& notice);
    // A bulk action refused: only the busy flag goes.
    void giveUp(const QString& notice);

    SearchBlocDeps m_deps;
    std::optional<qint64> m_familyId;
    SearchState m_state;
    AlbumMediaModel m_model;
    QString m_query;
    qint64 m_page = 1;
    QSet<qint64> m_favoriteInFlight;
    quint64 m_generation = 0;
    quint64 m_debounce = 0; // the pending query's timer
};
