#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a downloaded update package must be before the desktop is asked to install it: the bytes the
// site signed, and the version the offer names, newer than the running build (a replayed older
// package carries a valid signature too). Runs programs and reads the whole file: call it on a
// worker, never on the interface thread.
namespace UpdatePackageCheck {
// Empty when the package may be installed; otherwise why not.
QString refusal(const QString& packagePath, const QByteArray& signature, const QByteArray& publicKeyPem,
                const std::optional<QString>& offeredVersion, const QString& runningVersion);
// The "Version" of the package's control data (`dpkg-deb --field <file> Version`), or nothing.
std::optional<QString> packageVersion(const QString& packagePath);
// Debian's order of versions (`dpkg --compare-versions <candidate> gt <than>`).
bool isNewer(const QString& candidate, const QString& than);
} // namespace UpdatePackageCheck
