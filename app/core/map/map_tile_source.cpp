/*
 * Chooses, checks and fills in the address template of map tiles, and names the client for their
 * requests. applicationTemplate() picks a template, refusal() tells why one cannot be used, and
 * tileUrl() turns it into one tile's address without checking it again. The override is one value
 * shared by the whole process.
 */
#include "core/map/map_tile_source.h"

#include "build_config.h"

namespace MapTileSource {

namespace {
std::optional<QString>& templateOverride() {
    static std::optional<QString> value;
    return value;
}
} // namespace

QString refusal(const QString& urlTemplate) {
    const QUrl url(urlTemplate);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return QStringLiteral("not an http or https address");
    for (const char* placeholder : {"{z}", "{x}", "{y}"})
        if (!urlTemplate.contains(QLatin1String(placeholder)))
            return QStringLiteral("no %1 in it").arg(QLatin1String(placeholder));
    return {};
}

QUrl tileUrl(const QString& urlTemplate, int zoom, int x, int y) {
    QString text = urlTemplate;
    // For zoom 3, column 4 and row 2, "/{z}/{x}/{y}.png" becomes "/3/4/2.png".
    text.replace(QLatin1String("{z}"), QString::number(zoom));
    text.replace(QLatin1String("{x}"), QString::number(x));
    text.replace(QLatin1String("{y}"), QString::number(y));
    return QUrl(text);
}

QString applicationTemplate() {
    // An override that is set wins even when its text is empty.
    if (templateOverride())
        return *templateOverride();
#if QUILLANE_BASE_URL_OVERRIDE
    const QByteArray fromEnvironment = qgetenv("QUILLANE_MAP_TILE_URL");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
#endif
    QString host = QStringLiteral(QUILLANE_MAP_TILE_HOST);
    // The path begins with a slash, so those at the host's end go.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + kPathTemplate;
}

void overrideTemplateForTesting(const std::optional<QString>& urlTemplate) {
    templateOverride() = urlTemplate;
}

QByteArray userAgent() {
    return QByteArrayLiteral("QuillaneTiledMapView/" QUILLANE_VERSION " (Quillane " QUILLANE_VERSION
                             "; app.quillane.Quillane)");
}

} // namespace MapTileSource
