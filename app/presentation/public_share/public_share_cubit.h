#pragma once

#include "domain/public_share/public_share_entities.h"
#include "presentation/albums/album_media_model.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class GetPublicShareUsecase;

// In this order: the first fetch runs, the password gate, the items, the error page.
enum class PublicShareStatus { loading, gate, loaded, error };

struct PublicShareState {
    PublicShareStatus status = PublicShareStatus::loading;
    std::optional<PublicShareEntity> share;
    bool wrongPassword = false;
    bool checkingPassword = false; // a password request runs
    std::optional<int> errorStatusCode;

    // A copy with the given values; a share or status code not given keeps the current one.
    PublicShareState copyWith(std::optional<PublicShareStatus> status, std::optional<PublicShareEntity> share,
                              std::optional<bool> wrongPassword, std::optional<bool> checkingPassword,
                              std::optional<int> errorStatusCode) const;
    bool operator==(const PublicShareState&) const = default;
};

struct PublicShareCubitDeps {
    std::shared_ptr<GetPublicShareUsecase> getShare;
    // The full-screen viewer over these files at this index, with no item actions.
    std::function<void(MediaFileList files, int index)> openViewer;
    static PublicShareCubitDeps fromLocator();
};

// The public link viewer's state holder, one per opened page: the link fetched without the session,
// again with the password the gate was given, and the tapped item opened in the viewer. The items'
// pictures and videos load without the session too, in the grid and in the viewer.
class PublicShareCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool wrongPassword READ wrongPassword NOTIFY stateChanged)
    Q_PROPERTY(bool checkingPassword READ checkingPassword NOTIFY stateChanged)
    Q_PROPERTY(int errorStatusCode READ errorStatusCodeNumber NOTIFY stateChanged) // 0: none
    Q_PROPERTY(int photoCount READ photoCount NOTIFY stateChanged)
    Q_PROPERTY(int videoCount READ videoCount NOTIFY stateChanged)
    Q_PROPERTY(bool allowDownload READ allowDownload NOTIFY stateChanged)
    Q_PROPERTY(AlbumMediaModel* files READ files CONSTANT)
public:
    explicit PublicShareCubit(PublicShareCubitDeps deps, QObject* parent = nullptr);
    ~PublicShareCubit() override;

    const PublicShareState& state() const { return m_state; }
    const QString& publicId() const { return m_publicId; }

    // Remembers the id and fetches the link without a password.
    Q_INVOKABLE void load(const QString& publicId);
    // The gate's submit: fetches again with the text exactly as typed. An empty text, or a submit
    // while a check runs, does nothing (false).
    Q_INVOKABLE bool submitPassword(const QString& password);
    // The viewer over all items at this one.
    Q_INVOKABLE void openItem(int index);

    QString statusName() const;
    bool wrongPassword() const { return m_state.wrongPassword; }
    bool checkingPassword() const { return m_state.checkingPassword; }
    int errorStatusCodeNumber() const { return m_state.errorStatusCode.value_or(0); }
    int photoCount() const { return m_state.share ? m_state.share->photoCount() : 0; }
    int videoCount() const { return m_state.share ? m_state.share->videoCount() : 0; }
    bool allowDownload() const { return m_state.share && m_state.share->allowDownload; }
    AlbumMediaModel* files() const { return m_files; }

signals:
    void stateChanged();

private:
    QCoro::Task<void> fetch(std::optional<QString> password);
    void emitState(PublicShareState next);

    PublicShareCubitDeps m_deps;
    PublicShareState m_state;
    QString m_publicId;
    AlbumMediaModel* m_files;
    // The items' addresses as a visitor's while the page lives (the viewer opens above it).
    std::shared_ptr<void> m_visitorAddresses;
};
