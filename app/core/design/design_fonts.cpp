/*
 * Loads the bundled .ttf resources into Qt's font database once per process and remembers the
 * family names for later calls.
 */
#include "core/design/design_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QSet>

namespace Design {

QStringList registerFonts() {
    static QStringList families;
    static bool done = false;
    if (done)
        return families;
    // Set before loading, so a font that failed is not tried again by later calls.
    done = true;
    QSet<QString> seen;
    const auto files = QDir(QStringLiteral(":/fonts")).entryInfoList({QStringLiteral("*.ttf")}, QDir::Files);
    for (const auto& file : files) {
        const int id = QFontDatabase::addApplicationFont(file.absoluteFilePath());
        if (id < 0) {
            qWarning("Font %s could not be loaded", qPrintable(file.fileName()));
            continue;
        }
        for (const auto& family : QFontDatabase::applicationFontFamilies(id)) {
            // Several files may belong to one family; it is listed once, where first met.
            if (!seen.contains(family)) {
                seen.insert(family);
                families.append(family);
            }
        }
    }
    return families;
}

} // namespace Design
