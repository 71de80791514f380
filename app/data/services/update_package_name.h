#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The name an update package is saved under: "quillane-update", "-" and the version when it is a
// plain version text, and the package's extension. Only Debian packages are installed: an address
// without an extension counts as one, any other extension gives no name.
namespace UpdatePackageName {
std::optional<QString> forOffer(const std::optional<QString>& version, const QUrl& installerUrl);
// Letters, digits, ".", "_", "-", "+" and "~": nothing that could leave the folder or hide a path.
bool isPlainVersion(const QString& version);
} // namespace UpdatePackageName
