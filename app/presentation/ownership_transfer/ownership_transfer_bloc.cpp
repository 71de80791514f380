/*
 * Runs the crown's handover as a series of state snapshots: a step copies the current state,
 * changes its own fields and passes the copy to emitState. The request and submit methods only
 * start a coroutine, which publishes a busy status, awaits its use case and publishes the outcome.
 * Fetched candidates take the same path as a list handed in from QML. The submitting status
 * doubles as the lock against a second submission, so it is published before the wait.
 */
#include "presentation/ownership_transfer/ownership_transfer_bloc.h"

#include "core/di/service_locator.h"

#include <QPointer>

// Has no default branch, so a compiler can warn about a status without a name; a value outside the
// enum gives an empty string.
QString OwnershipTransferState::statusName() const {
    switch (status) {
    case OwnershipTransferStatus::initial:
        return QStringLiteral("initial");
    case OwnershipTransferStatus::loadingCandidates:
        return QStringLiteral("loadingCandidates");
    case OwnershipTransferStatus::ready:
        return QStringLiteral("ready");
    case OwnershipTransferStatus::submitting:
        return QStringLiteral("submitting");
    case OwnershipTransferStatus::transferred:
        return QStringLiteral("transferred");
    case OwnershipTransferStatus::accepted:
        return QStringLiteral("accepted");
    case OwnershipTransferStatus::declined:
        return QStringLiteral("declined");
    case OwnershipTransferStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

QVariantList OwnershipTransferState::candidatesValue() const {
    QVariantList out;
    for (const auto& member : candidates)
        out << QVariant::fromValue(member);
    return out;
}

// The chosen id need not be in the list: with 7 selected and candidates 3 and 5 this is empty and
// so is selectedName, yet selectedSuccessorValue stays 7 and a transfer would send 7.
std::optional<FamilyMemberEntity> OwnershipTransferState::selectedCandidate() const {
    if (!selectedSuccessorId)
        return std::nullopt;
    for (const auto& member : candidates)
        if (member.userId == *selectedSuccessorId)
            return member;
    return std::nullopt;
}

QString OwnershipTransferState::selectedName() const {
    const auto member = selectedCandidate();
    return member ? member->username : QString();
}

OwnershipTransferBloc::OwnershipTransferBloc(qint64 familyId, std::shared_ptr<FetchSuccessorsUsecase> fetchSuccessors,
                                             std::shared_ptr<TransferOwnershipUsecase> transfer,
                                             std::shared_ptr<AcceptOwnershipUsecase> accept,
                                             std::shared_ptr<DeclineOwnershipUsecase> decline, QObject* parent)
    : QObject(parent)
    , m_familyId(familyId)
    , m_fetchSuccessors(std::move(fetchSuccessors))
    , m_transfer(std::move(transfer))
    , m_accept(std::move(accept))
    , m_decline(std::move(decline)) {}

// The family id stays 0 until the familyId property is written. Requests read it as they start, so
// it has to be set before them.
OwnershipTransferBloc::OwnershipTransferBloc(QObject* parent)
    : OwnershipTransferBloc(0, sl().get<FetchSuccessorsUsecase>(), sl().get<TransferOwnershipUsecase>(),
                            sl().get<AcceptOwnershipUsecase>(), sl().get<DeclineOwnershipUsecase>(), parent) {}

// Stores before signalling, so handlers of stateChanged already read the new state.
void OwnershipTransferBloc::emitState(OwnershipTransferState next) {
    m_state = std::move(next);
    emit stateChanged();
}

// A QCoro task runs at once up to its first real wait, so the loading status is out before this
// returns.
void OwnershipTransferBloc::requestCandidates() {
    QCoro::connect(handleCandidatesRequested(), this, [] {});
}

// Values of another type are skipped; if none is left, the list counts as empty.
void OwnershipTransferBloc::provideCandidates(const QVariantList& candidates) {
    QList<FamilyMemberEntity> members;
    for (const QVariant& value : candidates)
        if (value.canConvert<FamilyMemberEntity>())
            members << value.value<FamilyMemberEntity>();
    provideCandidates(members);
}

// A filled list resets the selection to its first member even if the old choice is in it: with 7
// chosen, the list 3, 7 selects 3. The error message is carried over; a fetch clears it when
// loading starts.
void OwnershipTransferBloc::provideCandidates(const QList<FamilyMemberEntity>& candidates) {
    OwnershipTransferState next = m_state;
    next.status = OwnershipTransferStatus::ready;
    next.candidates = candidates;
    // An empty list leaves the selection as it was.
    if (!candidates.isEmpty())
        next.selectedSuccessorId = candidates.first().userId;
    emitState(std::move(next));
}

// Frozen during a submission, so the shown choice stays the one that was sent.
void OwnershipTransferBloc::selectSuccessor(qint64 userId) {
    if (m_state.isSubmitting())
        return;
    OwnershipTransferState next = m_state;
    next.selectedSuccessorId = userId;
    emitState(std::move(next));
}

void OwnershipTransferBloc::submitTransfer() {
    QCoro::connect(handleTransfer(), this, [] {});
}

void OwnershipTransferBloc::submitAccept() {
    QCoro::connect(handleAccept(), this, [] {});
}

void OwnershipTransferBloc::submitDecline() {
    QCoro::connect(handleDecline(), this, [] {});
}

QCoro::Task<void> OwnershipTransferBloc::handleCandidatesRequested() {
    // The bloc may be destroyed during the wait: the guard pointer reveals that, and the copied
    // shared pointer keeps the use case alive meanwhile.
    QPointer<OwnershipTransferBloc> self(this);
    auto fetchSuccessors = m_fetchSuccessors;
    const qint64 familyId = m_familyId;
    OwnershipTransferState loading = m_state;
    loading.status = OwnershipTransferStatus::loadingCandidates;
    loading.errorMessage.clear();
    emitState(std::move(loading));

    auto request = (*fetchSuccessors)(familyId);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    if (!result.ok()) {
        // Copied after the wait, so a selection made while loading survives the failure.
        OwnershipTransferState next = self->m_state;
        next.status = OwnershipTransferStatus::failure;
        next.errorMessage = result.failure().message;
        self->emitState(std::move(next));
        co_return;
    }
    self->provideCandidates(result.value());
}

void OwnershipTransferBloc::beginSubmitting() {
    OwnershipTransferState submitting = m_state;
    submitting.status = OwnershipTransferStatus::submitting;
    submitting.errorMessage.clear();
    emitState(std::move(submitting));
}

void OwnershipTransferBloc::finish(bool ok, OwnershipTransferStatus success, const QString& message) {
    OwnershipTransferState next = m_state;
    next.status = ok ? success : OwnershipTransferStatus::failure;
    next.errorMessage = ok ? QString() : message;
    emitState(std::move(next));
}

QCoro::Task<void> OwnershipTransferBloc::handleTransfer() {
    // Also protects the dereference of the optional id below.
    if (m_state.isSubmitting() || !m_state.selectedSuccessorId)
        co_return;
    QPointer<OwnershipTransferBloc> self(this);
    auto transfer = m_transfer;
    // Read before beginSubmitting, whose signal may run handlers that change the selection.
    const TransferOwnershipParams params{m_familyId, *m_state.selectedSuccessorId};
    beginSubmitting();
    auto request = (*transfer)(params);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    self->finish(result.ok(), OwnershipTransferStatus::transferred, result.ok() ? QString() : result.failure().message);
}

// Needs no selection, as only the family id is sent.
QCoro::Task<void> OwnershipTransferBloc::handleAccept() {
    if (m_state.isSubmitting())
        co_return;
    QPointer<OwnershipTransferBloc> self(this);
    auto accept = m_accept;
    const qint64 familyId = m_familyId;
    beginSubmitting();
    auto request = (*accept)(familyId);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    self->finish(result.ok(), OwnershipTransferStatus::accepted, result.ok() ? QString() : result.failure().message);
}

// Unlike accepting, passing the crown on sends the selected member's id along with the family's.
QCoro::Task<void> OwnershipTransferBloc::handleDecline() {
    if (m_state.isSubmitting() || !m_state.selectedSuccessorId)
        co_return;
    QPointer<OwnershipTransferBloc> self(this);
    auto decline = m_decline;
    const DeclineOwnershipParams params{m_familyId, *m_state.selectedSuccessorId};
    beginSubmitting();
    auto request = (*decline)(params);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    self->finish(result.ok(), OwnershipTransferStatus::declined, result.ok() ? QString() : result.failure().message);
}
