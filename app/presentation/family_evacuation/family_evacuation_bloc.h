#pragma once

#include "domain/families/families_usecases.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

enum class FamilyEvacuationStatus { loading, loaded, failure };
enum class FamilyEvacuationExportStatus { idle, downloading, done, failure };
enum class FamilyEvacuationActionStatus { idle, cancelling, cancelled };

struct FamilyEvacuationState {
    FamilyEvacuationStatus status = FamilyEvacuationStatus::loading;
    std::optional<FamilyDetailEntity> detail;
    std::optional<ExportPlanEntity> exportPlan;
    QString errorMessage;
    FamilyEvacuationExportStatus exportStatus = FamilyEvacuationExportStatus::idle;
    int exportCurrentChunk = 0; // 1-based position in the plan of the chunk being downloaded
    int exportTotalChunks = 0;
    FamilyEvacuationActionStatus actionStatus = FamilyEvacuationActionStatus::idle;

    // The items of the plan's chunks; a chunk without a count adds nothing.
    qint64 totalItems() const;
    bool operator==(const FamilyEvacuationState&) const = default;
};

// The evacuation of one liquidating family, one per opening of its page: the countdown, the export of
// the family's archives into <documents>/family_evacuation/<family id>/ and the owner's cancellation.
// Archives are streamed to disk and replace an older one only when whole; only one export runs at a
// time, and closing the state holder stops the download in flight.
class FamilyEvacuationBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 familyId READ familyId WRITE setFamilyId NOTIFY familyIdChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY stateChanged)
    Q_PROPERTY(QString familyName READ familyName NOTIFY stateChanged)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY stateChanged)
    Q_PROPERTY(int daysLeft READ daysLeft NOTIFY stateChanged)
    Q_PROPERTY(int elapsedDays READ elapsedDays NOTIFY stateChanged)
    Q_PROPERTY(qint64 totalItems READ totalItems NOTIFY stateChanged)
    Q_PROPERTY(qint64 availableBytes READ availableBytes NOTIFY stateChanged)
    Q_PROPERTY(qint64 chunkBytes READ chunkBytes NOTIFY stateChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY stateChanged)
    Q_PROPERTY(int exportCurrentChunk READ exportCurrentChunk NOTIFY stateChanged)
    Q_PROPERTY(int exportTotalChunks READ exportTotalChunks NOTIFY stateChanged)
    Q_PROPERTY(bool canExport READ canExport NOTIFY stateChanged)
    Q_PROPERTY(bool isCancelling READ isCancelling NOTIFY stateChanged)
    Q_PROPERTY(QString exportFolder READ exportFolder NOTIFY familyIdChanged)
public:
    struct Deps {
        std::shared_ptr<FetchFamilyDetailUsecase> fetchDetail;
        std::shared_ptr<FetchExportPlanUsecase> fetchPlan;
        std::shared_ptr<FetchExportChunkUsecase> fetchChunk;
        std::shared_ptr<CancelLiquidationUsecase> cancelLiquidation;
        std::function<QDateTime()> now;        // the countdown's clock
        std::function<QString()> documentsDir; // empty: there is none
    };
    explicit FamilyEvacuationBloc(QObject* parent = nullptr);
    explicit FamilyEvacuationBloc(Deps deps, QObject* parent = nullptr);
    ~FamilyEvacuationBloc() override;

    static Deps depsFromLocator();

    const FamilyEvacuationState& state() const { return m_state; }
    qint64 familyId() const { return m_familyId; }
    void setFamilyId(qint64 familyId);

    // The page's start: its family, then the first load.
    Q_INVOKABLE void open(qint64 familyId) {
        setFamilyId(familyId);
        load();
    }
    Q_INVOKABLE void load() { QCoro::connect(handleLoad(), this, [] {}); }
    Q_INVOKABLE void startExport() { QCoro::connect(handleExport(), this, [] {}); }
    Q_INVOKABLE void cancelLiquidation() { QCoro::connect(handleCancelLiquidation(), this, [] {}); }
    QCoro::Task<void> handleLoad();
    QCoro::Task<void> handleExport();
    QCoro::Task<void> handleCancelLiquidation();

    QString statusName() const;
    bool hasDetail() const { return m_state.detail.has_value(); }
    QString familyName() const { return m_state.detail ? m_state.detail->family.name : QString(); }
    bool isOwner() const { return m_state.detail && m_state.detail->family.isOwner; }
    int daysLeft() const;
    int elapsedDays() const;
    qint64 totalItems() const { return m_state.totalItems(); }
    // The plan's total, else the family's used bytes.
    qint64 availableBytes() const;
    qint64 chunkBytes() const;
    bool isDownloading() const { return m_state.exportStatus == FamilyEvacuationExportStatus::downloading; }
    int exportCurrentChunk() const { return m_state.exportCurrentChunk; }
    int exportTotalChunks() const { return m_state.exportTotalChunks; }
    bool canExport() const;
    bool isCancelling() const { return m_state.actionStatus == FamilyEvacuationActionStatus::cancelling; }
    // Where the archives go: <documents>/family_evacuation/<family id>; empty without documents.
    QString exportFolder() const;

signals:
    void familyIdChanged();
    void stateChanged();
    // A notice to show, in the user's language.
    void noticeRequested(const QString& message);
    // The liquidation was cancelled: the page closes with true.
    void closeRequested();

private:
    void emitState(FamilyEvacuationState next);

    Deps m_deps;
    qint64 m_familyId = 0;
    FamilyEvacuationState m_state;
    quint64 m_loadGeneration = 0;
    bool m_exportRunning = false;
    std::shared_ptr<HttpCancelToken> m_exportCancel;
};
