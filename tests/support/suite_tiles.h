#pragma once

#include <QString>

// Map tiles in the suites: every test program starts with this template (a port of this machine
// where nothing listens), whatever the build type, so no map of a suite ever asks an outside host;
// a suite that shows tiles points MapTileSource::overrideTemplateForTesting at its stand-in.
namespace SuiteTiles {
inline const QString kNowhere = QStringLiteral("http://127.0.0.1:9/tiles/{z}/{x}/{y}.png");
} // namespace SuiteTiles
