/*
 * Runs the create-family form as a chain of whole states: each step copies the current state,
 * changes the copy and publishes it through emitState(). Typing leads to editing, and a valid
 * submission to submitting and then to success or failure once the use case answers.
 */
#include "presentation/create_family/create_family_bloc.h"

#include "core/di/service_locator.h"

#include <QPointer>

QString CreateFamilyState::statusName() const {
    switch (status) {
    case CreateFamilyStatus::editing:
        return QStringLiteral("editing");
    case CreateFamilyStatus::submitting:
        return QStringLiteral("submitting");
    case CreateFamilyStatus::success:
        return QStringLiteral("success");
    case CreateFamilyStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

CreateFamilyBloc::CreateFamilyBloc(std::shared_ptr<CreateFamilyUsecase> createFamily, QObject* parent)
    : QObject(parent)
    , m_createFamily(std::move(createFamily)) {}

CreateFamilyBloc::CreateFamilyBloc(QObject* parent)
    : CreateFamilyBloc(sl().get<CreateFamilyUsecase>(), parent) {}

void CreateFamilyBloc::emitState(CreateFamilyState next) {
    // An equal state raises no signal, so setting the same name again while editing without an
    // error stays silent.
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

void CreateFamilyBloc::changeName(const QString& name) {
    CreateFamilyState next = m_state;
    next.status = CreateFamilyStatus::editing;
    next.name = name;
    next.errorMessage.clear();
    emitState(std::move(next));
}

void CreateFamilyBloc::submit() {
    // A QCoro task runs at once up to its first suspension, so the submitting state is normally
    // out before this returns.
    QCoro::connect(handleSubmit(), this, [] {});
}

QCoro::Task<void> CreateFamilyBloc::handleSubmit() {
    if (!m_state.isValid() || m_state.isSubmitting())
        co_return;
    // The form can be destroyed during the wait; the guard detects that, and the local shared
    // pointer keeps the use case alive.
    QPointer<CreateFamilyBloc> self(this);
    auto createFamily = m_createFamily;
    const QString name = m_state.name.trimmed();
    CreateFamilyState submitting = m_state;
    submitting.status = CreateFamilyStatus::submitting;
    submitting.errorMessage.clear();
    emitState(std::move(submitting));

    auto request = (*createFamily)(name);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    // Copied after the wait, not before, so a name typed meanwhile is kept.
    CreateFamilyState next = self->m_state;
    if (result.ok()) {
        next.status = CreateFamilyStatus::success;
        next.createdFamily = result.value();
    } else {
        next.status = CreateFamilyStatus::failure;
        next.errorMessage = result.failure().message;
    }
    self->emitState(std::move(next));
}
