/*
 * Submits an email address to the add-partner use case and turns the outcome into a status name
 * and an error kind. The state goes to submitting before the wait and to success or failure after
 * it, and each change replaces the whole state, so an old error code cannot linger. After a
 * failure a new submission is accepted.
 */
#include "presentation/partners/add_partner_cubit.h"

#include "core/di/service_locator.h"

#include <QPointer>

AddPartnerCubit::AddPartnerCubit(QObject* parent) : AddPartnerCubit(sl().get<AddPartnerUsecase>(), parent) {}

AddPartnerCubit::AddPartnerCubit(std::shared_ptr<AddPartnerUsecase> add, QObject* parent)
    : QObject(parent), m_add(std::move(add)) {}

QString AddPartnerCubit::statusName() const {
    switch (m_state.status) {
    case AddPartnerStatus::idle:
        return QStringLiteral("idle");
    case AddPartnerStatus::submitting:
        return QStringLiteral("submitting");
    case AddPartnerStatus::success:
        return QStringLiteral("success");
    case AddPartnerStatus::failure:
        return QStringLiteral("failure");
    }
    return QString();
}

QString AddPartnerCubit::errorKindFor(std::optional<int> statusCode) {
    // A missing status code becomes 0, which matches no case and ends as "generic", just as 500
    // does.
    switch (statusCode.value_or(0)) {
    case 400:
        return QStringLiteral("self");
    case 404:
        return QStringLiteral("notFound");
    case 409:
        return QStringLiteral("exists");
    default:
        return QStringLiteral("generic");
    }
}

QString AddPartnerCubit::errorKind() const {
    // The status is tested first because other states carry no code, and errorKindFor would call
    // that "generic".
    return m_state.status == AddPartnerStatus::failure ? errorKindFor(m_state.errorStatusCode) : QString();
}

void AddPartnerCubit::emitState(AddPartnerState next) {
    m_state = next;
    emit stateChanged();
}

QCoro::Task<void> AddPartnerCubit::handleSubmit(QString email) {
    // One request at a time: a second submission while one runs would add the partner twice.
    if (m_state.status == AddPartnerStatus::submitting)
        co_return;
    QPointer<AddPartnerCubit> self(this);
    // Keeps the use case alive through the wait, even if the sheet's object is destroyed.
    auto add = m_add;
    emitState(AddPartnerState{AddPartnerStatus::submitting, std::nullopt});
    auto adding = (*add)(email);
    const Result<void> answer = co_await std::move(adding);
    if (!self)
        co_return;
    if (answer.ok())
        emitState(AddPartnerState{AddPartnerStatus::success, std::nullopt});
    else
        emitState(AddPartnerState{AddPartnerStatus::failure, answer.failure().statusCode});
}
