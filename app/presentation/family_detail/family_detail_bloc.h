#pragma once

#include "domain/albums/albums_usecases.h"
#include "domain/families/families_usecases.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AiAccessCache;
class FamilyRolesCache;

enum class FamilyDetailStatus { initial, loading, loaded, failure };
enum class FamilyDetailActionStatus { idle, inProgress, leftFamily, deletedFamily };

struct FamilyDetailState {
    FamilyDetailStatus status = FamilyDetailStatus::initial;
    std::optional<FamilyDetailEntity> detail;
    QList<FamilyMemberEntity> members; // in the server's order
    QList<AlbumEntity> albums;
    FamilyDetailActionStatus actionStatus = FamilyDetailActionStatus::idle;
    QString errorMessage;
    bool operator==(const FamilyDetailState&) const = default;
};

// One family as its member sees it: the record, its members and albums, its AI switch, and leaving
// or deleting it. One per open screen; only the newest load counts, and nothing answers into a closed
// state holder. The controls each role may use are derived here for both layouts.
class FamilyDetailBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 familyId READ familyId WRITE setFamilyId NOTIFY familyIdChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY stateChanged)
    Q_PROPERTY(FamilyEntity family READ family NOTIFY stateChanged)
    Q_PROPERTY(QVariantList memberRows READ memberRows NOTIFY stateChanged)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY stateChanged)
    Q_PROPERTY(QVariantList albums READ albumList NOTIFY stateChanged)
    Q_PROPERTY(bool isCreator READ isCreator NOTIFY stateChanged)
    Q_PROPERTY(bool canManageFamily READ canManageFamily NOTIFY stateChanged)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY stateChanged)
    Q_PROPERTY(bool canRemoveMembers READ canRemoveMembers NOTIFY stateChanged)
    Q_PROPERTY(bool showAi READ showAi NOTIFY stateChanged)
    Q_PROPERTY(bool isLiquidating READ isLiquidating NOTIFY stateChanged)
    Q_PROPERTY(bool isTransferPending READ isTransferPending NOTIFY stateChanged)
    Q_PROPERTY(bool canRespondToTransfer READ canRespondToTransfer NOTIFY stateChanged)
    Q_PROPERTY(int liquidationDaysLeft READ liquidationDaysLeft NOTIFY stateChanged)
    Q_PROPERTY(int transferDaysLeft READ transferDaysLeft NOTIFY stateChanged)
    Q_PROPERTY(QString pendingOwnerName READ pendingOwnerNameText NOTIFY stateChanged)
    Q_PROPERTY(bool actionInProgress READ actionInProgress NOTIFY stateChanged)
public:
    struct Deps {
        std::shared_ptr<FetchFamilyDetailUsecase> fetchDetail;
        std::shared_ptr<FetchFamilyMembersUsecase> fetchMembers;
        std::shared_ptr<FetchFamilyAlbumsUsecase> fetchAlbums;
        std::shared_ptr<LeaveFamilyUsecase> leave;
        std::shared_ptr<DeleteFamilyUsecase> deleteFamily;
        std::shared_ptr<SetFamilyAiUsecase> setAi;
        std::shared_ptr<FamilyRolesCache> roles; // null: the built-in catalog answers
        std::shared_ptr<AiAccessCache> ai;       // may be null
        std::function<QDateTime()> now;          // the banners' clock
    };
    explicit FamilyDetailBloc(QObject* parent = nullptr);
    explicit FamilyDetailBloc(Deps deps, QObject* parent = nullptr);
    static Deps depsFromLocator();

    const FamilyDetailState& state() const { return m_state; }
    qint64 familyId() const { return m_familyId; }
    void setFamilyId(qint64 familyId);

    // The screen's start: its family, then the first load.
    Q_INVOKABLE void open(qint64 familyId) {
        setFamilyId(familyId);
        load();
    }
    Q_INVOKABLE void load() { QCoro::connect(handleLoad(), this, [] {}); }
    Q_INVOKABLE void toggleAi(bool enabled) { QCoro::connect(handleAiToggled(enabled), this, [] {}); }
    Q_INVOKABLE void leave() { QCoro::connect(handleLeave(), this, [] {}); }
    Q_INVOKABLE void deleteFamily() { QCoro::connect(handleDelete(), this, [] {}); }
    QCoro::Task<void> handleLoad();
    QCoro::Task<void> handleAiToggled(bool enabled);
    QCoro::Task<void> handleLeave();
    QCoro::Task<void> handleDelete();

    QString statusName() const;
    bool isLoading() const;
    bool hasDetail() const { return m_state.detail.has_value(); }
    FamilyEntity family() const { return m_state.detail ? m_state.detail->family : FamilyEntity(); }
    // The user's role; member_view while no detail is held.
    FamilyRole role() const { return m_state.detail ? m_state.detail->family.role : FamilyRole::memberView; }
    int memberCount() const { return int(m_state.members.size()); }
    QVariantList albumList() const;
    // Per member: the member, whether the user may manage it, its share of the largest usage (0..1),
    // its whole gigabytes and the initial of the storage rows.
    QVariantList memberRows() const;

    bool isCreator() const { return role() == FamilyRole::owner; }
    bool canManageFamily() const { return role() == FamilyRole::owner || role() == FamilyRole::admin; }
    bool canInvite() const;
    bool canRemoveMembers() const;
    bool showAi() const { return m_state.detail && m_state.detail->family.canManageAi; }
    bool isLiquidating() const;
    bool isTransferPending() const;
    // Only the member the crown is offered to may answer it.
    bool canRespondToTransfer() const;
    // Whole days left, -1 without a deadline.
    int liquidationDaysLeft() const;
    int transferDaysLeft() const;
    std::optional<QString> pendingOwnerName() const;
    QString pendingOwnerNameText() const { return pendingOwnerName().value_or(QString()); }
    bool actionInProgress() const { return m_state.actionStatus == FamilyDetailActionStatus::inProgress; }
    Q_INVOKABLE bool isManageable(qint64 userId) const;
    // Who may take the crown instead: members that are neither owners nor the pending owner.
    Q_INVOKABLE QVariantList crownCandidates() const;
    Q_INVOKABLE QVariant memberById(qint64 userId) const;

signals:
    void familyIdChanged();
    void stateChanged();
    void noticeRequested(const QString& message);
    // The user left or deleted the family: the screen ends.
    void closeRequested();

private:
    void emitState(FamilyDetailState next);
    const FamilyRolesCatalogEntity& catalog() const;

    Deps m_deps;
    qint64 m_familyId = 0;
    FamilyDetailState m_state;
    quint64 m_loadGeneration = 0;
};
