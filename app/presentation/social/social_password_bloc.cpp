/*
 * Drives the form that finishes a social registration with a password. Edits and the submission
 * copy m_form, change the copy and pass it to emitState. m_state can briefly hold a failure, while
 * m_form keeps the last active form, so what was typed survives an error. A failure only shows a
 * notice; active states signal the view, and the first completed one enters home.
 */
#include "presentation/social/social_password_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "presentation/auth/session_entry.h"

#include <QPointer>

namespace {
// Each callback captures its services by copy, so they stay usable for as long as the bloc holds
// the callbacks.
SocialPasswordBloc::Dependencies dependenciesFromLocator() {
    SocialPasswordBloc::Dependencies deps;
    deps.complete = sl().get<CompleteSocialRegistrationUsecase>();
    auto snackbar = sl().get<ISnackbarService>();
    deps.showNotice = [snackbar](const QString& message) { snackbar->showSnackbar(message); };
    auto navigation = sl().get<INavigationService>();
    auto selectPersonal = personalSpaceSelector();
    deps.enterHome = [navigation, selectPersonal] { enterHome(selectPersonal, navigation); };
    return deps;
}
} // namespace

// Built this way the ticket starts empty; setTicket has to supply it before submit, which reads it
// at that moment.
SocialPasswordBloc::SocialPasswordBloc(QObject* parent)
    : SocialPasswordBloc(dependenciesFromLocator(), QString(), parent) {}

SocialPasswordBloc::SocialPasswordBloc(Dependencies deps, QString ticket, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_ticket(std::move(ticket)) {}

void SocialPasswordBloc::setTicket(const QString& ticket) {
    if (m_ticket == ticket)
        return;
    m_ticket = ticket;
    emit ticketChanged();
}

void SocialPasswordBloc::emitState(SocialPasswordState next) {
    m_state = std::move(next);
    if (const auto* failure = std::get_if<SocialPasswordFailure>(&m_state)) {
        if (m_deps.showNotice && !failure->message.isEmpty())
            m_deps.showNotice(failure->message);
        // Returns without touching m_form or signalling: the view hears of the change when the
        // active form is emitted next.
        return;
    }
    const SocialPasswordActive& form = std::get<SocialPasswordActive>(m_state);
    // Must be worked out before m_form is overwritten. It is true only on the step from not
    // completed to completed, so a later edit, whose copy still has isCompleted set, does not
    // enter home again.
    const bool completedNow = form.isCompleted && !m_form.isCompleted;
    m_form = form;
    emit stateChanged();
    if (completedNow && m_deps.enterHome)
        m_deps.enterHome();
}

void SocialPasswordBloc::changePassword(const QString& text) {
    if (!std::holds_alternative<SocialPasswordActive>(m_state))
        return;
    // The copy carries isLoading along, so typing during a submission does not reopen the form for
    // a second one.
    SocialPasswordActive next = m_form;
    next.password = text;
    next.passwordError = FormValidators::passwordValidator(text);
    // The confirmation follows the password once it has been typed.
    if (!next.confirmPassword.isEmpty())
        next.confirmPasswordError = FormValidators::confirmPasswordValidator(next.confirmPassword, text);
    emitState(next);
}

void SocialPasswordBloc::changeConfirmPassword(const QString& text) {
    if (!std::holds_alternative<SocialPasswordActive>(m_state))
        return;
    SocialPasswordActive next = m_form;
    next.confirmPassword = text;
    // The validator takes the confirmation first and the password second, here as in
    // changePassword.
    next.confirmPasswordError = FormValidators::confirmPasswordValidator(text, next.password);
    emitState(next);
}

void SocialPasswordBloc::submit() {
    runSubmit();
}

QCoro::Task<void> SocialPasswordBloc::runSubmit() {
    // A second press while the first completion runs would send the used ticket again.
    if (!std::holds_alternative<SocialPasswordActive>(m_state) || !m_form.isFormValid() || m_form.isLoading ||
        m_form.isCompleted)
        co_return;
    QPointer<SocialPasswordBloc> self(this);
    SocialPasswordActive loading = m_form;
    loading.isLoading = true;
    // This stores isLoading in m_form, which the check at the top reads, so it must come before
    // the wait.
    emitState(loading);
    auto complete = m_deps.complete;
    CompleteSocialRegistrationParams params{m_ticket, m_form.password};
    const Result<void> result = co_await (*complete)(std::move(params));
    if (!self)
        co_return;
    // Copied from m_form after the wait, not from the earlier loading copy, so text typed
    // meanwhile is kept.
    SocialPasswordActive done = m_form;
    done.isLoading = false;
    if (result.ok()) {
        done.isCompleted = true;
        emitState(done);
        co_return;
    }
    // The failure goes first to show its message, then the active form follows. Without the second
    // step m_state would stay a failure, and every later edit or submission would be turned away.
    emitState(SocialPasswordFailure{result.failure().message});
    emitState(done);
}
