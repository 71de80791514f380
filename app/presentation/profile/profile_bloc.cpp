/*
 * Holds the state behind the profile screens and runs loading, signing out and account deletion as
 * coroutines. Each public call starts one, which awaits its use case, updates the members and
 * publishes them through emitStatus. The bloc can be destroyed during an await, so each coroutine
 * checks a QPointer before it touches a member again. A counter shared by loading and deletion
 * discards the results of loads that have been overtaken.
 */
#include "presentation/profile/profile_bloc.h"

#include "core/di/service_locator.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/profile/profile_format.h"

#include <QPointer>

ProfileBloc::ProfileBloc(QObject* parent)
    : ProfileBloc(Dependencies::fromLocator(), parent) {}

ProfileBloc::ProfileBloc(Dependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

void ProfileBloc::load() {
    // The callback is empty because the outcome reaches the screens through stateChanged.
    QCoro::connect(handleLoad(), this, [] {});
}

void ProfileBloc::signOut() {
    QCoro::connect(handleSignOut(), this, [] {});
}

void ProfileBloc::deleteAccount() {
    QCoro::connect(handleDeleteAccount(), this, [] {});
}

// Status and message change together before the signal. Leaving the message out clears the text of
// an earlier failure.
void ProfileBloc::emitStatus(Status status, QString message) {
    m_status = status;
    m_message = std::move(message);
    emit stateChanged();
}

QCoro::Task<void> ProfileBloc::handleLoad() {
    QPointer<ProfileBloc> self(this);
    // Two quick calls take numbers 1 and 2; when the first one returns it finds 2 in m_loadNumber
    // and drops its result.
    const int number = ++m_loadNumber;
    emitStatus(Status::Loading);
    // The coroutine's own shared pointer keeps the use case alive if the bloc goes away during the
    // await.
    auto getProfile = m_deps.getProfile;
    const Result<ProfileEntity> result = co_await (*getProfile)();
    // `self` has to be tested first, as m_loadNumber is a member of an object that may be gone.
    if (!self || number != m_loadNumber)
        co_return;
    if (!result.ok()) {
        const QString message = result.failure().message;
        // m_profile and m_view are left alone, so the last loaded user stays readable after a
        // failed reload.
        emitStatus(Status::Failure, message);
        if (!message.isEmpty() && m_deps.snackbar)
            m_deps.snackbar->showSnackbar(message);
        co_return;
    }
    // Both are set before the signal, so that handlers of stateChanged read the new profile.
    m_profile = result.value();
    m_view = profileView(*m_profile, m_deps.today());
    emitStatus(Status::Loaded);
}

QCoro::Task<void> ProfileBloc::handleSignOut() {
    QPointer<ProfileBloc> self(this);
    auto logout = m_deps.logout;
    const Result<void> done = co_await (*logout)();
    (void)done; // signing out always ends signed out
    if (!self)
        co_return;
    emitStatus(Status::SignedOut);
    goToSignin();
}

QCoro::Task<void> ProfileBloc::handleDeleteAccount() {
    QPointer<ProfileBloc> self(this);
    // Taken before Loading overwrites it; the failure path needs it to decide whether to return to
    // Loaded.
    const Status before = m_status;
    ++m_loadNumber; // a load still running must not bring the profile back over the deletion
    emitStatus(Status::Loading);
    auto deleteAccount = m_deps.deleteAccount;
    const Result<void> result = co_await (*deleteAccount)();
    if (!self)
        co_return;
    if (result.ok()) {
        emitStatus(Status::AccountDeleted);
        goToSignin();
        co_return;
    }
    const QString message = result.failure().message;
    emitStatus(Status::DeleteAccountFailure, message);
    if (m_deps.snackbar)
        m_deps.snackbar->showSnackbar(message.isEmpty() ? currentLocalizationsOrEnglish()->profileDeleteError()
                                                        : message);
    // Listeners get two signals in a row, DeleteAccountFailure with the message and then Loaded
    // with an empty one. If no profile was on show before, the status stays at
    // DeleteAccountFailure.
    if (before == Status::Loaded && m_profile)
        emitStatus(Status::Loaded);
}

void ProfileBloc::goToSignin() {
    // Without a navigator only the status tells that the session has ended.
    if (auto navigation = m_deps.navigation; navigation && navigation->hasNavigator())
        QCoro::connect(navigation->navigateToSigninView(), this, [] {});
}

QVariantMap ProfileBloc::profileView(const ProfileEntity& profile, const QDate& today) {
    const StowenStatsEntity& stats = profile.stats;
    QVariantMap view{
        {QStringLiteral("userName"), profile.username},
        {QStringLiteral("email"), profile.email},
        {QStringLiteral("avatarInitial"), profile.avatarInitial()},
        {QStringLiteral("memberSinceYear"), profile.memberSinceYear},
        {QStringLiteral("roleKey"), ProfileFormat::roleKey(profile.role)},
        {QStringLiteral("totalFiles"), stats.totalFiles},
        {QStringLiteral("videos"), stats.totalVideos},
        {QStringLiteral("favorites"), stats.favorites},
        {QStringLiteral("people"), stats.people},
        {QStringLiteral("shares"), stats.shares},
        {QStringLiteral("usedBytes"), stats.usedBytes},
        {QStringLiteral("quotaBytes"), stats.quotaBytes},
        {QStringLiteral("hasActivity"), profile.activity.has_value()},
    };
    // Without activity the five keys below are missing from the map, so readers must check
    // hasActivity first.
    if (profile.activity) {
        const StowenActivityEntity& activity = *profile.activity;
        QVariantList bars;
        for (double fraction : ProfileFormat::barFractions(activity))
            bars.append(fraction);
        view.insert(QStringLiteral("activityYear"), activity.year);
        view.insert(QStringLiteral("totalAdded"), activity.totalAdded());
        view.insert(QStringLiteral("bars"), bars);
        // An empty optional becomes -1, here and for the delta, so that QML gets a plain number.
        view.insert(QStringLiteral("currentMonth"), ProfileFormat::currentMonthIndex(activity, today).value_or(-1));
        view.insert(QStringLiteral("delta"), ProfileFormat::delta(activity, today).value_or(-1));
    }
    return view;
}

// `today` is not set here and keeps its default, the current date.
ProfileBloc::Dependencies ProfileBloc::Dependencies::fromLocator() {
    Dependencies deps;
    deps.getProfile = sl().get<GetProfileUsecase>();
    deps.deleteAccount = sl().get<DeleteAccountUsecase>();
    deps.logout = sl().get<LogoutUsecase>();
    deps.snackbar = sl().get<ISnackbarService>();
    deps.navigation = sl().get<INavigationService>();
    return deps;
}
