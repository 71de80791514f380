#pragma once

#include <QByteArray>
#include <QString>

// Checks a package against the detached Ed25519 signature the download site publishes beside it.
namespace UpdateSignature {
// True when `signature` (64 raw bytes) is the signature of the file's bytes under the PEM public key.
// The file is mapped, not read into memory. `error` says why not.
bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKeyPem, QString* error);
} // namespace UpdateSignature
