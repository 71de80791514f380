/*
 * Exposes the edit-profile form to QML as separate read-only properties over one state. They share
 * stateChanged, so one signal refreshes them all together. A screen calls init() with the loaded
 * profile first, since later edits are measured against those values, then the change methods and
 * submit().
 */
#pragma once

#include "core/services/snackbar_service.h"
#include "domain/profile/profile_usecases.h"
#include "presentation/edit_profile/edit_profile_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The edit-profile form: name and e-mail, saved with only what changed; the server's refusal of a
// field shows under that field.
class EditProfileBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString displayName READ displayName NOTIFY stateChanged)
    Q_PROPERTY(QString email READ email NOTIFY stateChanged)
    Q_PROPERTY(QString nameErrorKey READ nameErrorKey NOTIFY stateChanged)
    Q_PROPERTY(QString emailErrorKey READ emailErrorKey NOTIFY stateChanged)
    Q_PROPERTY(EditProfile::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
public:
    struct Dependencies {
        // Must be set before a submission, which calls it without a null test.
        std::shared_ptr<UpdateProfileUsecase> updateProfile;
        // May be null; the notices are then left out, but saved() is still emitted.
        std::shared_ptr<ISnackbarService> snackbar;
        static Dependencies fromLocator();
    };

    explicit EditProfileBloc(QObject* parent = nullptr);
    EditProfileBloc(Dependencies deps, QObject* parent = nullptr);

    const EditProfileState& state() const { return m_state; }
    QString displayName() const { return m_state.displayName; }
    QString email() const { return m_state.email; }
    // Gives a catalogue key rather than text, and an empty string when the field has no error.
    QString nameErrorKey() const { return editProfileErrorKey(m_state.nameError); }
    QString emailErrorKey() const { return editProfileErrorKey(m_state.emailError); }
    EditProfile::Status status() const { return m_state.status; }
    bool submitting() const { return m_state.status == EditProfile::Status::submitting; }
    bool canSave() const { return m_state.canSave(); }

    Q_INVOKABLE void init(const QString& displayName, const QString& email);
    Q_INVOKABLE void changeName(const QString& text);
    Q_INVOKABLE void changeEmail(const QString& text);
    Q_INVOKABLE void submit();
    // Same work as submit(), but awaitable: the task ends when the answer has been applied.
    QCoro::Task<void> handleSubmit();

signals:
    void stateChanged();
    // After a save: the screen closes (narrow) or goes back to the profile (desktop).
    void saved();

private:
    // Signals even for an equal state; notices depend on the status alone.
    void emitState(EditProfileState next);

    Dependencies m_deps;
    EditProfileState m_state;
};
