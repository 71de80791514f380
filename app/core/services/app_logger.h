#pragma once

#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <deque>
#include <exception>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcApp)

struct LogEntry {
    enum class Level { Info, Warning, Error, Exception };
    Level level = Level::Info;
    QString message;
    QString error;
    QString stackTrace;
    QDateTime at;
};

// The application logger: keeps the last 100 entries and writes each to the console.
// Callers never hand it a token or a password.
class IAppLogger {
public:
    virtual ~IAppLogger() = default;
    virtual void info(const QString& message) = 0;
    virtual void warning(const QString& message) = 0;
    virtual void error(const QString& message, const QString& error = {}, const QString& stackTrace = {}) = 0;
    virtual void exception(const QString& error, const QString& stackTrace, const QString& message) = 0;
    virtual QList<LogEntry> entries() const = 0;
};

class AppLoggerImpl : public IAppLogger {
public:
    static constexpr int kCapacity = 100;

    void info(const QString& message) override;
    void warning(const QString& message) override;
    void error(const QString& message, const QString& error = {}, const QString& stackTrace = {}) override;
    void exception(const QString& error, const QString& stackTrace, const QString& message) override;
    QList<LogEntry> entries() const override;

private:
    void append(LogEntry entry);
    std::deque<LogEntry> m_entries;
};

// The text of a caught exception, for log entries and failure causes.
QString describeException(const std::exception_ptr& error);
