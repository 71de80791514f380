#pragma once

#include "domain/families/families_membership_usecases.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

enum class OwnershipTransferStatus {
    initial,
    loadingCandidates,
    ready,
    submitting,
    transferred,
    accepted,
    declined,
    failure
};

// What the crown sheets show: the members who may receive the crown and the one chosen.
struct OwnershipTransferState {
    Q_GADGET
    QML_VALUE_TYPE(ownershipTransferState)
    Q_PROPERTY(QString statusName READ statusName CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading CONSTANT)
    Q_PROPERTY(bool isSubmitting READ isSubmitting CONSTANT)
    Q_PROPERTY(QVariantList candidates READ candidatesValue CONSTANT)
    Q_PROPERTY(qint64 selectedSuccessorId READ selectedSuccessorValue CONSTANT)
    // The selected member's name when that member is in the list; empty otherwise.
    Q_PROPERTY(QString selectedName READ selectedName CONSTANT)
    Q_PROPERTY(bool hasSelectedCandidate READ hasSelectedCandidate CONSTANT)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage CONSTANT)
public:
    OwnershipTransferStatus status = OwnershipTransferStatus::initial;
    QList<FamilyMemberEntity> candidates;
    std::optional<qint64> selectedSuccessorId;
    QString errorMessage;

    QString statusName() const;
    bool isLoading() const {
        return status == OwnershipTransferStatus::initial || status == OwnershipTransferStatus::loadingCandidates;
    }
    bool isSubmitting() const { return status == OwnershipTransferStatus::submitting; }
    QVariantList candidatesValue() const;
    qint64 selectedSuccessorValue() const { return selectedSuccessorId.value_or(0); }
    std::optional<FamilyMemberEntity> selectedCandidate() const;
    QString selectedName() const;
    bool hasSelectedCandidate() const { return selectedCandidate().has_value(); }
};

// Handing the crown over (the owner), accepting it or passing it on (the successor). Submissions
// while one runs are dropped; transfer and decline need a selection; after a failure the list and the
// selection stay.
class OwnershipTransferBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 familyId MEMBER m_familyId NOTIFY familyIdChanged)
    Q_PROPERTY(OwnershipTransferState state READ state NOTIFY stateChanged)
public:
    explicit OwnershipTransferBloc(QObject* parent = nullptr);
    OwnershipTransferBloc(qint64 familyId, std::shared_ptr<FetchSuccessorsUsecase> fetchSuccessors,
                          std::shared_ptr<TransferOwnershipUsecase> transfer,
                          std::shared_ptr<AcceptOwnershipUsecase> accept,
                          std::shared_ptr<DeclineOwnershipUsecase> decline, QObject* parent = nullptr);

    const OwnershipTransferState& state() const { return m_state; }

    Q_INVOKABLE void requestCandidates();
    // From QML: a list of familyMember values.
    Q_INVOKABLE void provideCandidates(const QVariantList& candidates);
    void provideCandidates(const QList<FamilyMemberEntity>& candidates);
    Q_INVOKABLE void selectSuccessor(qint64 userId);
    Q_INVOKABLE void submitTransfer();
    Q_INVOKABLE void submitAccept();
    Q_INVOKABLE void submitDecline();

    QCoro::Task<void> handleCandidatesRequested();
    QCoro::Task<void> handleTransfer();
    QCoro::Task<void> handleAccept();
    QCoro::Task<void> handleDecline();

signals:
    void familyIdChanged();
    void stateChanged();

private:
    void emitState(OwnershipTransferState next);
    // Emits submitting with the message cleared.
    void beginSubmitting();
    void finish(bool ok, OwnershipTransferStatus success, const QString& message);

    qint64 m_familyId = 0;
    std::shared_ptr<FetchSuccessorsUsecase> m_fetchSuccessors;
    std::shared_ptr<TransferOwnershipUsecase> m_transfer;
    std::shared_ptr<AcceptOwnershipUsecase> m_accept;
    std::shared_ptr<DeclineOwnershipUsecase> m_decline;
    OwnershipTransferState m_state;
};
