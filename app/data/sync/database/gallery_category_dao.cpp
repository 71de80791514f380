/*
 * Reads and rewrites the cached gallery categories as jobs handed to AppDatabase::run, which gives
 * each job the SqlConnection. Reading turns every result row into a GalleryCategoryRow by column
 * name. Writing checks all companions first and then swaps the table's content inside one
 * transaction.
 */
#include "data/sync/database/gallery_category_dao.h"

GalleryCategoryDao::GalleryCategoryDao(std::shared_ptr<AppDatabase> db)
    : m_db(std::move(db)) {}

QCoro::Task<QList<GalleryCategoryRow>> GalleryCategoryDao::getAll() {
    std::function<QList<GalleryCategoryRow>(SqlConnection&)> job = [](SqlConnection& c) {
        QList<GalleryCategoryRow> out;
        for (const SqlRow& r : c.select(QStringLiteral("SELECT * FROM gallery_categories ORDER BY sort_order ASC")))
            out.append(GalleryCategoryRow::fromSql(r));
        return out;
    };
    co_return co_await m_db->run<QList<GalleryCategoryRow>>(std::move(job));
}

QCoro::Task<void> GalleryCategoryDao::replaceAll(QList<GalleryCategoriesCompanion> rows) {
    for (const auto& row : rows) {
        // Checked before the job is handed over, so a row without slug or name throws while the
        // table is still untouched.
        const QStringList missing = row.missingForInsert();
        if (!missing.isEmpty())
            throw DatabaseError(
                QStringLiteral("gallery_categories insert lacks %1").arg(missing.join(QStringLiteral(", "))));
    }
    std::function<int(SqlConnection&)> job1 = [rows](SqlConnection& c) {
        c.transaction([&] {
            // Replacing an empty table by an empty list touches nothing, so watchers are not woken
            // for it.
            if (c.execute(QStringLiteral("DELETE FROM gallery_categories")) > 0)
                c.touch(AppDatabase::kGalleryCategories);
            for (const auto& row : rows) {
                QStringList names;
                QVariantList params;
                // Unset columns are not named in the INSERT and take the table's defaults. Both
                // lists grow in step, which keeps each value at the position of its column.
                for (const auto& [column, value] : row.presentColumns()) {
                    names << column;
                    params << value;
                }
                c.insert(QStringLiteral("INSERT INTO gallery_categories (%1) VALUES (%2)")
                             .arg(names.join(QStringLiteral(", ")), placeholders(params.size())),
                         params);
                c.touch(AppDatabase::kGalleryCategories);
            }
        });
        return 0;
    };
    co_await m_db->run<int>(std::move(job1));
}
