/*
 * Turns language rows into maps for a list model and builds the model that takes them. The five
 * key strings are spelled out in both functions, so a key renamed in one has to be renamed in the
 * other as well.
 */
#include "presentation/language_settings/language_rows.h"

#include "core/widgets/variant_rows_model.h"

VariantRowsModel* makeLanguageRowsModel(QObject* parent) {
    return new VariantRowsModel({QStringLiteral("key"), QStringLiteral("badge"), QStringLiteral("title"),
                                 QStringLiteral("secondary"), QStringLiteral("selected")},
                                parent);
}

QList<QVariantMap> languageRowMaps(const QList<LanguageRow>& rows) {
    QList<QVariantMap> maps;
    for (const LanguageRow& row : rows)
        maps.append({{QStringLiteral("key"), row.code},
                     {QStringLiteral("badge"), row.badge},
                     {QStringLiteral("title"), row.title},
                     {QStringLiteral("secondary"), row.secondary},
                     {QStringLiteral("selected"), row.selected}});
    return maps;
}
