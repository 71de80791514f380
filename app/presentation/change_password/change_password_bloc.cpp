/*
 * Runs the password change form as a series of whole states: each handler copies the current
 * state, edits the copy and hands it to emitState, which stores and announces it. Submitting turns
 * validation on, stops at an error, and otherwise moves the status to submitting and then to
 * success or failure. From the first attempt on, each edit checks both fields again.
 */
#include "presentation/change_password/change_password_bloc.h"

#include "core/di/service_locator.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include <QPointer>

using ChangePassword::FieldError;
using ChangePassword::Status;

ChangePasswordState ChangePasswordState::validated(bool force) const {
    ChangePasswordState next = *this;
    // Before the first attempt the errors are cleared, not just left alone; force lets a caller
    // validate regardless of the flag.
    if (!submitAttempted && !force) {
        next.newPasswordError.reset();
        next.confirmPasswordError.reset();
        return next;
    }
    // QString::size counts UTF-16 code units, the length the server checks too.
    next.newPasswordError = newPassword.size() < kMinLength ? Error(FieldError::tooShort) : std::nullopt;
    // An empty confirmation is no mismatch. With "abcdef" as the password, "abc" is flagged, while
    // "" is not.
    next.confirmPasswordError =
        !confirmPassword.isEmpty() && confirmPassword != newPassword ? Error(FieldError::mismatch) : std::nullopt;
    return next;
}

QString changePasswordErrorKey(ChangePasswordState::Error error) {
    if (!error)
        return {};
    return *error == FieldError::tooShort ? QStringLiteral("changePasswordErrorTooShort")
                                          : QStringLiteral("changePasswordErrorMismatch");
}

ChangePasswordBloc::ChangePasswordBloc(QObject* parent)
    : ChangePasswordBloc(Dependencies::fromLocator(), parent) {}

ChangePasswordBloc::ChangePasswordBloc(Dependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

void ChangePasswordBloc::emitState(ChangePasswordState next) {
    // The old status is read before it is overwritten, so the snackbar appears only on entering
    // failure. A retry first emits a state still marked failure, which must not show it again.
    const Status before = m_state.status;
    m_state = std::move(next);
    emit stateChanged();
    if (m_state.status != before && m_state.status == Status::failure && m_deps.snackbar)
        m_deps.snackbar->showSnackbar(currentLocalizationsOrEnglish()->changePasswordErrorGeneric());
}

void ChangePasswordBloc::changeNewPassword(const QString& text) {
    ChangePasswordState next = m_state;
    next.newPassword = text;
    next.status = Status::editing;
    emitState(next.validated(false));
}

void ChangePasswordBloc::changeConfirmPassword(const QString& text) {
    ChangePasswordState next = m_state;
    next.confirmPassword = text;
    next.status = Status::editing;
    emitState(next.validated(false));
}

void ChangePasswordBloc::submit() {
    QCoro::connect(handleSubmit(), this, [] {});
}

QCoro::Task<void> ChangePasswordBloc::handleSubmit() {
    if (m_state.status == Status::submitting)
        co_return;
    // The form may be destroyed during the wait, so members are touched afterwards only if this
    // pointer is still set.
    QPointer<ChangePasswordBloc> self(this);
    ChangePasswordState attempted = m_state;
    attempted.submitAttempted = true;
    emitState(attempted.validated(true));
    if (m_state.hasError())
        co_return;
    ChangePasswordState sending = m_state;
    sending.status = Status::submitting;
    emitState(sending);
    auto change = m_deps.changePassword;
    QString password = m_state.newPassword;
    const Result<void> result = co_await (*change)(std::move(password));
    if (!self)
        co_return;
    // The state is copied afresh after the wait, so text typed meanwhile is kept.
    ChangePasswordState done = m_state;
    done.status = result.ok() ? Status::success : Status::failure;
    emitState(done);
}

ChangePasswordBloc::Dependencies ChangePasswordBloc::Dependencies::fromLocator() {
    Dependencies deps;
    deps.changePassword = sl().get<ChangePasswordUsecase>();
    deps.snackbar = sl().get<ISnackbarService>();
    return deps;
}
