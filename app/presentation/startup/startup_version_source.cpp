/*
 * Asks the application information service for the version once, when the event loop first runs
 * after construction, and signals only if the answer differs from the empty initial text; without
 * a service it stays empty.
 */
#include "presentation/startup/startup_version_source.h"

#include "core/di/service_locator.h"

#include <QTimer>

StartupVersionSource::StartupVersionSource(QObject* parent)
    : StartupVersionSource(sl().get<IAppInfoService>(), parent) {}

StartupVersionSource::StartupVersionSource(std::shared_ptr<IAppInfoService> info, QObject* parent)
    : QObject(parent)
    , m_info(std::move(info)) {
    // The page draws first; the line fills in when the answer is there.
    QTimer::singleShot(0, this, [this] { ask(); });
}

void StartupVersionSource::ask() {
    if (!m_info)
        return;
    const QString version = m_info->getVersion();
    if (version == m_version)
        return;
    m_version = version;
    emit versionChanged();
}
