/*
 * Drives the edit-profile form from typing to the saved profile. Each edit stores the raw text
 * with its fresh field error; a submission sends the changed fields and sorts the answer into
 * saved, an error under one field, or a general failure. All of these pass through emitState(),
 * which also raises the notices that belong to a change of status. The initial values mark what
 * the server last confirmed and decide what counts as changed.
 */
#include "presentation/edit_profile/edit_profile_bloc.h"

#include "core/di/service_locator.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include <QPointer>
#include <QRegularExpression>

using EditProfile::FieldError;
using EditProfile::Status;

QString editProfileErrorKey(std::optional<FieldError> error) {
    if (!error)
        return {};
    switch (*error) {
    case FieldError::nameRequired:
        return QStringLiteral("editProfileErrorNameRequired");
    case FieldError::nameTaken:
        return QStringLiteral("editProfileErrorNameTaken");
    case FieldError::emailRequired:
        return QStringLiteral("editProfileErrorEmailRequired");
    case FieldError::emailInvalid:
        return QStringLiteral("editProfileErrorEmailInvalid");
    case FieldError::emailTaken:
        return QStringLiteral("editProfileErrorEmailTaken");
    }
    return {};
}

EditProfileState::Error editProfileEmailError(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString trimmed = text.trimmed();
    // Tested before the pattern, which would report an empty text as invalid instead of missing.
    if (trimmed.isEmpty())
        return FieldError::emailRequired;
    if (!pattern.match(trimmed).hasMatch())
        return FieldError::emailInvalid;
    return std::nullopt;
}

EditProfileBloc::EditProfileBloc(QObject* parent)
    : EditProfileBloc(Dependencies::fromLocator(), parent) {}

EditProfileBloc::EditProfileBloc(Dependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

void EditProfileBloc::emitState(EditProfileState next) {
    // Kept before the state is replaced, so that the old and new status can be compared. A retry
    // passes through submitting, so a second failure shows its notice again.
    const Status before = m_state.status;
    m_state = std::move(next);
    emit stateChanged();
    if (m_state.status == before)
        return; // notices follow changes of the status only
    if (m_state.status == Status::saved) {
        if (m_deps.snackbar)
            m_deps.snackbar->showSnackbar(currentLocalizationsOrEnglish()->editProfileSaved());
        emit saved();
    } else if (m_state.status == Status::failure && m_deps.snackbar) {
        m_deps.snackbar->showSnackbar(currentLocalizationsOrEnglish()->errorGeneric());
    }
}

void EditProfileBloc::init(const QString& displayName, const QString& email) {
    // Starts from a fresh state, which drops old errors and sets the status to editing. With
    // current and initial values equal, the form isn't dirty and can't be saved yet.
    EditProfileState next;
    next.displayName = next.initialDisplayName = displayName;
    next.email = next.initialEmail = email;
    emitState(next);
}

void EditProfileBloc::changeName(const QString& text) {
    const EditProfileState::Error error =
        text.trimmed().isEmpty() ? EditProfileState::Error(FieldError::nameRequired) : std::nullopt;
    // copyWith() takes a present function as a new value even if it returns none, so valid text
    // clears an old error, including one the server gave. The e-mail's error isn't touched.
    emitState(m_state.copyWith({.displayName = text, .nameError = [error] { return error; }, .status = Status::editing}));
}

void EditProfileBloc::changeEmail(const QString& text) {
    const EditProfileState::Error error = editProfileEmailError(text);
    emitState(m_state.copyWith({.email = text, .emailError = [error] { return error; }, .status = Status::editing}));
}

void EditProfileBloc::submit() {
    QCoro::connect(handleSubmit(), this, [] {});
}

QCoro::Task<void> EditProfileBloc::handleSubmit() {
    // Stops an unchanged form, one with a field error, and one whose status is submitting.
    if (!m_state.canSave())
        co_return;
    QPointer<EditProfileBloc> self(this);
    emitState(m_state.copyWith({.status = Status::submitting}));
    UpdateProfileParams params;
    // Compared as typed but sent trimmed. If only the name went from "Ann" to "Anna ", username
    // becomes "Anna" and email isn't set.
    if (m_state.displayName != m_state.initialDisplayName)
        params.username = m_state.displayName.trimmed();
    if (m_state.email != m_state.initialEmail)
        params.email = m_state.email.trimmed();
    auto update = m_deps.updateProfile;
    const Result<ProfileEntity> result = co_await (*update)(std::move(params));
    // Everything below uses members, so it may run only if the form outlived the wait.
    if (!self)
        co_return;
    if (result.ok()) {
        const ProfileEntity& profile = result.value();
        // Current and initial values both take the server's answer, so the form is no longer dirty
        // and canSave() is false until the next edit.
        emitState(m_state.copyWith({.displayName = profile.username,
                                    .email = profile.email,
                                    .initialDisplayName = profile.username,
                                    .initialEmail = profile.email,
                                    .status = Status::saved}));
        co_return;
    }
    const Failure& failure = result.failure();
    // 409 is HTTP's Conflict. For the username it gives nameTaken, any other code nameRequired;
    // for the e-mail, emailTaken or emailInvalid.
    const bool taken = failure.statusCode == 409;
    if (failure.profileField == QLatin1String("username")) {
        const FieldError error = taken ? FieldError::nameTaken : FieldError::nameRequired;
        // Back to editing rather than failure, so no general notice appears. The field error keeps
        // canSave() false until that field is edited.
        emitState(m_state.copyWith({.nameError = [error] { return EditProfileState::Error(error); },
                                    .status = Status::editing}));
    } else if (failure.profileField == QLatin1String("email")) {
        const FieldError error = taken ? FieldError::emailTaken : FieldError::emailInvalid;
        emitState(m_state.copyWith({.emailError = [error] { return EditProfileState::Error(error); },
                                    .status = Status::editing}));
    } else {
        // The fields stay as they are, so the same submission can be tried again.
        emitState(m_state.copyWith({.status = Status::failure}));
    }
}

EditProfileBloc::Dependencies EditProfileBloc::Dependencies::fromLocator() {
    Dependencies deps;
    deps.updateProfile = sl().get<UpdateProfileUsecase>();
    deps.snackbar = sl().get<ISnackbarService>();
    return deps;
}
