#pragma once

#include <QObject>
#include <QString>

// The theme picker's state: the id marked as chosen, as stored (it may be none of the four).
struct ThemeSettingsState {
    Q_GADGET
    Q_PROPERTY(QString selectedId MEMBER selectedId)
public:
    QString selectedId = QStringLiteral("system");

    bool operator==(const ThemeSettingsState&) const = default;
};
