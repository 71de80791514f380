#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The file on screen as one layout shows it: no row while the viewer is empty, else one row holding
// the file (MediaViewerSession::current) under the layout's identity of it (its "viewKey" or
// "fullscreenKey"). Another identity replaces the row, so that the layout makes the view afresh and
// the view going away never sees the next file; the same identity with other details changes the row
// in place, so that the view shown follows them.
class MediaViewerViewModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the viewer session")
public:
    enum Role { KeyRole = Qt::UserRole + 1, FileRole };

    MediaViewerViewModel(QString keyName, QObject* parent = nullptr);

    // The session's current file after a change (empty: none).
    void show(const QVariantMap& current);
    QString key() const { return m_key; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const QString m_keyName;
    QString m_key; // empty: no row
    QVariantMap m_file;
};
