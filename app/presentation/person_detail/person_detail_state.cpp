/*
 * Turns the tab and the faces status into the strings that the bloc's tab and facesStatus
 * properties give to QML.
 */
#include "presentation/person_detail/person_detail_state.h"

QString personDetailTabName(PersonDetailTab tab) {
    return tab == PersonDetailTab::faces ? QStringLiteral("faces") : QStringLiteral("photos");
}

QString personFacesStatusName(PersonFacesStatus status) {
    switch (status) {
    case PersonFacesStatus::initial:
        return QStringLiteral("initial");
    case PersonFacesStatus::loading:
        return QStringLiteral("loading");
    case PersonFacesStatus::loaded:
        return QStringLiteral("loaded");
    case PersonFacesStatus::failure:
        return QStringLiteral("failure");
    }
    // Reached only by a value outside the four enumerators; the result is a null string.
    return {};
}
