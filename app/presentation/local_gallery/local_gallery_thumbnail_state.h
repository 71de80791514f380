#pragma once

#include <QByteArray>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class LocalThumbnailCache;

// What one thumbnail shows for its path: loading, loaded (with the bytes) or error. Reads the
// process-wide cache first; a result that arrives after the path changed only fills the cache.
class LocalGalleryThumbnailState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QByteArray bytes READ bytes NOTIFY statusChanged)
public:
    enum class Status { Loading, Loaded, Error };
    Q_ENUM(Status)

    // For QML: the cache of the service locator.
    explicit LocalGalleryThumbnailState(QObject* parent = nullptr);
    LocalGalleryThumbnailState(std::shared_ptr<LocalThumbnailCache> cache, QObject* parent = nullptr);
    ~LocalGalleryThumbnailState() override;

    QString path() const { return m_path; }
    void setPath(const QString& path);
    Status status() const { return m_status; }
    QByteArray bytes() const { return m_bytes; }

signals:
    void pathChanged();
    void statusChanged();

private:
    void show(Status status, QByteArray bytes);

    std::shared_ptr<LocalThumbnailCache> m_cache;
    QString m_path;
    bool m_pathSet = false;
    Status m_status = Status::Loading;
    QByteArray m_bytes;
};
