#pragma once

#include "core/services/timer_scheduler.h"
#include "domain/exports/archive_export_download_service.h"
#include "domain/exports/exports_usecases.h"
#include "presentation/archive_export/archive_export_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class FetchFamiliesUsecase;
class IAppLogger;
class IClock;
class ISnackbarService;
class VariantRowsModel;

struct ArchiveExportBlocDeps {
    std::shared_ptr<GetExportUsecase> getExport;
    std::shared_ptr<RequestExportUsecase> requestExport;
    std::shared_ptr<FetchFamiliesUsecase> fetchFamilies;
    std::shared_ptr<IArchiveExportDownloadService> downloads;
    std::shared_ptr<IAppLogger> logger;
    std::shared_ptr<ITimerScheduler> timers;  // the polling
    std::shared_ptr<IClock> clock;            // the pace of progress reports
    std::shared_ptr<ISnackbarService> snackbar; // may be absent in tests
    static ArchiveExportBlocDeps fromLocator();
};

// The archive export screen's state, one per opened screen: the scopes (the personal space, then each
// family), the chosen scope's current export with the server's part sizes, the order, polling every
// 5 s while an export is being prepared (at most 24 refreshes a run), and one part download at a
// time with its progress (shown once the save dialog has its place). Events are handled
// concurrently; an order waits for the chosen scope's package; only the newest package answer counts,
// an order's answer only while its scope is still the chosen one, and a download's progress and end
// only the download that is still the screen's own. After close() nothing changes any more.
class ArchiveExportBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    // The item the save dialog is shown over (the page).
    Q_PROPERTY(QObject* dialogContext READ dialogContext WRITE setDialogContext NOTIFY dialogContextChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(QObject* scopes READ scopesModel CONSTANT)
    Q_PROPERTY(QObject* chunks READ chunksModel CONSTANT)
    Q_PROPERTY(QObject* parts READ partsModel CONSTANT)
    Q_PROPERTY(bool packageLoading READ packageLoading NOTIFY stateChanged)
    Q_PROPERTY(bool requesting READ requesting NOTIFY stateChanged)
    Q_PROPERTY(bool canStart READ canStart NOTIFY stateChanged)
    Q_PROPERTY(bool hasExport READ hasExport NOTIFY stateChanged)
    Q_PROPERTY(QString exportStatus READ exportStatusText NOTIFY stateChanged)
    Q_PROPERTY(bool downloading READ downloading NOTIFY stateChanged)
    Q_PROPERTY(int errorTick READ errorTick NOTIFY stateChanged)
    Q_PROPERTY(int savedTick READ savedTick NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QString downloadFailure READ downloadFailureName NOTIFY stateChanged)
public:
    static constexpr qint64 kPollIntervalMs = 5000;
    static constexpr int kRefreshesPerRun = 24;
    static constexpr qint64 kProgressIntervalMs = 100;

    explicit ArchiveExportBloc(ArchiveExportBlocDeps deps, QObject* parent = nullptr);
    ~ArchiveExportBloc() override;

    const ArchiveExportState& state() const { return m_state; }
    bool isClosed() const { return m_closed; }
    bool isPolling() const { return m_pollTimer != 0; }

    // The events. Each runs on its own; none waits for another.
    Q_INVOKABLE void load(const QString& personalLabel) { QCoro::connect(handleLoad(personalLabel), this, [] {}); }
    void selectScope(const ExportScope& scope) { QCoro::connect(handleScopeSelected(scope), this, [] {}); }
    Q_INVOKABLE void selectScopeAt(int index);
    Q_INVOKABLE void selectChunk(double bytes);
    Q_INVOKABLE void start() { QCoro::connect(handleStart(), this, [] {}); }
    Q_INVOKABLE void refresh() { QCoro::connect(handleRefresh(), this, [] {}); }
    void requestDownload(const ExportPartEntity& part) { QCoro::connect(handleDownload(part), this, [] {}); }
    Q_INVOKABLE void downloadPart(double partNumber);
    // The running download of part `partNumber` got this far.
    void progressed(qint64 partNumber, double fraction);
    // Stops polling; answers and reports that come later change nothing.
    Q_INVOKABLE void close();
    // A notice through the window's notice host.
    Q_INVOKABLE void showNotice(const QString& text);

    QCoro::Task<void> handleLoad(QString personalLabel);
    QCoro::Task<void> handleScopeSelected(ExportScope scope);
    QCoro::Task<void> handleStart();
    QCoro::Task<void> handleRefresh();
    QCoro::Task<void> handleDownload(ExportPartEntity part);

    QObject* dialogContext() const { return m_dialogContext; }
    void setDialogContext(QObject* context);
    QString statusName() const;
    QObject* scopesModel() const;
    QObject* chunksModel() const;
    QObject* partsModel() const;
    bool packageLoading() const { return m_state.packageLoading; }
    bool requesting() const { return m_state.requesting; }
    // Not while the chosen scope's package loads: whether an export would be replaced is not known yet.
    bool canStart() const {
        return m_state.selectedScope && m_state.selectedChunk && !m_state.requesting && !m_state.packageLoading;
    }
    bool hasExport() const { return m_state.exportJob.has_value(); }
    QString exportStatusText() const;
    bool downloading() const { return m_state.download.has_value(); }
    int errorTick() const { return m_state.errorTick; }
    int savedTick() const { return m_state.savedTick; }
    QString errorMessage() const { return m_state.errorMessage; }
    QString downloadFailureName() const;

signals:
    void stateChanged();
    void dialogContextChanged();

private:
    void emitState(ArchiveExportState next);
    void updateRows();
    // Loads the scope's package; a polling refresh never starts a new run of polling.
    QCoro::Task<void> loadPackage(ExportScope scope, bool fromPolling);
    void decidePolling(const std::optional<ExportEntity>& exportJob, bool mayStart);
    void startPolling();
    void stopPolling();
    void onPollTick();
    void fail(ArchiveExportState& next, const QString& message);
    // True when `download` was the one whose save dialog is open, which is then no longer so.
    bool endChoosing(quint64 download);

    ArchiveExportBlocDeps m_deps;
    ArchiveExportState m_state;
    QPointer<QObject> m_dialogContext;
    VariantRowsModel* m_scopeRows;
    VariantRowsModel* m_chunkRows;
    VariantRowsModel* m_partRows;
    bool m_closed = false;
    ITimerScheduler::Handle m_pollTimer = 0;
    int m_pollTicks = 0;
    // Every package load and order takes the next number; a package answer counts only while its
    // number is the newest, and an applied order outdates what was read before it.
    quint64 m_packageSeq = 0;
    // The download the screen shows (0: none): downloads are numbered as they start.
    quint64 m_downloadSeq = 0;
    quint64 m_shownDownload = 0;
    // The download whose save dialog is open (0: none).
    quint64 m_choosingDownload = 0;
};
