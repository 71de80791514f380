/*
 * Describes a two-field password form to QML, with the ticket as its one writable property. The
 * state is a variant of form or failure, while the property getters read a separate copy of the
 * form, so they can still answer when the variant holds a failure. Input comes in through the
 * change methods and submit, and effects outside the form go through the injected Dependencies.
 */
#pragma once

#include "core/design/form_validators.h"
#include "domain/auth/social_usecases.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

struct SocialPasswordActive {
    QString password;
    // An empty optional means no error is recorded, which is also how an untouched field starts.
    std::optional<ValidationError> passwordError;
    QString confirmPassword;
    std::optional<ValidationError> confirmPasswordError;
    bool isLoading = false;
    bool isCompleted = false;

    // Missing errors are not enough: a fresh form has none, so the two emptiness checks keep it
    // invalid. A password with an empty confirmation gives false even when both errors are unset.
    bool isFormValid() const {
        return !passwordError && !confirmPasswordError && !password.isEmpty() && !confirmPassword.isEmpty();
    }
    bool operator==(const SocialPasswordActive&) const = default;
};

// One-shot: the form follows it at once.
struct SocialPasswordFailure {
    QString message;
    // Both alternatives need a comparison for the variant itself to be comparable.
    bool operator==(const SocialPasswordFailure&) const = default;
};

using SocialPasswordState = std::variant<SocialPasswordActive, SocialPasswordFailure>;

// The set-password step of a new social account: a password and its confirmation, then the
// registration is completed with the server's ticket.
class SocialPasswordBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ticket READ ticket WRITE setTicket NOTIFY ticketChanged)
    Q_PROPERTY(QString password READ password NOTIFY stateChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword NOTIFY stateChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY stateChanged)
    Q_PROPERTY(QString confirmPasswordError READ confirmPasswordError NOTIFY stateChanged)
    Q_PROPERTY(bool isFormValid READ isFormValid NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isCompleted READ isCompleted NOTIFY stateChanged)
public:
    struct Dependencies {
        std::shared_ptr<CompleteSocialRegistrationUsecase> complete;
        std::function<void(const QString&)> showNotice;
        std::function<void()> enterHome; // the personal space, then "/home-view" replacing the stack
    };

    // This constructor takes no ticket, so QML has to supply it through the property.
    explicit SocialPasswordBloc(QObject* parent = nullptr);
    SocialPasswordBloc(Dependencies deps, QString ticket, QObject* parent = nullptr);

    const SocialPasswordState& state() const { return m_state; }
    const SocialPasswordActive& form() const { return m_form; }

    QString ticket() const { return m_ticket; }
    void setTicket(const QString& ticket);
    QString password() const { return m_form.password; }
    QString confirmPassword() const { return m_form.confirmPassword; }
    // Translated on every read from the stored error value; the form itself keeps no translated
    // text.
    QString passwordError() const { return translateError(m_form.passwordError); }
    QString confirmPasswordError() const { return translateError(m_form.confirmPasswordError); }
    bool isFormValid() const { return m_form.isFormValid(); }
    bool isLoading() const { return m_form.isLoading; }
    bool isCompleted() const { return m_form.isCompleted; }

    Q_INVOKABLE void changePassword(const QString& text);
    Q_INVOKABLE void changeConfirmPassword(const QString& text);
    Q_INVOKABLE void submit();

    // Returns a task that can be awaited to its end, whereas submit() gives its QML caller nothing
    // to wait on.
    QCoro::Task<void> runSubmit();

signals:
    void stateChanged();
    void ticketChanged();

private:
    void emitState(SocialPasswordState next);

    Dependencies m_deps;
    QString m_ticket;
    SocialPasswordState m_state;
    SocialPasswordActive m_form; // the last form state
};
