/*
 * Derives a local file name for an update package from the offer's version and address, without
 * taking over any of the address's own text except a checked extension.
 */
#include "data/services/update_package_name.h"

#include <QFileInfo>

namespace UpdatePackageName {

bool isPlainVersion(const QString& version) {
    if (version.isEmpty())
        return false;
    // The ASCII test is needed because isLetterOrNumber also accepts letters and digits of other
    // scripts.
    for (const QChar c : version) {
        const bool ascii = c.unicode() < 128;
        if (!ascii || !(c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-' || c == u'+' || c == u'~'))
            return false;
    }
    return true;
}

std::optional<QString> forOffer(const std::optional<QString>& version, const QUrl& installerUrl) {
    const QString fileName = QFileInfo(installerUrl.path()).fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // With "/get/app.DEB" this gives ".deb", with "/get/app.tar.gz" ".gz", which is refused. A dot
    // at position 0 starts no extension.
    const QString extension = dot > 0 ? fileName.mid(dot).toLower() : QStringLiteral(".deb");
    if (extension != QLatin1String(".deb"))
        return std::nullopt;
    QString name = QStringLiteral("quillane-update");
    // A version such as "1/2" is left out, giving "quillane-update.deb", and does not fail the
    // offer.
    if (version && isPlainVersion(*version))
        name += QLatin1Char('-') + *version;
    return name + extension;
}

} // namespace UpdatePackageName
