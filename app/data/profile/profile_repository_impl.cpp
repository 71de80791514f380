/*
 * Turns ProfileApi calls into Result values for the domain layer and maps wire records to
 * entities. Reading and updating the profile both finish with readActivity(), which turns its own
 * errors into "no activity", so an activity failure never costs the caller the profile.
 * updateProfile() handles its exceptions itself because it must read the rejected field from the
 * error body; the other calls go through makeRequest().
 */
#include "data/profile/profile_repository_impl.h"

#include "core/error/make_request.h"
#include "core/services/session_expiry_notifier.h"
#include "data/auth/local_account_guard.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>

ProfileEntity ProfileRepositoryImpl::toEntity(const ProfileMeResponse& me,
                                              std::optional<StowenActivityEntity> activity) {
    ProfileEntity e;
    e.username = me.user.username;
    e.email = me.user.email;
    e.memberSinceYear = memberSinceYear(me.user.registeredAt);
    e.role = profileRoleFromCode(me.user.role);
    e.stats.totalFiles = me.stats.totalFiles;
    e.stats.totalVideos = me.stats.totalVideos;
    e.stats.favorites = me.stats.favoritesCount;
    e.stats.people = me.stats.peopleCount;
    e.stats.shares = me.stats.sharesCount;
    e.stats.usedBytes = me.storage.usedBytes;
    e.stats.quotaBytes = me.storage.quotaBytes;
    e.activity = std::move(activity);
    e.language = me.user.language;
    e.aiEnabled = me.user.aiEnabled;
    return e;
}

StowenActivityEntity ProfileRepositoryImpl::toActivity(const ProfileActivityModel& model) {
    StowenActivityEntity a;
    // A year below 1, such as the 0 of a reply without one, becomes the current local year.
    a.year = model.year >= 1 ? static_cast<int>(model.year) : QDate::currentDate().year();
    // Fills exactly twelve slots whatever the list holds: [5, -2] gives 5 and then eleven zeros,
    // and entries past the twelfth are dropped.
    for (int i = 0; i < 12; ++i)
        a.monthlyAdded[i] =
            i < model.monthlyAdded.size() && model.monthlyAdded[i] > 0 ? model.monthlyAdded[i] : 0;
    return a;
}

QString ProfileRepositoryImpl::memberSinceYear(qint64 registeredAtSeconds) {
    // Zero is what a missing registration time decodes to, so it gives an empty text rather than
    // 1970.
    if (registeredAtSeconds < 1)
        return {};
    // The year is taken in local time: 1704067199 is the last second of 2023 in UTC but gives
    // "2024" at UTC+1.
    return QString::number(
        QDateTime::fromMSecsSinceEpoch(registeredAtSeconds * 1000).toLocalTime().date().year());
}

QCoro::Task<std::optional<StowenActivityEntity>> ProfileRepositoryImpl::readActivity() {
    // The local copy keeps the API object alive across the await, even if the repository is
    // released meanwhile.
    auto api = m_api;
    try {
        std::optional<int> anyYear; // the server chooses the year
        const ProfileActivityModel model = co_await api->getActivity(anyYear);
        co_return std::optional<StowenActivityEntity>(toActivity(model));
    } catch (...) {
    }
    co_return std::optional<StowenActivityEntity>();
}

QCoro::Task<Result<ProfileEntity>> ProfileRepositoryImpl::getProfile() {
    // The lambda captures this, so the repository must stay alive until the task has finished.
    std::function<QCoro::Task<ProfileEntity>()> call = [this]() -> QCoro::Task<ProfileEntity> {
        const ProfileMeResponse me = co_await m_api->getMe();
        std::optional<StowenActivityEntity> activity = co_await readActivity();
        co_return toEntity(me, std::move(activity));
    };
    co_return co_await makeRequest<ProfileEntity>(std::move(call));
}

QCoro::Task<Result<ProfileEntity>> ProfileRepositoryImpl::updateProfile(std::optional<QString> email,
                                                                        std::optional<QString> username) {
    QJsonObject body;
    // Only given values enter the body, so an unset one is not sent at all, while an engaged empty
    // string is.
    if (username)
        body.insert(QStringLiteral("username"), *username);
    if (email)
        body.insert(QStringLiteral("email"), *email);
    auto api = m_api;
    try {
        const ProfileMeResponse me = co_await api->updateMe(body);
        ProfileEntity updated = toEntity(me, std::nullopt);
        // Runs before the next await, so the local account follows the new address without waiting
        // for the activity. The address comes from the reply, not from the argument, so it is the
        // one the server reported.
        if (email && m_accountGuard)
            m_accountGuard->followEmailChange(updated.email);
        updated.activity = co_await readActivity();
        co_return Result<ProfileEntity>(std::move(updated));
    } catch (const TransportError& error) {
        Failure failure = failureFromTransportError(error);
        failure.errorCode.reset();
        const std::optional<int> status = error.statusCode();
        // Only a 400 or 409 can name a field. A body that is not a JSON object gives an empty
        // object and so an empty name, which leaves profileField untouched.
        if (status && (*status == 400 || *status == 409) && error.response()) {
            const QJsonObject errorBody = QJsonDocument::fromJson(error.response()->body).object();
            const QString field = errorBody.value(QStringLiteral("field")).toString();
            if (field == QLatin1String("username") || field == QLatin1String("email"))
                failure.profileField = field;
        }
        co_return Result<ProfileEntity>(std::move(failure));
    } catch (...) {
    }
    co_return Result<ProfileEntity>(Failure::withMessage(kUnexpectedError));
}

QCoro::Task<Result<bool>> ProfileRepositoryImpl::setUserAi(bool enabled) {
    std::function<QCoro::Task<bool>()> call = [this, enabled]() -> QCoro::Task<bool> {
        const SetUserAiResponse reply = co_await m_api->setUserAi(enabled);
        // Returns the state the server reports, which may differ from the one requested.
        co_return reply.aiEnabled;
    };
    co_return co_await makeRequest<bool>(std::move(call));
}

QCoro::Task<Result<void>> ProfileRepositoryImpl::deleteAccount() {
    // Requests still under way (the language sync, a reload) are refused once the server has deleted
    // the account: that is the deletion, not an expired session. The sign-out that follows holds the
    // notices on from there.
    auto expiry = m_expiry;
    if (expiry)
        expiry->suppress();
    std::function<QCoro::Task<void>()> call = [this]() -> QCoro::Task<void> { co_await m_api->deleteMe(); };
    const Result<void> deleted = co_await makeRequest<void>(std::move(call));
    // Pairs with suppress() and runs before the result is looked at, so a failed deletion lifts
    // the suppression as well. The local copy of the notifier keeps it alive until then.
    if (expiry)
        expiry->release();
    co_return Result<void>(deleted);
}
