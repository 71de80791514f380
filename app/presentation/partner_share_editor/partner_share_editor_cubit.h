#pragma once

#include "domain/albums/albums_usecases.h"
#include "domain/global_gallery/global_gallery_usecases.h"
#include "domain/partners/partners_usecases.h"
#include "presentation/global_gallery/gallery_tree_source.h"
#include "presentation/partner_share_editor/partner_share_editor_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ISnackbarService;
class VariantRowsModel;

struct PartnerShareEditorDeps {
    std::shared_ptr<GetPartnerSharesUsecase> getShares;
    std::shared_ptr<FetchAlbumsUsecase> fetchAlbums;
    std::shared_ptr<FetchGlobalGalleryUsecase> fetchGallery;
    std::shared_ptr<UpdatePartnerSharesUsecase> update;
    std::shared_ptr<ISnackbarService> snackbar; // may be absent in tests
    static PartnerShareEditorDeps fromLocator();
};

// The locator's argument for an editor.
struct PartnerShareEditorArgs {
    qint64 partnerId = 0;
};

// The share editor of one partner: the user's personal albums and photos with what the partner may
// see, changed locally and applied in one save. The photos are the personal gallery 60 at a time;
// their tree is what the photo list lays out (GalleryTreeSource), the selected photos its selection.
// After a failed save the steps the server took count as saved, so the next save sends the rest.
class PartnerShareEditorCubit : public GalleryTreeSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for one partner by the locator: PartnerShareEditorHolder")
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(QObject* albums READ albumsModel CONSTANT)
    Q_PROPERTY(int selectedAlbumCount READ selectedAlbumCount NOTIFY stateChanged)
    Q_PROPERTY(int selectedPhotoCount READ selectedPhotoCount NOTIFY stateChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY stateChanged)
    Q_PROPERTY(bool emptySelection READ emptySelection NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY stateChanged)
    Q_PROPERTY(QString toastMessage READ toastMessage NOTIFY stateChanged)
    Q_PROPERTY(int toastCounter READ toastCounter NOTIFY stateChanged)
    Q_PROPERTY(bool hasPhotos READ hasPhotos NOTIFY stateChanged)
    Q_PROPERTY(bool photosLoading READ photosLoading NOTIFY stateChanged)
    Q_PROPERTY(bool photosNextLoading READ photosNextLoading NOTIFY stateChanged)
    Q_PROPERTY(bool photosReachedMax READ photosReachedMax NOTIFY stateChanged)
public:
    static constexpr int kPhotoPageSize = 60;

    PartnerShareEditorCubit(qint64 partnerId, PartnerShareEditorDeps deps, QObject* parent = nullptr);

    qint64 partnerId() const { return m_partnerId; }
    const PartnerShareEditorState& state() const { return m_state; }

    Q_INVOKABLE void load() { QCoro::connect(handleLoad(), this, [] {}); }
    Q_INVOKABLE void ensurePhotosLoaded() { QCoro::connect(handleEnsurePhotosLoaded(), this, [] {}); }
    Q_INVOKABLE void loadMorePhotos() { QCoro::connect(handleLoadMorePhotos(), this, [] {}); }
    Q_INVOKABLE void toggleAlbum(double albumId);
    Q_INVOKABLE void togglePhoto(double mediaId);
    // Deselecting an album the partner saw when the editor opened asks first.
    Q_INVOKABLE bool asksBeforeToggling(double albumId) const;
    Q_INVOKABLE void save(const QString& errorText) { QCoro::connect(handleSave(errorText), this, [] {}); }
    // A notice through the window's notice host.
    Q_INVOKABLE void showNotice(const QString& text);

    QCoro::Task<void> handleLoad();
    QCoro::Task<void> handleEnsurePhotosLoaded();
    QCoro::Task<void> handleLoadMorePhotos();
    QCoro::Task<void> handleSave(QString errorText);

    GalleryTree galleryTree() const override { return m_state.photoDays; }
    QSet<qint64> gallerySelectedIds() const override { return m_state.selectedMediaIds.members(); }

    QString statusName() const;
    QObject* albumsModel() const;
    int selectedAlbumCount() const { return int(m_state.selectedAlbumIds.size()); }
    int selectedPhotoCount() const { return int(m_state.selectedMediaIds.size()); }
    bool hasChanges() const { return m_state.hasChanges(); }
    bool emptySelection() const { return m_state.emptySelection(); }
    bool saving() const { return m_state.saving; }
    bool saved() const { return m_state.saved; }
    QString toastMessage() const { return m_state.toastMessage.value_or(QString()); }
    int toastCounter() const { return m_state.toastCounter; }
    bool hasPhotos() const { return !m_state.photoDays.isEmpty(); }
    bool photosLoading() const { return m_state.photosLoading; }
    bool photosNextLoading() const { return m_state.photosNextLoading; }
    bool photosReachedMax() const { return m_state.photosReachedMax; }

signals:
    void stateChanged();

private:
    void emitState(PartnerShareEditorState next);
    QCoro::Task<Result<GlobalGalleryResponseEntity>> fetchPhotos(qint64 page);

    qint64 m_partnerId;
    PartnerShareEditorDeps m_deps;
    PartnerShareEditorState m_state;
    VariantRowsModel* m_albumRows;
};

// The editor of one partner for a page: asks the locator for it when the partner id is set and keeps
// it while the page lives.
class PartnerShareEditorHolder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double partnerId READ partnerId WRITE setPartnerId NOTIFY cubitChanged)
    Q_PROPERTY(PartnerShareEditorCubit* cubit READ cubit NOTIFY cubitChanged)
public:
    using QObject::QObject;
    double partnerId() const { return m_cubit ? double(m_cubit->partnerId()) : 0; }
    // Once: an editor is made for one partner.
    void setPartnerId(double partnerId);
    PartnerShareEditorCubit* cubit() const { return m_cubit.get(); }

signals:
    void cubitChanged();

private:
    std::shared_ptr<PartnerShareEditorCubit> m_cubit;
};
