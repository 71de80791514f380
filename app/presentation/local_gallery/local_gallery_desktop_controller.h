#pragma once

#include "core/widgets/variant_rows_model.h"
#include "presentation/local_gallery/local_folders_cubit.h"
#include "presentation/local_gallery/local_gallery_bloc.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class IDialogsService;
class ISnackbarService;

// The desktop device gallery: wires the folder sidebar to the gallery state holder and derives what
// the screen shows (statistics, crumbs, the not-in-stowen count, the ordered rows of list and grid).
// View mode and sort order live only as long as the view.
class LocalGalleryDesktopController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VariantRowsModel* folders READ folders CONSTANT)
    Q_PROPERTY(VariantRowsModel* listRows READ listRows CONSTANT)
    Q_PROPERTY(VariantRowsModel* gridRows READ gridRows CONSTANT)
    Q_PROPERTY(bool mediaLoaded READ mediaLoaded NOTIFY changed)
    Q_PROPERTY(QString folderName READ folderName NOTIFY changed)
    Q_PROPERTY(QString statisticsLine READ statisticsLine NOTIFY changed)
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(QString selectionSummary READ selectionSummary NOTIFY changed)
    Q_PROPERTY(bool selectionHasPhoto READ selectionHasPhoto NOTIFY changed)
    Q_PROPERTY(bool selectionHasVideo READ selectionHasVideo NOTIFY changed)
    Q_PROPERTY(qint64 selectedBytes READ selectedBytes NOTIFY changed)
    Q_PROPERTY(int notInStowenCount READ notInStowenCount NOTIFY changed)
    Q_PROPERTY(bool hasSelectedPath READ hasSelectedPath NOTIFY changed)
    Q_PROPERTY(QString selectedPath READ selectedPath NOTIFY changed)
    Q_PROPERTY(QString crumbs READ crumbs NOTIFY changed)
    Q_PROPERTY(bool listMode READ listMode NOTIFY changed)
    Q_PROPERTY(bool newestFirst READ newestFirst NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(int gridColumnCount READ gridColumnCount NOTIFY changed)
public:
    // For QML: both holders and the services come from the service locator.
    explicit LocalGalleryDesktopController(QObject* parent = nullptr);
    LocalGalleryDesktopController(std::shared_ptr<LocalGalleryBloc> gallery,
                                  std::shared_ptr<LocalFoldersCubit> folders,
                                  std::shared_ptr<IDialogsService> dialogs,
                                  std::shared_ptr<ISnackbarService> snackbar, QObject* parent = nullptr);
    ~LocalGalleryDesktopController() override;

    LocalGalleryBloc* gallery() const { return m_gallery.get(); }
    LocalFoldersCubit* foldersCubit() const { return m_folders.get(); }
    VariantRowsModel* folders() const { return m_folderRows; }
    VariantRowsModel* listRows() const { return m_listRows; }
    VariantRowsModel* gridRows() const { return m_gridRows; }

    bool mediaLoaded() const { return m_gallery->state().isLoaded(); }
    QString folderName() const;
    QString statisticsLine() const;
    bool selectionMode() const { return mediaLoaded() && m_gallery->state().isSelectionMode; }
    int selectedCount() const { return mediaLoaded() ? m_gallery->state().selectedCount() : 0; }
    bool sending() const { return mediaLoaded() && m_gallery->state().isSending; }
    bool canSend() const { return selectedCount() >= 1 && !sending(); }
    QString selectionSummary() const;
    bool selectionHasPhoto() const;
    bool selectionHasVideo() const;
    qint64 selectedBytes() const { return mediaLoaded() ? m_gallery->state().selectedBytes() : 0; }
    int notInStowenCount() const;
    bool hasSelectedPath() const { return m_folders->state().selectedPath.has_value(); }
    QString selectedPath() const { return m_folders->state().selectedPath.value_or(QString()); }
    QString crumbs() const;
    bool listMode() const { return m_listMode; }
    bool newestFirst() const { return m_newestFirst; }
    // "empty", "loading", "error" (the folder could not be opened), "list" or "grid".
    QString body() const;
    int gridColumnCount() const { return m_gridColumns; }

    // floor(width / 160) within 3..8, for the width the grid hands over.
    static int columnsForWidth(double width);
    // The path's components without separators; five or more become "/../" and the last four.
    static QStringList crumbsOf(const QString& path);
    // Day groups as shown: as loaded for newest first, else reversed with reversed files.
    static QList<LocalMediaDayGroupEntity> orderedDayGroups(const QList<LocalMediaDayGroupEntity>& groups,
                                                            bool newestFirst);

    Q_INVOKABLE void selectFolder(const QString& path);
    // The folder dialog over the window of `context`, the view's item (this controller is no item:
    // a dialog given it would never show).
    Q_INVOKABLE void chooseFolder(QObject* context);
    Q_INVOKABLE void addPickedFolder(const QString& path);
    Q_INVOKABLE void selectAllNew();
    Q_INVOKABLE void enterSelection();
    Q_INVOKABLE void exitSelection();
    Q_INVOKABLE void rowTapped(const QString& path);
    Q_INVOKABLE void selectorTapped(const QString& path);
    Q_INVOKABLE void tileLongPressed(const QString& path);
    // The viewer's arguments for the file at index of the folder's files as loaded (newest first).
    Q_INVOKABLE QVariant viewerArguments(int index) const;
    // Absent values: an empty target context, family id or album id below 1.
    Q_INVOKABLE void send(const QString& targetContext, qint64 familyId, qint64 albumId);
    Q_INVOKABLE void setListMode(bool list);
    Q_INVOKABLE void toggleSort();
    Q_INVOKABLE void setGridWidth(double width);
    Q_INVOKABLE void buyStorageChosen();
    // After a failed folder opening: opens the selected folder again.
    Q_INVOKABLE void retry();
    Q_INVOKABLE QString formatBytes(qint64 bytes) const;
    void close();

signals:
    void changed();
    void quotaExceeded(qint64 neededBytes, qint64 availableBytes);
    void openFileRequested(const QString& path, int index);

private:
    void onFolders();
    void onGallery();
    void openSelectedFolder();
    void rebuildRows();
    QVariantMap fileRow(const LocalMediaFileEntity& file) const;

    std::shared_ptr<LocalGalleryBloc> m_gallery;
    std::shared_ptr<LocalFoldersCubit> m_folders;
    std::shared_ptr<IDialogsService> m_dialogs;
    std::shared_ptr<ISnackbarService> m_snackbar;
    VariantRowsModel* m_folderRows;
    VariantRowsModel* m_listRows;
    VariantRowsModel* m_gridRows;
    std::optional<QString> m_lastSelectedPath;
    bool m_listMode = true;
    bool m_newestFirst = true;
    int m_gridColumns = 3;
};
