/*
 * Holds the fixed table of selectable themes and maps a stored id, plus the system's appearance,
 * to the name of the palette to show. The table is rebuilt on each call and its order matters,
 * since the lookup takes the last row as its fallback.
 */
#include "core/design/app_themes.h"

namespace AppThemes {

QList<AppThemeVariant> all() {
    return {
        {QStringLiteral("light"), QStringLiteral("assets/vectors/icons/sun.svg"),
         QStringLiteral("themeOptionLight"), QStringLiteral("themeOptionLightHint"), QStringLiteral("light"),
         QStringLiteral("light"), ThemeMode::Light},
        {QStringLiteral("dark"), QStringLiteral("assets/vectors/icons/moon.svg"),
         QStringLiteral("themeOptionDark"), QStringLiteral("themeOptionDarkHint"), QStringLiteral("dark"),
         QStringLiteral("dark"), ThemeMode::Dark},
        {QStringLiteral("quillane"), QStringLiteral("assets/vectors/icons/heart.svg"),
         QStringLiteral("themeOptionQuillane"), QStringLiteral("themeOptionQuillaneHint"),
         QStringLiteral("quillane"), QStringLiteral("quillane"), ThemeMode::Light},
        {kSystemId, QStringLiteral("assets/vectors/icons/theme_auto.svg"),
         QStringLiteral("settingsThemeAuto"), QStringLiteral("themeOptionAutoHint"), QStringLiteral("light"),
         QStringLiteral("dark"), ThemeMode::System},
    };
}

AppThemeVariant byId(const QString& id) {
    const auto variants = all();
    for (const auto& v : variants) {
        if (v.id == id)
            return v;
    }
    // Relies on the system variant staying the last row of all(); a row added after it would
    // become the fallback.
    return variants.last();
}

bool isKnownId(const QString& id) {
    const auto variants = all();
    return std::any_of(variants.begin(), variants.end(),
                       [&](const AppThemeVariant& v) { return v.id == id; });
}

QString effectiveTheme(const AppThemeVariant& variant, bool systemDark) {
    switch (variant.mode) {
    case ThemeMode::Light:
        return variant.lightTheme;
    case ThemeMode::Dark:
        return variant.darkTheme;
    case ThemeMode::System:
        break;
    }
    // Only System mode consults systemDark: true gives "dark", false "light". The quillane variant
    // has mode Light, so it keeps its palette on a dark system.
    return systemDark ? variant.darkTheme : variant.lightTheme;
}

} // namespace AppThemes
