#pragma once

#include "core/services/snackbar_service.h"
#include "domain/auth/auth_usecases.h"
#include "domain/profile/profile_usecases.h"
#include "presentation/navigation/navigation_service.h"

#include <QDate>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// The signed-in user's profile: loads it, signs out and deletes the account. One instance serves the
// whole desktop home (the section and the sidebar footer); the narrow page makes its own.
class ProfileBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    // The last loaded profile as the screens read it (see profileView); empty before the first load.
    Q_PROPERTY(QVariantMap profile READ profile NOTIFY stateChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY stateChanged)
    Q_PROPERTY(QString avatarInitial READ avatarInitial NOTIFY stateChanged)
public:
    enum class Status { Initial, Loading, Loaded, Failure, SignedOut, AccountDeleted, DeleteAccountFailure };
    Q_ENUM(Status)

    struct Dependencies {
        std::shared_ptr<GetProfileUsecase> getProfile;
        std::shared_ptr<DeleteAccountUsecase> deleteAccount;
        std::shared_ptr<LogoutUsecase> logout;
        std::shared_ptr<ISnackbarService> snackbar;
        std::shared_ptr<INavigationService> navigation;
        std::function<QDate()> today = [] { return QDate::currentDate(); };
        static Dependencies fromLocator();
    };

    explicit ProfileBloc(QObject* parent = nullptr);
    ProfileBloc(Dependencies deps, QObject* parent = nullptr);

    Status status() const { return m_status; }
    QString message() const { return m_message; }
    bool loaded() const { return m_status == Status::Loaded; }
    QVariantMap profile() const { return m_view; }
    // The footer keeps showing the last loaded user while a reload runs.
    QString userName() const { return m_profile ? m_profile->username : QString(); }
    QString avatarInitial() const { return m_profile ? m_profile->avatarInitial() : QString(); }
    const std::optional<ProfileEntity>& entity() const { return m_profile; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void deleteAccount();

    QCoro::Task<void> handleLoad();
    QCoro::Task<void> handleSignOut();
    QCoro::Task<void> handleDeleteAccount();

    // The figures the screens show, worked out once per load.
    static QVariantMap profileView(const ProfileEntity& profile, const QDate& today);

signals:
    void stateChanged();

private:
    void emitStatus(Status status, QString message = {});
    void goToSignin();

    Dependencies m_deps;
    Status m_status = Status::Initial;
    QString m_message;
    std::optional<ProfileEntity> m_profile;
    QVariantMap m_view;
    int m_loadNumber = 0;
};
