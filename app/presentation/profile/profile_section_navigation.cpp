/*
 * Keeps the open page as an optional family id and four flags, from which view() picks the first
 * one set. Several may be set at once, so a move has to clear what outranks its target.
 * changePassword() clears only the edit flag and so relies on edit() having cleared the rest.
 */
#include "presentation/profile/profile_section_navigation.h"

ProfileSectionNavigation::View ProfileSectionNavigation::view() const {
    // Tests whether an id is present, so an id of 0 counts as open too.
    if (m_familyId)
        return View::FamilyDetail;
    if (m_joining)
        return View::Join;
    if (m_creating)
        return View::Create;
    if (m_changingPassword)
        return View::ChangePassword;
    if (m_editing)
        return View::Edit;
    return View::Profile;
}

void ProfileSectionNavigation::openFamily(qint64 id) {
    m_familyId = id;
    emit changed();
}

void ProfileSectionNavigation::join() {
    m_familyId.reset();
    m_creating = false;
    m_joining = true;
    emit changed();
}

void ProfileSectionNavigation::create() {
    m_familyId.reset();
    m_joining = false;
    m_creating = true;
    emit changed();
}

void ProfileSectionNavigation::openById(qint64 id) {
    m_joining = false;
    m_creating = false;
    m_familyId = id;
    emit changed();
}

void ProfileSectionNavigation::edit() {
    m_familyId.reset();
    m_joining = m_creating = m_changingPassword = false;
    m_editing = true;
    emit changed();
}

void ProfileSectionNavigation::changePassword() {
    m_editing = false;
    m_changingPassword = true;
    emit changed();
}

void ProfileSectionNavigation::backToEdit() {
    m_changingPassword = false;
    m_editing = true;
    emit changed();
}

void ProfileSectionNavigation::backToProfile() {
    m_familyId.reset();
    m_joining = m_creating = m_editing = m_changingPassword = false;
    // The view is already back on the profile when the reload is asked for.
    emit changed();
    emit reloadRequested();
}
