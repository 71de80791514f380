#pragma once

#include "core/services/app_info_service.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The version text of the start page's version line, from the application information service.
// Empty while the service has not answered (or has none).
class StartupVersionSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
public:
    // QML builds it from the locator; the service is asked once the event loop runs.
    explicit StartupVersionSource(QObject* parent = nullptr);
    StartupVersionSource(std::shared_ptr<IAppInfoService> info, QObject* parent = nullptr);

    QString version() const { return m_version; }

signals:
    void versionChanged();

private:
    void ask();

    std::shared_ptr<IAppInfoService> m_info;
    QString m_version;
};
