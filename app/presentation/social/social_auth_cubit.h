#pragma once

#include "domain/auth/social_usecases.h"
#include "presentation/social/social_auth_state.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// Loads the server's providers and runs one social sign-in at a time. Its screen reacts to each
// reported outcome (the nonce moved) through onOutcome. A waiting sign-in can be given up (cancel,
// or the screen going away): it ends at once, and whatever it would still have brought is dropped.
class SocialAuthCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList providers READ providersForView NOTIFY stateChanged)
    Q_PROPERTY(QString busyProviderCode READ busyProviderCode NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(int nonce READ nonce NOTIFY stateChanged)
public:
    struct Dependencies {
        std::shared_ptr<GetSocialProvidersUsecase> getProviders;
        std::shared_ptr<SocialSignInUsecase> signIn;
        std::function<void(const SocialAuthState&)> onOutcome;
    };

    explicit SocialAuthCubit(QObject* parent = nullptr);
    SocialAuthCubit(Dependencies deps, QObject* parent = nullptr);
    ~SocialAuthCubit() override;

    const SocialAuthState& state() const { return m_state; }
    QVariantList providersForView() const;
    QString busyProviderCode() const { return m_state.busyProviderCode.value_or(QString()); }
    bool busy() const { return m_state.busyProviderCode.has_value(); }
    int nonce() const { return m_state.nonce; }

    Q_INVOKABLE void loadProviders();
    // From the view: the provider by its code among the loaded ones.
    Q_INVOKABLE void signInWith(const QString& fallbackErrorText, const QString& mode,
                                const QString& providerCode);
    // Gives up the sign-in that runs: the buttons are usable at once and nothing is reported.
    Q_INVOKABLE void cancel();

    QCoro::Task<void> load();
    QCoro::Task<void> signIn(QString fallbackErrorText, QString mode, SocialProviderEntity provider);

signals:
    void stateChanged();

private:
    void emitState(SocialAuthState next);

    Dependencies m_deps;
    SocialAuthState m_state;
    QString m_fallbackErrorText;
    // The running attempt's token; an answer of another attempt is not this one's.
    std::shared_ptr<HttpCancelToken> m_attempt;
};

// How the locator builds the cubit's dependencies, for its row and for QML alike.
SocialAuthCubit::Dependencies socialAuthDependenciesFromLocator();
// What a sign-in or sign-up screen does with an outcome: home, the set-password step or the notice.
std::function<void(const SocialAuthState&)> socialOutcomeReactionFromLocator();
