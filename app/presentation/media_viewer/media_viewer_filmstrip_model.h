#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MediaViewerBloc;
struct MediaViewerState;

// The thumbnails of the viewer's filmstrip, one row per loaded file. It follows the viewer's states by
// row ranges: a new current file changes two rows, a page is one insert, a move-out one removal; only
// an unrelated list resets it.
class MediaViewerFilmstripModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the viewer session")
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
public:
    static constexpr double kPitch = 68;
    static constexpr double kPadding = 16;
    static constexpr double kThumb = 64;
    enum Role { FileIdRole = Qt::UserRole + 1, ThumbUrlRole, IsVideoRole, SelectedRole };

    explicit MediaViewerFilmstripModel(MediaViewerBloc* bloc, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int currentIndex() const { return m_current; }

    // The offset that centres thumbnail `index` in a viewport, clamped to 0..maxExtent.
    Q_INVOKABLE static double centringTarget(int index, double viewportWidth, double maxExtent);
    // The offset after a wheel or touchpad scroll: the vertical amount, else the horizontal one.
    Q_INVOKABLE static double wheelTarget(double offset, double deltaX, double deltaY, double maxExtent);

signals:
    void currentIndexChanged();
    // The current index or the number of files changed: the strip centres on `index`.
    void centreRequested(int index);

private:
    void onStateChanged(const MediaViewerState& previous);

    QPointer<MediaViewerBloc> m_bloc;
    MediaFileList m_files;
    int m_current = 0;
};
