#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The cells of an album's media grid. Pages are appended, single files replaced in place and removed
// files taken out by row ranges: a state change never resets the grid under the user's scroll.
class AlbumMediaModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the album detail state holder")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { FileRole = Qt::UserRole + 1, MediaIdRole, SelectedRole };

    explicit AlbumMediaModel(QObject* parent = nullptr)
        : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_files.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_files.size()); }
    const MediaFileList& files() const { return m_files; }
    // Makes the model show `files`: appends when they extend what is shown, else replaces rows.
    void sync(const MediaFileList& files);
    void setSelected(const QSet<qint64>& selected);

    // The tile's row entry of one file (the form the gallery tiles read).
    static QVariantMap entryOf(const MediaFileEntity& file);

signals:
    void countChanged();

private:
    MediaFileList m_files;
    QSet<qint64> m_selected;
};
