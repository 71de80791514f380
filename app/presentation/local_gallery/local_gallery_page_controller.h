#pragma once

#include "core/widgets/variant_rows_model.h"
#include "presentation/local_gallery/local_gallery_bloc.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ISnackbarService;

// What the app bar of the narrow gallery shows for a state.
struct LocalGalleryAppBarValues {
    bool hasAlbumTitle = false;
    QString albumTitle;
    QString subtitle;
    bool selectionMode = false;
    bool canSend = false;
    // Select, or Cancel and Send inside an album.
    bool hasActions = false;
    bool operator==(const LocalGalleryAppBarValues&) const = default;
};

// The narrow-window device gallery: its own gallery state holder, started at once and closed with the
// page; the app bar values, the body, the album list and the day grid for the state; the back
// sequence and the send flow.
class LocalGalleryPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool hasAlbumTitle READ hasAlbumTitle NOTIFY changed)
    Q_PROPERTY(QString albumTitle READ albumTitle NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(bool hasActions READ hasActions NOTIFY changed)
    Q_PROPERTY(bool openingAlbum READ openingAlbum NOTIFY changed)
    Q_PROPERTY(bool permanent READ permanent NOTIFY changed)
    Q_PROPERTY(QString selectedLine READ selectedLine NOTIFY changed)
    Q_PROPERTY(QString selectionDetailLine READ selectionDetailLine NOTIFY changed)
    Q_PROPERTY(bool selectionHasPhoto READ selectionHasPhoto NOTIFY changed)
    Q_PROPERTY(bool selectionHasVideo READ selectionHasVideo NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(qint64 selectedBytes READ selectedBytes NOTIFY changed)
    Q_PROPERTY(VariantRowsModel* albums READ albums CONSTANT)
    Q_PROPERTY(VariantRowsModel* gridRows READ gridRows CONSTANT)
    Q_PROPERTY(int gridColumnCount READ gridColumnCount NOTIFY changed)
public:
    // For QML: a new gallery state holder from the service locator.
    explicit LocalGalleryPageController(QObject* parent = nullptr);
    LocalGalleryPageController(std::shared_ptr<LocalGalleryBloc> gallery,
                               std::shared_ptr<ISnackbarService> snackbar, QObject* parent = nullptr);
    ~LocalGalleryPageController() override;

    enum class BackAction { exitSelection, backToAlbums, leave };
    // Selection mode → leave it; inside an album → the album list; else leave the page.
    static BackAction backActionFor(const LocalGalleryState& state);
    static LocalGalleryAppBarValues appBarValuesFor(const LocalGalleryState& state);
    // "3 SELECTED" and "1.2 MB  ·  1 VIDEO" (the video part only with a video).
    static QString selectedLineFor(const LocalGalleryState& state);
    static QString selectionDetailLineFor(const LocalGalleryState& state);

    LocalGalleryBloc* gallery() const { return m_gallery.get(); }
    // "albums", "album", "permission", "unsupported" or "loading".
    QString body() const;
    bool hasAlbumTitle() const { return m_bar.hasAlbumTitle; }
    QString albumTitle() const { return m_bar.albumTitle; }
    QString subtitle() const { return m_bar.subtitle; }
    bool selectionMode() const { return m_bar.selectionMode; }
    bool canSend() const { return m_bar.canSend; }
    bool hasActions() const { return m_bar.hasActions; }
    bool openingAlbum() const;
    bool permanent() const { return m_gallery->state().permanent; }
    QString selectedLine() const { return selectedLineFor(m_gallery->state()); }
    QString selectionDetailLine() const { return selectionDetailLineFor(m_gallery->state()); }
    bool selectionHasPhoto() const;
    bool selectionHasVideo() const;
    int selectedCount() const;
    qint64 selectedBytes() const;
    VariantRowsModel* albums() const { return m_albums; }
    VariantRowsModel* gridRows() const { return m_gridRows; }
    int gridColumnCount() const { return m_columns; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void openAlbum(int row);
    // The app bar's back button; false when the page itself should be left.
    Q_INVOKABLE bool back();
    Q_INVOKABLE void select();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void rowTapped(const QString& path);
    Q_INVOKABLE void tileLongPressed(const QString& path);
    Q_INVOKABLE void setGridWidth(double width);
    // The destination sheet's answer: storage "family" or empty, ids below 1 absent.
    Q_INVOKABLE void send(const QString& storage, qint64 familyId, qint64 albumId);
    Q_INVOKABLE void buyStorageChosen();
    void close();

signals:
    void changed();
    void quotaExceeded(qint64 neededBytes, qint64 availableBytes);
    // Push the viewer with these arguments (a localViewerArgs).
    void openViewerRequested(const QVariant& arguments);

private:
    void onGallery();
    void rebuild();

    std::shared_ptr<LocalGalleryBloc> m_gallery;
    std::shared_ptr<ISnackbarService> m_snackbar;
    VariantRowsModel* m_albums;
    VariantRowsModel* m_gridRows;
    LocalGalleryAppBarValues m_bar;
    int m_columns = 3;
};
