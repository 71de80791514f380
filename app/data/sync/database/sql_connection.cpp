/*
 * Wraps one SQLite handle so that a statement is prepared, bound, stepped and finalized within a
 * single call, with results copied into SqlRow objects that outlive it. Running and querying share
 * prepare, and a failed prepare, bind or step is thrown as DatabaseError. SqlRow then converts the
 * stored values: the plain readers refuse NULL, the opt readers answer nullopt for it. A
 * connection has to be opened before a statement can run.
 */
#include "data/sync/database/sql_connection.h"

#include <sqlite3.h>

#include <cmath>

QVariant SqlRow::value(const QString& column) const {
    // The match is exact, including case, and the first column wins when a query yields the same
    // name twice.
    const qsizetype index = m_names.indexOf(column);
    if (index < 0)
        throw DatabaseError(QStringLiteral("no column %1 in the result").arg(column));
    return m_values.at(index);
}

qint64 SqlRow::toInt(const QString& column) const {
    const QVariant v = value(column);
    // Without this check toLongLong would quietly turn NULL into 0.
    if (v.isNull())
        throw DatabaseError(QStringLiteral("column %1 is NULL").arg(column));
    return v.toLongLong();
}

std::optional<qint64> SqlRow::optInt(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

QString SqlRow::toText(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull())
        throw DatabaseError(QStringLiteral("column %1 is NULL").arg(column));
    return v.toString();
}

std::optional<QString> SqlRow::optText(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

QDateTime SqlRow::toDateTime(const QString& column) const {
    return fromDbSeconds(toInt(column));
}

std::optional<QDateTime> SqlRow::optDateTime(const QString& column) const {
    const auto v = optInt(column);
    return v ? std::optional<QDateTime>(fromDbSeconds(*v)) : std::nullopt;
}

// Integer division cuts toward zero, so negative values need their own branch: -1500 ms gives
// -((1500 + 999) / 1000) = -2, where plain division would give -1. 1500 ms gives 1.
qint64 toDbSeconds(const QDateTime& value) {
    const qint64 ms = value.toMSecsSinceEpoch();
    // Round down, also before 1970.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

QDateTime fromDbSeconds(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

QString placeholders(qsizetype n) {
    QString text;
    text.reserve(n * 3);
    for (qsizetype i = 0; i < n; ++i)
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return text;
}

// Owns the compiled statement of one call and finalizes it on every way out, a throw included.
// sqlite3_finalize accepts the null pointer that a failed prepare leaves.
struct SqlConnection::Prepared {
    sqlite3_stmt* stmt = nullptr;
    ~Prepared() { sqlite3_finalize(stmt); }
};

SqlConnection::~SqlConnection() {
    close();
}

void SqlConnection::open(const QString& path) {
    // The previous handle goes first, so a failed open leaves the connection closed rather than on
    // the old file.
    close();
    sqlite3* db = nullptr;
    // With SQLITE_OPEN_NOMUTEX SQLite does not lock this handle itself; two threads must not use
    // it at the same time.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle. It holds the error text, which is copied
        // before the handle is closed.
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("cannot open %1: %2").arg(path, message), rc);
    }
    m_db = db;
    // Makes later error codes specific, for example which kind of constraint was violated, and
    // DatabaseError::code carries them on.
    sqlite3_extended_result_codes(m_db, 1);
}

void SqlConnection::close() {
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqlConnection::fail(const QString& what, int code) const {
    // sqlite3_errmsg describes the latest call on the handle, so fail has to run before the
    // statement is finalized.
    const QString message =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("database not open");
    throw DatabaseError(QStringLiteral("%1: %2").arg(what, message), code);
}

namespace {

int bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy; the local buffer is gone before the
        // statement is stepped.
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    // Any other type is bound as the text QVariant makes of it. A date-time must therefore pass
    // through toDbSeconds before it gets here.
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

} // namespace

void SqlConnection::prepare(Prepared& p, const QString& sql, const QVariantList& params) {
    if (!m_db)
        throw DatabaseError(QStringLiteral("database not open"));
    const QByteArray text = sql.toUtf8();
    // Only the first statement in sql is compiled; the null tail pointer means that text after it
    // is ignored.
    int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &p.stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("prepare failed"), rc);
    // SQLite would treat an unbound parameter as NULL without an error, so the counts have to
    // match exactly.
    if (sqlite3_bind_parameter_count(p.stmt) != params.size())
        throw DatabaseError(QStringLiteral("statement expects %1 values, got %2")
                                .arg(sqlite3_bind_parameter_count(p.stmt))
                                .arg(params.size()));
    // SQLite numbers parameters from 1, the list from 0, hence i + 1.
    for (int i = 0; i < params.size(); ++i)
        if ((rc = bindValue(p.stmt, i + 1, params.at(i))) != SQLITE_OK)
            fail(QStringLiteral("bind failed"), rc);
}

qint64 SqlConnection::execute(const QString& sql, const QVariantList& params) {
    Prepared p;
    prepare(p, sql, params);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(p.stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("statement failed"), rc);
    // Meaningful after INSERT, UPDATE or DELETE; statements such as BEGIN leave the count of an
    // earlier one standing.
    return sqlite3_changes64(m_db);
}

qint64 SqlConnection::insert(const QString& sql, const QVariantList& params) {
    execute(sql, params);
    // After an INSERT OR IGNORE that skipped its row this is still the id of an earlier insert.
    return sqlite3_last_insert_rowid(m_db);
}

QList<SqlRow> SqlConnection::select(const QString& sql, const QVariantList& params) {
    Prepared p;
    prepare(p, sql, params);
    int rc = SQLITE_OK;
    const int columns = sqlite3_column_count(p.stmt);
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names.append(QString::fromUtf8(sqlite3_column_name(p.stmt, c)));
    QList<SqlRow> rows;
    while ((rc = sqlite3_step(p.stmt)) == SQLITE_ROW) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            // The type of the stored value decides, row by row, not the declared type of the
            // column.
            switch (sqlite3_column_type(p.stmt, c)) {
            case SQLITE_INTEGER:
                values.append(QVariant(qint64(sqlite3_column_int64(p.stmt, c))));
                break;
            case SQLITE_FLOAT:
                values.append(QVariant(sqlite3_column_double(p.stmt, c)));
                break;
            case SQLITE_TEXT:
                values.append(
                    QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(p.stmt, c)),
                                               sqlite3_column_bytes(p.stmt, c))));
                break;
            case SQLITE_BLOB:
                values.append(QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(p.stmt, c)),
                                                  sqlite3_column_bytes(p.stmt, c))));
                break;
            default:
                // NULL becomes an invalid QVariant, which SqlRow recognizes through isNull.
                values.append(QVariant());
            }
        }
        rows.append(SqlRow(names, std::move(values)));
    }
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("query failed"), rc);
    return rows;
}

int SqlConnection::userVersion() {
    const auto rows = select(QStringLiteral("PRAGMA user_version"));
    return rows.isEmpty() ? 0 : int(rows.first().toInt(QStringLiteral("user_version")));
}

void SqlConnection::setUserVersion(int version) {
    // PRAGMA takes no bound values; the version is a number of this program, never outside input.
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool SqlConnection::hasTable(const QString& table) {
    return !select(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
                .isEmpty();
}

bool SqlConnection::hasColumn(const QString& table, const QString& column) {
    return !select(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"), {table, column})
                .isEmpty();
}

int SqlConnection::maxVariables() const {
    // A new limit of -1 changes nothing and only reports the current one.
    return m_db ? sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, -1) : 999;
}

void SqlConnection::rollbackQuietly() {
    // SQLite ends the transaction itself after some errors, and then a ROLLBACK would fail. The
    // result is ignored so that the exception being handled in transaction() is the one the caller
    // gets.
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}
