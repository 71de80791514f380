#include "data/services/update_package_check.h"

#include "data/services/update_package_name.h"
#include "data/services/update_signature.h"

#include <QProcess>

namespace {
constexpr int kProgramWaitMs = 30000;

// A Debian version as the offer may name it: a plain version text that starts with a digit, so that
// it can be handed to dpkg as an argument and never reads as an option.
bool isDebianVersion(const QString& version) {
    return UpdatePackageName::isPlainVersion(version) && version.front().isDigit();
}

// Runs the program with its arguments (no shell) and gives its exit code, -1 when it did not run.
int run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForFinished(kProgramWaitMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitCode();
}
} // namespace

namespace UpdatePackageCheck {

std::optional<QString> packageVersion(const QString& packagePath) {
    QByteArray output;
    if (run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), packagePath, QStringLiteral("Version")},
            &output) != 0)
        return std::nullopt;
    const QString version = QString::fromUtf8(output).trimmed();
    if (version.isEmpty())
        return std::nullopt;
    return version;
}

bool isNewer(const QString& candidate, const QString& than) {
    if (!isDebianVersion(candidate) || !isDebianVersion(than))
        return false;
    return run(QStringLiteral("dpkg"), {QStringLiteral("--compare-versions"), candidate, QStringLiteral("gt"), than}) ==
           0;
}

QString refusal(const QString& packagePath, const QByteArray& signature, const QByteArray& publicKeyPem,
                const std::optional<QString>& offeredVersion, const QString& runningVersion) {
    QString why;
    if (!UpdateSignature::verifyFile(packagePath, signature, publicKeyPem, &why))
        return why;
    if (!offeredVersion || !isDebianVersion(*offeredVersion))
        return QStringLiteral("The offer names no version the package can be checked against");
    const std::optional<QString> version = packageVersion(packagePath);
    if (!version)
        return QStringLiteral("The package's control data names no version");
    if (*version != *offeredVersion)
        return QStringLiteral("The package is version %1, the offer %2").arg(*version, *offeredVersion);
    if (!isNewer(*version, runningVersion))
        return QStringLiteral("The package's version %1 is not newer than the running %2").arg(*version, runningVersion);
    return {};
}

} // namespace UpdatePackageCheck
