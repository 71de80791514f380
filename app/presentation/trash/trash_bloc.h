#pragma once

#include "core/paging/page_retry_pause.h"
#include "domain/media/media_usecases.h"
#include "presentation/albums/album_media_model.h"
#include "presentation/trash/trash_restore_period.h"
#include "presentation/trash/trash_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ISnackbarService;
class ITimerScheduler;

struct TrashBlocDeps {
    std::shared_ptr<GetTrashUsecase> getTrash;
    std::shared_ptr<RestoreMediaUsecase> restore;
    std::shared_ptr<PurgeMediaUsecase> purge;
    std::shared_ptr<EmptyTrashUsecase> empty;
    std::shared_ptr<QuarantineRestoreCheckUsecase> quarantineCheck;
    std::shared_ptr<QuarantineRestoreUsecase> quarantineRestore;
    // The sync engine forgets these server media (their local files can be sent again), then runs a
    // full reconcile pass when asked. Started, never awaited.
    std::function<void(QList<qint64> ids, bool fullPass)> reconcile;
    std::shared_ptr<ITimerScheduler> timers; // the pause before a failed page is asked again
    std::function<QDateTime()> clock;        // local time now
    std::shared_ptr<ISnackbarService> snackbar;
    // Opens the read-only viewer over these files at this index.
    std::function<void(MediaFileList files, int index)> openPreview;
    static TrashBlocDeps fromLocator();
};

// The trash of one space (the personal store, or one family): pages of 200 trashed media, the
// selection, restore, delete forever, empty, and the restore of media already deleted from the
// trash. Every handler builds its result from the state current when the server answers.
class TrashBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AlbumMediaModel* files READ filesModel CONSTANT)
    Q_PROPERTY(QVariant familyId READ familyIdValue WRITE setFamilyIdValue NOTIFY familyIdChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(bool hasFiles READ hasFiles NOTIFY stateChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY stateChanged)
    Q_PROPERTY(bool isMutating READ isMutating NOTIFY stateChanged)
    Q_PROPERTY(qint64 retentionDays READ retentionDays NOTIFY stateChanged)
    Q_PROPERTY(bool autoPurgeEnabled READ autoPurgeEnabled NOTIFY stateChanged)
    Q_PROPERTY(qint64 messageSeq READ messageSeq NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
public:
    static constexpr qint64 kPageSize = 200;

    explicit TrashBloc(QObject* parent = nullptr);
    TrashBloc(std::optional<qint64> familyId, TrashBlocDeps deps, QObject* parent = nullptr);

    const TrashState& state() const { return m_state; }
    std::optional<qint64> familyId() const { return m_familyId; }

    // TrashLoadRequested
    Q_INVOKABLE void load() { QCoro::connect(handleLoad(), this, [] {}); }
    // TrashLoadMoreRequested: ignored unless more pages exist and none is being loaded.
    Q_INVOKABLE void loadMore() { QCoro::connect(handleLoadMore(), this, [] {}); }
    // The grid's end is on screen (or not). While it is, the next page is asked for, after the
    // retry pause when the last one failed.
    Q_INVOKABLE void setEndInView(bool inView);
    // TrashSelectToggled / TrashClearSelection
    Q_INVOKABLE void toggleSelected(qint64 mediaId);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE bool isSelected(qint64 mediaId) const { return m_state.selectedIds.contains(mediaId); }
    // TrashEmptyRequested / TrashRestoreSelectedRequested / TrashPurgeSelectedRequested
    Q_INVOKABLE void emptyTrash(const QString& success, const QString& error) {
        QCoro::connect(handleEmpty(success, error), this, [] {});
    }
    Q_INVOKABLE void restoreSelected(const QString& success, const QString& error) {
        QCoro::connect(handleRestoreSelected(success, error), this, [] {});
    }
    Q_INVOKABLE void purgeSelected(const QString& success, const QString& error) {
        QCoro::connect(handlePurgeSelected(success, error), this, [] {});
    }
    // TrashQuarantineRestoreRequested. `quotaText(needed, free)` builds the not-enough-room text.
    using QuotaText = std::function<QString(qint64 needed, qint64 free)>;
    void quarantineRestore(std::optional<qint64> since, const QString& success, const QString& nothing,
                           QuotaText quotaText) {
        QCoro::connect(handleQuarantineRestore(since, success, nothing, std::move(quotaText)), this, [] {});
    }
    // From QML: the period's index in TrashRestorePeriodX::all() and a script function for the text.
    Q_INVOKABLE void restoreDeleted(int period, const QString& success, const QString& nothing,
                                    const QJSValue& quotaText);
    // The read-only viewer over every loaded file.
    Q_INVOKABLE void openPreview(int index);
    // A notice through the window's notice host.
    Q_INVOKABLE void showNotice(const QString& text);
    // The labels of the restore periods, in order.
    Q_INVOKABLE QStringList periodLabels(QObject* l10n) const;

    QCoro::Task<void> handleLoad();
    QCoro::Task<void> handleLoadMore();
    QCoro::Task<void> handleRestoreSelected(QString success, QString error);
    QCoro::Task<void> handlePurgeSelected(QString success, QString error);
    QCoro::Task<void> handleEmpty(QString success, QString error);
    QCoro::Task<void> handleQuarantineRestore(std::optional<qint64> since, QString success, QString nothing,
                                              QuotaText quotaText);

    AlbumMediaModel* filesModel() { return &m_model; }
    QVariant familyIdValue() const { return m_familyId ? QVariant(double(*m_familyId)) : QVariant(); }
    void setFamilyIdValue(const QVariant& value);
    QString statusName() const;
    bool isLoading() const { return m_state.status == TrashStatus::loading; }
    bool isEmpty() const { return m_state.isEmpty(); }
    // The first page could not be loaded: the screen shows the failure and Retry (load again).
    bool loadFailed() const { return m_state.status == TrashStatus::failure; }
    bool hasFiles() const { return !m_state.files.isEmpty(); }
    qint64 total() const { return m_state.total; }
    bool hasMore() const { return m_state.hasMore; }
    bool isLoadingMore() const { return m_state.isLoadingMore; }
    int selectedCount() const { return int(m_state.selectedIds.size()); }
    bool isMutating() const { return m_state.isMutating; }
    qint64 retentionDays() const { return m_state.retentionDays; }
    bool autoPurgeEnabled() const { return m_state.autoPurgeEnabled; }
    qint64 messageSeq() const { return m_state.messageSeq; }
    QString message() const { return m_state.message; }

signals:
    void stateChanged();
    void familyIdChanged();

private:
    enum class Removal { restore, purge };
    QCoro::Task<void> handleRemoveSelected(Removal kind, QString success, QString error);
    void emitState(TrashState next);
    // Publishes the start of a mutation (restore, delete, empty, restore of deleted media) and its
    // end, which asks again for a page that arrived during it.
    void beginMutation();
    void finishMutation(TrashState next);
    static void withMessage(TrashState& state, const QString& text);
    void askForNextPageIfInView();

    TrashBlocDeps m_deps;
    std::optional<qint64> m_familyId;
    TrashState m_state;
    AlbumMediaModel m_model;
    PageRetryPause m_retryPause;
    bool m_endInView = false;
    // Grows when a mutation starts and when it removed files: a page asked for before is asked again.
    quint64 m_listVersion = 0;
    bool m_pageAfterMutation = false;
};
