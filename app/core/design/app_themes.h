#pragma once

#include <QList>
#include <QString>

// The four selectable themes. Palettes, shapes and styles live in the QML Theme singleton; this is the
// part that decides which theme a stored id means.
enum class ThemeMode { Light, Dark, System };

struct AppThemeVariant {
    QString id;
    QString iconAsset;
    QString labelKey;   // catalogue key of the label
    QString hintKey;    // catalogue key of the hint
    QString lightTheme; // "light", "dark" or "quillane"
    QString darkTheme;
    ThemeMode mode = ThemeMode::System;

    bool operator==(const AppThemeVariant&) const = default;
};

namespace AppThemes {
inline const QString kSystemId = QStringLiteral("system");

// In picker order: light, dark, quillane, system.
QList<AppThemeVariant> all();
// The variant with this id; any other id (the empty one too) is the system variant.
AppThemeVariant byId(const QString& id);
// True when some variant carries exactly this id.
bool isKnownId(const QString& id);
// The palette shown for a variant under the given system appearance.
QString effectiveTheme(const AppThemeVariant& variant, bool systemDark);
} // namespace AppThemes
