/*
 * Runs social sign-in from the provider list to what the app does with the result. Every change
 * goes through emitState, which signals the view and, when the nonce has moved, also calls
 * onOutcome. One cancel token marks the running attempt, shared by signIn, cancel and the
 * destructor, so a late answer can be told from the current one. The reaction built from the
 * locator at the end turns an outcome into navigation or a notice.
 */
#include "presentation/social/social_auth_cubit.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/auth/session_entry.h"
#include "presentation/navigation/navigation_service.h"
#include "presentation/social/social_password_args.h"

#include <QPointer>
#include <QVariantMap>

#include <utility>

SocialAuthCubit::SocialAuthCubit(QObject* parent)
    : SocialAuthCubit(socialAuthDependenciesFromLocator(), parent) {}

SocialAuthCubit::SocialAuthCubit(Dependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

SocialAuthCubit::~SocialAuthCubit() {
    // Leaving the screen ends its attempt: the browser's late answer finds no listener.
    if (m_attempt)
        m_attempt->cancel();
}

void SocialAuthCubit::cancel() {
    if (!m_attempt)
        return;
    // The member is emptied before the token is cancelled, so whatever runs as a result of
    // cancel() already finds no attempt in progress.
    const auto attempt = std::exchange(m_attempt, nullptr);
    attempt->cancel();
    // The nonce is not raised, so this frees the buttons without calling onOutcome.
    emitState(m_state.copyWith({.status = SocialAuthStatus::Idle, .clearBusy = true}));
}

QVariantList SocialAuthCubit::providersForView() const {
    QVariantList list;
    for (const SocialProviderEntity& provider : m_state.providers)
        list.append(
            QVariantMap{{QStringLiteral("code"), provider.code}, {QStringLiteral("name"), provider.name}});
    return list;
}

void SocialAuthCubit::emitState(SocialAuthState next) {
    // An unchanged state is dropped without a signal. Two identical errors in a row still get
    // through, because their nonces differ.
    if (next == m_state)
        return;
    // Compared before m_state is overwritten. Going from nonce 3 to 4 calls onOutcome; a change of
    // the busy provider or of the provider list leaves it at 3 and only signals the view.
    const bool reported = next.nonce != m_state.nonce;
    m_state = std::move(next);
    emit stateChanged();
    if (reported && m_deps.onOutcome)
        m_deps.onOutcome(m_state);
}

void SocialAuthCubit::loadProviders() {
    load();
}

QCoro::Task<void> SocialAuthCubit::load() {
    QPointer<SocialAuthCubit> self(this);
    auto usecase = m_deps.getProviders;
    const Result<QList<SocialProviderEntity>> result = co_await (*usecase)();
    if (!self)
        co_return;
    // A failed list shows no social section; nothing is said.
    QList<SocialProviderEntity> providers = result.ok() ? result.value() : QList<SocialProviderEntity>();
    // The copy is made from the state after the wait, so a sign-in begun meanwhile keeps its busy
    // mark.
    emitState(m_state.copyWith({.providers = std::move(providers)}));
}

void SocialAuthCubit::signInWith(const QString& fallbackErrorText, const QString& mode,
                                 const QString& providerCode) {
    // A code that matches no loaded provider starts nothing.
    for (const SocialProviderEntity& provider : m_state.providers) {
        if (provider.code == providerCode) {
            signIn(fallbackErrorText, mode, provider);
            return;
        }
    }
}

// The arguments are values since they must live across the wait: the provider's name is read again
// after it, when the list it came from may have been replaced.
QCoro::Task<void> SocialAuthCubit::signIn(QString fallbackErrorText, QString mode,
                                          SocialProviderEntity provider) {
    if (m_state.busyProviderCode)
        co_return; // one sign-in at a time
    QPointer<SocialAuthCubit> self(this);
    m_fallbackErrorText = fallbackErrorText;
    // The token is shared by the request parameters, this coroutine and m_attempt, so cancelling
    // it through the member is visible here after the wait.
    auto attempt = std::make_shared<HttpCancelToken>();
    m_attempt = attempt;
    // Sets the busy code that the check above tests, closing the door to a second sign-in. Status
    // goes back to Idle so the previous outcome does not linger.
    emitState(m_state.copyWith({.busyProviderCode = provider.code, .status = SocialAuthStatus::Idle}));
    auto usecase = m_deps.signIn;
    SocialSignInParams params{provider, mode, attempt};
    const Result<SocialNativeResultEntity> result = co_await (*usecase)(std::move(params));
    // A given-up attempt reports nothing; another may be running by now.
    if (!self || attempt->isCancelled() || self->m_attempt != attempt)
        co_return;
    // The attempt is over before its outcome is emitted, so cancel() called from a reaction does
    // nothing.
    m_attempt.reset();
    if (!result.ok()) {
        const QString message = result.failure().message;
        // The failure's own message wins and the screen's fallback text fills in for an empty one.
        emitState(m_state.copyWith({.status = SocialAuthStatus::Error,
                                    .errorMessage = message.isEmpty() ? m_fallbackErrorText : message,
                                    .nonce = m_state.nonce + 1,
                                    .clearBusy = true}));
        co_return;
    }
    const SocialNativeResultEntity& outcome = result.value();
    if (std::holds_alternative<SocialCancelled>(outcome)) {
        // The user backed out: the buttons come back, but the nonce stays, so no reaction runs.
        emitState(m_state.copyWith({.status = SocialAuthStatus::Idle, .clearBusy = true}));
    } else if (std::holds_alternative<SocialLoggedIn>(outcome)) {
        emitState(m_state.copyWith(
            {.status = SocialAuthStatus::Authenticated, .nonce = m_state.nonce + 1, .clearBusy = true}));
    } else {
        // The one remaining alternative; std::get would throw if the variant gained another that
        // is not handled above.
        const auto& required = std::get<SocialRegistrationRequired>(outcome);
        // The ticket and the provider name travel in the state because the reaction receives
        // nothing else to open the password step with.
        emitState(m_state.copyWith({.status = SocialAuthStatus::NeedsPassword,
                                    .ticket = required.ticket,
                                    .pendingProviderName = provider.name,
                                    .nonce = m_state.nonce + 1,
                                    .clearBusy = true}));
    }
}

SocialAuthCubit::Dependencies socialAuthDependenciesFromLocator() {
    return {sl().get<GetSocialProvidersUsecase>(), sl().get<SocialSignInUsecase>(), socialOutcomeReactionFromLocator()};
}

// The services are fetched once, here, and captured by copy, so the returned function can be kept
// and called after this one has returned.
std::function<void(const SocialAuthState&)> socialOutcomeReactionFromLocator() {
    auto navigation = sl().get<INavigationService>();
    auto snackbar = sl().get<ISnackbarService>();
    auto roles = sl().get<FamilyRolesCache>();
    auto selectPersonal = personalSpaceSelector();
    return [navigation, snackbar, roles, selectPersonal](const SocialAuthState& state) {
        switch (state.status) {
        case SocialAuthStatus::Authenticated:
            roles->ensureLoaded();
            enterHome(selectPersonal, navigation);
            break;
        case SocialAuthStatus::NeedsPassword: {
            const SocialPasswordArgs args{state.ticket.value_or(QString()),
                                          state.pendingProviderName.value_or(QString())};
            navigation->navigateToSocialPassword(QVariant::fromValue(args));
            break;
        }
        case SocialAuthStatus::Error:
            // Empty only when both the failure's message and the fallback text were empty; no
            // blank notice is shown then.
            if (!state.errorMessage.isEmpty())
                snackbar->showSnackbar(state.errorMessage);
            break;
        case SocialAuthStatus::Idle:
            break;
        }
    };
}
