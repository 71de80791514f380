/*
 * Holds the sign-up form, checks each field as it is typed and carries a submit through to home.
 * Each change method stores the text, recomputes the errors it affects and then signals once, so
 * the page sees text and error together. A submit sends the name, e-mail and password, and success
 * leads to enterHome().
 */
#include "presentation/auth/signup_bloc.h"

#include "core/di/service_locator.h"
#include "presentation/auth/session_entry.h"

#include <QPointer>

SignupBloc::SignupBloc(QObject* parent)
    : SignupBloc(signupDependenciesFromLocator(), parent) {}

SignupBloc::SignupBloc(Dependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

// A fresh form has no errors yet but is not valid, because untouched fields are empty; that is why
// both the errors and the texts are tested.
bool SignupBloc::isFormValid() const {
    return !m_displayNameError && !m_emailError && !m_passwordError && !m_confirmError &&
           !m_displayName.isEmpty() && !m_email.isEmpty() && !m_password.isEmpty() && !m_confirm.isEmpty();
}

void SignupBloc::initialize() {
    m_ready = true;
    m_displayName.clear();
    m_email.clear();
    m_password.clear();
    m_confirm.clear();
    m_displayNameError.reset();
    m_emailError.reset();
    m_passwordError.reset();
    m_confirmError.reset();
    m_loading = false;
    m_registered = false;
    emit stateChanged();
}

// Equal text is not skipped here: an empty text sent to a fresh form changes no value but does set
// the required-name error.
void SignupBloc::changeDisplayName(const QString& text) {
    if (!m_ready)
        return;
    m_displayName = text;
    m_displayNameError =
        text.isEmpty() ? std::optional<ValidationError>(ValidationError::FullNameRequired) : std::nullopt;
    emit stateChanged();
}

void SignupBloc::changeEmail(const QString& text) {
    if (!m_ready)
        return;
    m_email = text;
    m_emailError = FormValidators::emailValidator(text);
    emit stateChanged();
}

void SignupBloc::changePassword(const QString& text) {
    if (!m_ready)
        return;
    m_password = text;
    m_passwordError = FormValidators::passwordValidator(text);
    // The confirmation was checked against the old password, so it is checked again. If both were
    // "abc1" and the password becomes "abc12", the confirmation must be judged against "abc12".
    // While it is still empty it gets no error from this field.
    if (!m_confirm.isEmpty())
        m_confirmError = FormValidators::confirmPasswordValidator(m_confirm, m_password);
    emit stateChanged();
}

void SignupBloc::changeConfirmPassword(const QString& text) {
    if (!m_ready)
        return;
    m_confirm = text;
    m_confirmError = FormValidators::confirmPasswordValidator(text, m_password);
    emit stateChanged();
}

void SignupBloc::submit() {
    // The form is sent as it stands: the server judges it (the phone layout's button waits for a
    // valid form; the desktop's is always enabled). One registration at a time.
    if (m_ready && !m_loading)
        runSubmit();
}

QCoro::Task<void> SignupBloc::runSubmit() {
    QPointer<SignupBloc> self(this);
    // Set before the first wait, so another submit() during the request is turned away.
    m_loading = true;
    emit stateChanged();
    auto signup = m_deps.signup;
    // The confirmation stays in the form and is not part of the request.
    SignupRequestEntity request{m_displayName, m_email, m_password};
    const Result<bool> result = co_await (*signup)(std::move(request));
    // The form may have been destroyed during the wait, and its members are used from here on.
    if (!self)
        co_return;
    // Cleared before either outcome is reported, so a handler of failed() can already submit
    // again.
    m_loading = false;
    if (!result.ok()) {
        const QString message = result.failure().message;
        if (m_deps.snackbar && !message.isEmpty())
            m_deps.snackbar->showSnackbar(message);
        emit failed(message);
        emit stateChanged();
        co_return;
    }
    // A successful answer can still hold false; the form then stays open with no notice.
    m_registered = result.value();
    emit stateChanged();
    if (m_registered)
        enterHome(m_deps.selectPersonalSpace, m_deps.navigation);
}

SignupBloc::Dependencies signupDependenciesFromLocator() {
    SignupBloc::Dependencies deps;
    deps.signup = sl().get<SignupUsecase>();
    deps.snackbar = sl().get<ISnackbarService>();
    deps.navigation = sl().get<INavigationService>();
    deps.selectPersonalSpace = personalSpaceSelector();
    return deps;
}
