#pragma once

#include <QByteArray>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// One photo page of the local viewer: the file's 1200 px preview, or loaded without bytes when none
// could be made.
class LocalViewerPreviewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(QByteArray bytes READ bytes NOTIFY loadedChanged)
    Q_PROPERTY(bool hasBytes READ hasBytes NOTIFY loadedChanged)
public:
    using QObject::QObject;

    QString path() const { return m_path; }
    void setPath(const QString& path);
    bool loaded() const { return m_loaded; }
    QByteArray bytes() const { return m_bytes; }
    bool hasBytes() const { return !m_bytes.isEmpty(); }

signals:
    void pathChanged();
    void loadedChanged();

private:
    QString m_path;
    bool m_loaded = false;
    QByteArray m_bytes;
    quint64 m_generation = 0;
};
