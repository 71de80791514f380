#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// Where map tiles come from: an address template with "{z}", "{x}" and "{y}" (zoom, column, row).
namespace MapTileSource {

// The path of every tile under the tile host.
inline const QString kPathTemplate = QStringLiteral("/{z}/{x}/{y}.png");

// Why a template cannot be used (not http or https, a placeholder missing), or empty when it can.
QString refusal(const QString& urlTemplate);
// The address of one tile.
QUrl tileUrl(const QString& urlTemplate, int zoom, int x, int y);
// The application's template: the one a test set, else in development builds the whole template from
// QUILLANE_MAP_TILE_URL when that is set, else the built tile host with the path above.
QString applicationTemplate();
// Tests and benchmarks point the maps of any build, a Release one too, at their stand-in through this
// (as ApiSettings::overrideBaseUrlForTesting does for the server); it reads nothing from outside the
// process. Nothing: back to the variable or the built host.
void overrideTemplateForTesting(const std::optional<QString>& urlTemplate);
// The User-Agent of tile requests: the map component and the application, each with its version.
QByteArray userAgent();

} // namespace MapTileSource
