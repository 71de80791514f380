#pragma once

#include "domain/memory_audio/memory_audio_entities.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The tracks of the picker's grid, in the server's order.
class MusicTrackListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the music picker's state holder")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        TrackIdRole = Qt::UserRole + 1,
        TitleRole,
        ClockTextRole, // empty without a duration
        UserUploadedRole,
    };

    explicit MusicTrackListModel(QObject* parent = nullptr)
        : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_tracks.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_tracks.size()); }
    const QList<MemoryAudioTrackEntity>& tracks() const { return m_tracks; }
    // A list that only lacks some of the rows removes those rows; one that keeps the ids in their order
    // updates them in place; any other replaces the rows.
    void setTracks(const QList<MemoryAudioTrackEntity>& tracks);

signals:
    void countChanged();

private:
    QList<MemoryAudioTrackEntity> m_tracks;
};
