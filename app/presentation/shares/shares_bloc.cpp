/*
 * Holds the links of one space and keeps the list model in step with them. Loading, creating and
 * deleting each copy the current state, change the copy and pass it to emitState, which stores it,
 * updates the model and signals. The coroutines take that copy after their wait, so changes made
 * meanwhile to the parts they leave alone are kept.
 */
#include "presentation/shares/shares_bloc.h"

#include "core/di/service_locator.h"
#include "domain/shares/shares_usecases.h"
#include "presentation/workspace/family_id_value.h"

#include <QPointer>

SharesBlocDeps SharesBlocDeps::fromLocator() {
    auto& s = sl();
    return {s.get<GetSharesUsecase>(), s.get<DeleteShareUsecase>()};
}

SharesBloc::SharesBloc(std::optional<qint64> familyId, SharesBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_familyId(familyId) {}

SharesBloc::~SharesBloc() = default;

// Only records the id and signals a real change; the list stays as it is until start or reload
// runs, and a load already under way keeps the id it was started with.
void SharesBloc::setFamilyIdValue(const QVariant& value) {
    const std::optional<qint64> id = familyIdFromValue(value);
    if (id == m_familyId)
        return;
    m_familyId = id;
    emit familyIdChanged();
}

QString SharesBloc::statusName() const {
    switch (m_state.status) {
    case SharesStatus::initial:
        break;
    case SharesStatus::loading:
        return QStringLiteral("loading");
    case SharesStatus::loaded:
        return QStringLiteral("loaded");
    case SharesStatus::failure:
        return QStringLiteral("failure");
    }
    // Reached by the initial status, which breaks out of the switch.
    return QStringLiteral("initial");
}

void SharesBloc::emitState(SharesState next) {
    m_state = std::move(next);
    // The model is updated before the signal, so a listener that reads the rows on stateChanged
    // finds them matching the state.
    m_model.setItems(m_state.items);
    emit stateChanged();
}

QCoro::Task<void> SharesBloc::load() {
    QPointer<SharesBloc> self(this);
    // Each load takes the next number. If load 1 answers after load 2 has started, its token 1
    // differs from m_loads, which is 2, and the answer is dropped whether it succeeded or failed.
    const quint64 token = ++m_loads;
    // Copying the state keeps the present items on show while the new ones are fetched.
    SharesState loading = m_state;
    loading.status = SharesStatus::loading;
    emitState(std::move(loading));

    auto getShares = m_deps.getShares;
    auto answer = (*getShares)(m_familyId);
    const Result<QList<ShareEntity>> result = co_await std::move(answer);
    // Gone with its space, or a later load started: that one's answer counts.
    if (!self || token != m_loads)
        co_return;
    SharesState next = m_state;
    if (result.ok()) {
        next.status = SharesStatus::loaded;
        next.items.clear();
        for (const ShareEntity& share : result.value())
            next.items.append(ShareListItem::of(share));
        next.errorMessage.clear();
    } else {
        // The items are left alone, so a failed reload still has the earlier links beneath its
        // error.
        next.status = SharesStatus::failure;
        next.errorMessage = result.failure().message;
    }
    emitState(std::move(next));
}

void SharesBloc::shareCreated(const ShareEntity& share) {
    SharesState next = m_state;
    next.status = SharesStatus::loaded;
    next.items.prepend(ShareListItem::of(share));
    next.errorMessage.clear();
    emitState(std::move(next));
}

// The texts are taken by value because the coroutine outlives the call that started it; references
// could dangle by the time the answer comes.
QCoro::Task<void> SharesBloc::remove(qint64 id, QString success, QString failure) {
    QPointer<SharesBloc> self(this);
    auto deleteShare = m_deps.deleteShare;
    auto answer = (*deleteShare)(id);
    const Result<void> result = co_await std::move(answer);
    if (!self)
        co_return;
    SharesState next = m_state;
    if (result.ok())
        next.items.removeIf([id](const ShareListItem& item) { return item.share.id == id; });
    next.toastMessage = result.ok() ? success : failure;
    next.toastCounter += 1;
    emitState(std::move(next));
}
