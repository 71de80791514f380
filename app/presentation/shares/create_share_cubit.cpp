/*
 * Turns the choices of a share form into a create request and tracks that request from form
 * through submitting to success or failure. The path runs from create, which computes the expiry,
 * through submit, which lets one request run at a time, to run, which waits for the answer. Each
 * step copies the current state, changes the copy and publishes it through emitState. The date
 * helpers work in the user's local days, and failureNotice combines the stored HTTP status with
 * the remembered target kind to pick a text.
 */
#include "presentation/shares/create_share_cubit.h"

#include "core/di/service_locator.h"
#include "core/services/clock.h"
#include "core/services/local_wall_time.h"
#include "domain/shares/shares_usecases.h"
#include "l10n/app_localizations.h"

#include <QPointer>

CreateShareCubitDeps CreateShareCubitDeps::fromLocator() {
    auto& s = sl();
    return {s.get<CreateShareUsecase>(), s.get<IClock>()};
}

CreateShareCubit::CreateShareCubit(CreateShareCubitDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

CreateShareCubit::~CreateShareCubit() = default;

QString CreateShareCubit::statusName() const {
    switch (m_state.status) {
    case CreateShareStatus::form:
        break;
    case CreateShareStatus::submitting:
        return QStringLiteral("submitting");
    case CreateShareStatus::success:
        return QStringLiteral("success");
    case CreateShareStatus::failure:
        return QStringLiteral("failure");
    }
    // The form status, and any value outside the enum, ends up here.
    return QStringLiteral("form");
}

void CreateShareCubit::emitState(CreateShareState next) {
    m_state = std::move(next);
    emit stateChanged();
}

// The coroutine starts at once and sets submitting before its first wait, so a second call made
// right after this one already meets the guard.
void CreateShareCubit::submit(CreateShareParams params) {
    if (isSubmitting())
        return;
    QCoro::connect(run(std::move(params)), this, [] {});
}

QCoro::Task<void> CreateShareCubit::run(CreateShareParams params) {
    QPointer<CreateShareCubit> self(this);
    // Kept apart because params is moved into the request, while failureNotice needs the kind
    // after the answer.
    m_kind = params.kind;
    CreateShareState submitting = m_state;
    submitting.status = CreateShareStatus::submitting;
    submitting.errorMessage.clear();
    emitState(std::move(submitting));

    // The local copy keeps the use case alive if the cubit is deleted while the request runs.
    auto create = m_deps.create;
    auto answer = (*create)(std::move(params));
    const Result<ShareEntity> result = co_await std::move(answer);
    if (!self)
        co_return;
    CreateShareState next = m_state;
    if (result.ok()) {
        next.status = CreateShareStatus::success;
        next.share = result.value();
    } else {
        next.status = CreateShareStatus::failure;
        next.errorMessage = result.failure().message;
        next.errorStatusCode = result.failure().statusCode;
    }
    emitState(std::move(next));
}

// An earlier share and status code stay in the state; showsSuccess also asks for the success
// status, so the old link is not shown over the form.
void CreateShareCubit::backToForm() {
    CreateShareState next = m_state;
    next.status = CreateShareStatus::form;
    next.errorMessage.clear();
    emitState(std::move(next));
}

// A plain date is taken as it is, while a moment in time is first moved to local time. For
// example, 22:30 UTC on 4 May gives 5 May in a zone three hours ahead. An empty or unreadable
// value gives no day.
std::optional<QDate> CreateShareCubit::dayOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDate>())
        return value.toDate().isValid() ? std::optional<QDate>(value.toDate()) : std::nullopt;
    const QDateTime time = value.toDateTime();
    if (!time.isValid())
        return std::nullopt;
    return time.toLocalTime().date();
}

std::optional<QDateTime> CreateShareCubit::expiryAt(ShareExpiryChoice choice, std::optional<QDate> customDay,
                                                    qint64 nowMs) {
    switch (choice) {
    case ShareExpiryChoice::none:
        break;
    case ShareExpiryChoice::days7:
        // Seven times 86400 seconds, in milliseconds: an exact span from now, not a midnight. The
        // LL suffix keeps the product in 64 bits, which the 30-day case needs, as 2592000000
        // exceeds a 32-bit int.
        return QDateTime::fromMSecsSinceEpoch(nowMs + 604800LL * 1000);
    case ShareExpiryChoice::days30:
        return QDateTime::fromMSecsSinceEpoch(nowMs + 2592000LL * 1000);
    case ShareExpiryChoice::custom:
        // The custom choice without a readable day ends like none, with no expiry.
        if (customDay)
            return localWallTime(*customDay, QTime(0, 0));
        break;
    }
    return std::nullopt;
}

void CreateShareCubit::create(const ShareTarget& target, const QString& password, int expiryChoice,
                              const QVariant& customDay, bool allowDownload) {
    // The choice arrives as a bare int, so a number outside 0 to 3 is mapped to none before the
    // cast.
    const auto choice = expiryChoice >= 0 && expiryChoice <= int(ShareExpiryChoice::custom)
                            ? ShareExpiryChoice(expiryChoice)
                            : ShareExpiryChoice::none;
    CreateShareParams params;
    params.kind = target.kind;
    params.targetId = target.targetId;
    params.password = password;
    params.expiresAt = expiryAt(choice, dayOf(customDay), m_deps.clock->nowMs());
    params.allowDownload = allowDownload;
    params.familyId = target.familyId;
    submit(std::move(params));
}

QVariantMap CreateShareCubit::pickerDays(const QVariant& pickedBefore) const {
    // The day is taken from the injected clock in local time. If today is 10 March 2025, the first
    // day is 11 March, the last is 9 March 2030 and the default pick is 17 March.
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_deps.clock->nowMs()).toLocalTime().date();
    // A midnight that localWallTime cannot give becomes an invalid date-time.
    const auto midnight = [](const QDate& day) { return QVariant(localWallTime(day, QTime(0, 0)).value_or(QDateTime())); };
    const std::optional<QDate> before = dayOf(pickedBefore);
    return {{QStringLiteral("firstDate"), midnight(today.addDays(1))},
            {QStringLiteral("lastDate"), midnight(today.addDays(1825))},
            {QStringLiteral("initialDate"), midnight(before.value_or(today.addDays(7)))}};
}

// A 403 wins for every kind, while 400 and 404 have their own notice only for a memory: a 404 on
// an album gives generic. A failure without a status equals none of these numbers and is generic
// too.
CreateShareCubit::FailureNotice CreateShareCubit::noticeFor(std::optional<int> status, ShareTargetType kind) {
    if (status == 403)
        return FailureNotice::forbidden;
    if (kind == ShareTargetType::memory && status == 400)
        return FailureNotice::memoryEmpty;
    if (kind == ShareTargetType::memory && status == 404)
        return FailureNotice::memoryGone;
    return FailureNotice::generic;
}

QString CreateShareCubit::failureNotice(AppLocalizations* l10n) const {
    if (!l10n)
        return {};
    switch (noticeFor(m_state.errorStatusCode, m_kind)) {
    case FailureNotice::forbidden:
        return l10n->shareErrorForbidden();
    case FailureNotice::memoryEmpty:
        return l10n->shareErrorMemoryEmpty();
    case FailureNotice::memoryGone:
        return l10n->shareErrorMemoryGone();
    case FailureNotice::generic:
        break;
    }
    return l10n->shareCreateError();
}
