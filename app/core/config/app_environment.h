#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>

// Server environments, in this order. The host names and the local address are deployment settings.
enum class AppEnvironment { prod, dev, local };

struct AppEnvironmentInfo {
    QString host;   // host name and path
    QString scheme;
    std::optional<int> port;
};

// Raised when the built KT_ENV names no environment.
class StateError : public std::runtime_error {
public:
    explicit StateError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

namespace AppEnvironments {
QString name(AppEnvironment env);
AppEnvironmentInfo info(AppEnvironment env);
// Trims and lower-cases the value, then matches a member name.
std::optional<AppEnvironment> tryParse(const QString& value);
// The message of the error raised for an unknown value, as built.
QString unknownMessage(const QString& builtValue);
} // namespace AppEnvironments

// Accessors over the environment chosen at build time. Tests may replace the built value.
class DeveloperOptions {
public:
    static AppEnvironment environment(); // throws StateError
    static QString scheme();
    static QString hostUrl();

    static QString builtValue();
    static void overrideBuiltValueForTesting(const std::optional<QString>& value);
};

class ApiSettings {
public:
    // Recomputed on every call. In builds that allow it, QUILLANE_BASE_URL replaces the address.
    static QUrl baseUri();
    static QString baseUrl();
    // Tests and benchmarks point any build, a Release one too, at their stand-in through this; it
    // reads nothing from outside the process. Nothing: back to the built address (or the variable).
    static void overrideBaseUrlForTesting(const std::optional<QUrl>& url);
};
