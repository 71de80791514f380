/*
 * Turns the KT_ENV value built into the program into a server environment, and that into the base
 * address for requests. Nothing derived is kept: each call starts again from the built value, so a
 * changed override shows at the next call. The two overrides are process-wide statics without a
 * lock.
 */
#include "core/config/app_environment.h"

#include "build_config.h"

#include <QStringList>

namespace {
// Returns a reference, so one function serves both reading and replacing the value. Being local,
// the static is made on first use and does not depend on initialisation order between source
// files.
std::optional<QString>& builtOverride() {
    static std::optional<QString> value;
    return value;
}

std::optional<QUrl>& baseUrlOverride() {
    static std::optional<QUrl> value;
    return value;
}
} // namespace

namespace AppEnvironments {

QString name(AppEnvironment env) {
    switch (env) {
    case AppEnvironment::prod:
        return QStringLiteral("prod");
    case AppEnvironment::dev:
        return QStringLiteral("dev");
    case AppEnvironment::local:
        return QStringLiteral("local");
    }
    return {};
}

AppEnvironmentInfo info(AppEnvironment env) {
    switch (env) {
    case AppEnvironment::prod:
        return {QStringLiteral(QUILLANE_PROD_HOST), QStringLiteral("https"), std::nullopt};
    case AppEnvironment::dev:
        return {QStringLiteral(QUILLANE_DEV_HOST), QStringLiteral("https"), std::nullopt};
    case AppEnvironment::local:
        return {QStringLiteral(QUILLANE_LOCAL_ADDRESS), QStringLiteral("http"), 90};
    }
    return {};
}

std::optional<AppEnvironment> tryParse(const QString& value) {
    const QString wanted = value.trimmed().toLower();
    // " LOCAL " is trimmed and lower-cased to "local" and matches the third name; an empty value
    // matches none.
    for (auto env : {AppEnvironment::prod, AppEnvironment::dev, AppEnvironment::local}) {
        if (name(env) == wanted)
            return env;
    }
    return std::nullopt;
}

QString unknownMessage(const QString& builtValue) {
    const QStringList names{name(AppEnvironment::prod), name(AppEnvironment::dev), name(AppEnvironment::local)};
    return QStringLiteral("Unknown KT_ENV \"%1\". Expected one of: %2.").arg(builtValue, names.join(QStringLiteral(", ")));
}

} // namespace AppEnvironments

QString DeveloperOptions::builtValue() {
    if (builtOverride())
        return *builtOverride();
    return QStringLiteral(QUILLANE_KT_ENV);
}

void DeveloperOptions::overrideBuiltValueForTesting(const std::optional<QString>& value) { builtOverride() = value; }

AppEnvironment DeveloperOptions::environment() {
    const QString value = builtValue();
    if (auto env = AppEnvironments::tryParse(value))
        return *env;
    throw StateError(AppEnvironments::unknownMessage(value));
}

QString DeveloperOptions::scheme() { return AppEnvironments::info(environment()).scheme; }

QString DeveloperOptions::hostUrl() {
    const auto env = AppEnvironments::info(environment());
    // Only the local environment carries a port, so only its host gets a suffix, ":90"; the others
    // rely on their scheme's default.
    if (env.port)
        return env.host + QLatin1Char(':') + QString::number(*env.port);
    return env.host;
}

QUrl ApiSettings::baseUri() {
    const QString scheme = DeveloperOptions::scheme(); // an unknown KT_ENV fails here, override or not
    // The test override wins over the environment variable, which wins over the built address.
    if (baseUrlOverride())
        return *baseUrlOverride();
#if QUILLANE_BASE_URL_OVERRIDE
    const QByteArray overrideUrl = qgetenv("QUILLANE_BASE_URL");
    // qgetenv gives an empty array for an unset variable too, so unset and empty both fall through
    // to the built address.
    if (!overrideUrl.isEmpty())
        return QUrl(QString::fromUtf8(overrideUrl));
#endif
    return QUrl(scheme + QStringLiteral("://") + DeveloperOptions::hostUrl());
}

QString ApiSettings::baseUrl() { return baseUri().toString(); }

void ApiSettings::overrideBaseUrlForTesting(const std::optional<QUrl>& url) { baseUrlOverride() = url; }
