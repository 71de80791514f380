#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the desktop profile section shows in place of the profile: a family, joining, creating, the
// password change or the edit form, checked in that order. Starts cleared each time the section is
// built.
class ProfileSectionNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(View view READ view NOTIFY changed)
    Q_PROPERTY(qint64 openedFamilyId READ openedFamilyIdOrZero NOTIFY changed)
public:
    enum class View { Profile, FamilyDetail, Join, Create, ChangePassword, Edit };
    Q_ENUM(View)

    using QObject::QObject;

    View view() const;
    std::optional<qint64> openedFamilyId() const { return m_familyId; }
    qint64 openedFamilyIdOrZero() const { return m_familyId.value_or(0); }
    bool joining() const { return m_joining; }
    bool creating() const { return m_creating; }
    bool editing() const { return m_editing; }
    bool changingPassword() const { return m_changingPassword; }

    Q_INVOKABLE void openFamily(qint64 id);
    Q_INVOKABLE void join();
    Q_INVOKABLE void create();
    Q_INVOKABLE void openById(qint64 id);
    Q_INVOKABLE void edit();
    Q_INVOKABLE void changePassword();
    Q_INVOKABLE void backToEdit();
    Q_INVOKABLE void backToProfile();

signals:
    void changed();
    // Back on the profile: the profile and the families list are read again.
    void reloadRequested();

private:
    std::optional<qint64> m_familyId;
    bool m_joining = false;
    bool m_creating = false;
    bool m_editing = false;
    bool m_changingPassword = false;
};
