#include "core/platform/app_locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace AppLocations {

namespace {
QString systemError(const char* what) {
    return QString::fromLatin1(what) + QString::fromLocal8Bit(std::strerror(errno));
}

// The application's folder under one of the generic XDG folders. The generic location is used so
// that the folder is the application's id alone (Qt's own would add the organisation too).
QString under(QStandardPaths::StandardLocation generic) {
    const QString base = QStandardPaths::writableLocation(generic);
    if (base.isEmpty())
        return {};
    return QDir::cleanPath(base + QLatin1Char('/') + kFolderName);
}
} // namespace

QString dataFolder() {
    const QString folder = under(QStandardPaths::GenericDataLocation);
    if (!folder.isEmpty())
        ensurePrivateFolder(folder);
    return folder;
}

QString cacheFolder() {
    const QString folder = under(QStandardPaths::GenericCacheLocation);
    if (!folder.isEmpty())
        ensurePrivateFolder(folder);
    return folder;
}

QString ensurePrivateFolder(const QString& path) {
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        return QStringLiteral("folder cannot be made: ") + parent;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT)
            return systemError("folder cannot be read: ");
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return systemError("folder cannot be made: ");
        // Made by someone else in between: check it like any existing folder.
        if (::lstat(native.constData(), &st) != 0)
            return systemError("folder cannot be read: ");
    }
    // Whatever sits at our name must be ours, and only ours.
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("folder refused: it is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("folder refused: it is not a folder");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("folder refused: it belongs to another user");
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return systemError("folder cannot be made private: ");
    return {};
}

} // namespace AppLocations
