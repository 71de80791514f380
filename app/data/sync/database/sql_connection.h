#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <stdexcept>

struct sqlite3;

// Every failure of the sync database: SQL errors, constraint violations, busy time-outs, refused records.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_code(code) {}
    const QString& message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

// One result row; values are read by column name so the column order in the file does not matter.
class SqlRow {
public:
    SqlRow(QStringList names, QVariantList values)
        : m_names(std::move(names))
        , m_values(std::move(values)) {}
    // Throws DatabaseError for a column the row does not have.
    QVariant value(const QString& column) const;
    bool isNull(const QString& column) const { return value(column).isNull(); }
    qint64 toInt(const QString& column) const;
    std::optional<qint64> optInt(const QString& column) const;
    QString toText(const QString& column) const;
    std::optional<QString> optText(const QString& column) const;
    QDateTime toDateTime(const QString& column) const;
    std::optional<QDateTime> optDateTime(const QString& column) const;

private:
    QStringList m_names;
    QVariantList m_values;
};

// Date-times are stored as whole seconds since the epoch (rounded down) and read back in local time.
qint64 toDbSeconds(const QDateTime& value);
QDateTime fromDbSeconds(qint64 seconds);

// The one connection of the sync database. Used only on the database's worker thread. Values are
// always bound, never written into the SQL text.
class SqlConnection {
public:
    SqlConnection() = default;
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;
    ~SqlConnection();

    bool isOpen() const { return m_db != nullptr; }
    void open(const QString& path);
    void close();

    // Runs a statement; answers the number of rows it changed.
    qint64 execute(const QString& sql, const QVariantList& params = {});
    // Runs an INSERT; answers the new row id.
    qint64 insert(const QString& sql, const QVariantList& params = {});
    QList<SqlRow> select(const QString& sql, const QVariantList& params = {});

    int userVersion();
    void setUserVersion(int version);
    bool hasTable(const QString& table);
    bool hasColumn(const QString& table, const QString& column);
    // The most values one statement may bind.
    int maxVariables() const;

    // Marks a table as changed by this job; watchers hear of it once the job has committed.
    void touch(const QString& table) { m_touched.insert(table); }
    QSet<QString> takeTouched() { return std::exchange(m_touched, {}); }

    // Runs fn inside BEGIN IMMEDIATE ... COMMIT; any exception rolls back and is thrown again, and the
    // changes it made are not announced.
    template <typename F> auto transaction(F&& fn) -> decltype(fn()) {
        const QSet<QString> before = m_touched;
        execute(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                execute(QStringLiteral("COMMIT"));
            } else {
                auto result = fn();
                execute(QStringLiteral("COMMIT"));
                return result;
            }
        } catch (...) {
            rollbackQuietly();
            m_touched = before;
            throw;
        }
    }

private:
    struct Prepared;
    // Compiles sql into p and binds params; throws on any failure.
    void prepare(Prepared& p, const QString& sql, const QVariantList& params);
    void rollbackQuietly();
    [[noreturn]] void fail(const QString& what, int code) const;

    sqlite3* m_db = nullptr;
    QSet<QString> m_touched;
};

// Splits a list so that no statement binds more than `limit` values.
template <typename T> QList<QList<T>> splitForBinding(const QList<T>& values, int limit) {
    QList<QList<T>> parts;
    const int step = qMax(1, limit);
    for (qsizetype i = 0; i < values.size(); i += step)
        parts.append(values.mid(i, step));
    return parts;
}

// "?, ?, ?" for n values.
QString placeholders(qsizetype n);
