#pragma once

#include <QObject>
#include <QString>

// The picker's state: the code marked as chosen and the search text as typed.
struct LanguageSettingsState {
    Q_GADGET
    Q_PROPERTY(QString selectedCode MEMBER selectedCode)
    Q_PROPERTY(QString query MEMBER query)
public:
    QString selectedCode = QStringLiteral("ru");
    QString query;

    bool operator==(const LanguageSettingsState&) const = default;
};
