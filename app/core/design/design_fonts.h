#pragma once

#include <QStringList>

namespace Design {
// Adds the bundled font families (display, body, mono and the icon font) to the application's font
// database. Safe to call more than once. Returns the families that were added.
QStringList registerFonts();
} // namespace Design
