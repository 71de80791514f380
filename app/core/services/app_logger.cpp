/*
 * Builds a LogEntry for each call, writes one line of it to the console and keeps it in a bounded
 * in-memory queue. The public writers differ in level and filled fields and end in append().
 * describeException() gives callers the text of a caught exception to pass as the error.
 */
#include "core/services/app_logger.h"

#include <stdexcept>

Q_LOGGING_CATEGORY(lcApp, "quillane.app")

void AppLoggerImpl::info(const QString& message) {
    // An info entry is one blank followed by the message.
    append({LogEntry::Level::Info, QLatin1Char(' ') + message, {}, {}, QDateTime::currentDateTime()});
}

void AppLoggerImpl::warning(const QString& message) {
    append({LogEntry::Level::Warning, message, {}, {}, QDateTime::currentDateTime()});
}

void AppLoggerImpl::error(const QString& message, const QString& error, const QString& stackTrace) {
    append({LogEntry::Level::Error, message, error, stackTrace, QDateTime::currentDateTime()});
}

void AppLoggerImpl::exception(const QString& error, const QString& stackTrace, const QString& message) {
    append({LogEntry::Level::Exception, message, error, stackTrace, QDateTime::currentDateTime()});
}

QList<LogEntry> AppLoggerImpl::entries() const { return QList<LogEntry>(m_entries.begin(), m_entries.end()); }

// The console line joins message and error, as in "Sync failed | timeout"; the stack trace stays
// in the entry and is not printed.
void AppLoggerImpl::append(LogEntry entry) {
    const QString line = entry.error.isEmpty() ? entry.message : entry.message + QStringLiteral(" | ") + entry.error;
    switch (entry.level) {
    case LogEntry::Level::Info:
        qCInfo(lcApp).noquote() << line;
        break;
    case LogEntry::Level::Warning:
        qCWarning(lcApp).noquote() << line;
        break;
    case LogEntry::Level::Error:
    case LogEntry::Level::Exception:
        qCCritical(lcApp).noquote() << line;
        break;
    }
    m_entries.push_back(std::move(entry));
    // With the limit of 100, the 101st entry pushes out the oldest.
    while (m_entries.size() > kCapacity)
        m_entries.pop_front();
}

QString describeException(const std::exception_ptr& error) {
    if (!error)
        return {};
    try {
        // Rethrowing gives access to the type behind the pointer; anything not derived from
        // std::exception gets a fixed text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
