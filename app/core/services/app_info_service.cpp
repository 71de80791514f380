/*
 * Reads the application's version on the first request and keeps it, so a version set later is not
 * noticed.
 */
#include "core/services/app_info_service.h"

#include "build_config.h"

#include <QCoreApplication>

QString AppInfoServiceImpl::getVersion() {
    if (!m_version) {
        const QString fromApp = QCoreApplication::applicationVersion();
        m_version = fromApp.isEmpty() ? QStringLiteral(QUILLANE_VERSION) : fromApp;
    }
    return *m_version;
}
