#pragma once

#include "presentation/language_settings/app_language.h"

#include <QVariantMap>

class QObject;
class VariantRowsModel;

// The list model both language lists show: key (the code), badge, title, secondary, selected.
VariantRowsModel* makeLanguageRowsModel(QObject* parent);
QList<QVariantMap> languageRowMaps(const QList<LanguageRow>& rows);
