import QtQuick
import QtQuick.Controls
import Quillane

// The loaded profile on the desktop: header, then hero, dossier, the partners row and activity on the
// left, families and the account on the right (one above the other below 900 px).
Item {
    id: layout
    property ProfileBloc bloc
    property var profile: ({})
    // The section's families list.
    property FamiliesListBloc families: null
    signal editRequested()
    signal createRequested()
    signal joinRequested()
    signal familyOpened(real familyId)
    readonly property bool twoColumns: width >= 900
    readonly property alias account: accountSection
    objectName: "profileDesktopLayout"

    Item {
        id: header
        x: 32
        y: 24
        width: parent.width - 64
        height: 48
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            rawText: L10n.current.profile
            textStyle: Theme.styles.h1
            color: Theme.colors.text
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            GoldCtaButton {
                id: editButton
                objectName: "profileEditButton"
                anchors.verticalCenter: parent.verticalCenter
                buttonHeight: 40
                label: L10n.current.profileEditProfile
                leadingAsset: "assets/vectors/icons/edit.svg"
                CoachMark.key: CoachMarkKeys.profileEditKey
                onActivated: layout.editRequested()
            }
            CoachMarkHelpButtonWidget {
                objectName: "profileHelpButton"
                anchors.verticalCenter: parent.verticalCenter
                targets: function() {
                    return [{ key: CoachMarkKeys.profileEditKey, title: L10n.current.coachProfileTitle, body: L10n.current.coachProfileDesc }]
                }
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "profileScroller"
        anchors.top: header.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: columns.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar {}

        Item {
            id: columns
            x: 32
            width: scroller.width - 64
            readonly property real gap: 24
            readonly property real leftWidth: layout.twoColumns ? (width - gap) * 2 / 3 : width
            readonly property real rightWidth: layout.twoColumns ? (width - gap) / 3 : width
            height: layout.twoColumns ? Math.max(left.height, right.height) : left.height + gap + right.height

            Column {
                id: left
                width: columns.leftWidth
                spacing: 24
                ProfileHeroWidget {
                    width: parent.width
                    profile: layout.profile
                }
                ProfileDossierWidget {
                    width: parent.width
                    profile: layout.profile
                }
                ProfilePartnersRowWidget {
                    width: parent.width
                }
                ProfileActivityCardWidget {
                    visible: layout.profile.hasActivity === true
                    width: parent.width
                    profile: layout.profile
                }
            }
            Column {
                id: right
                objectName: "profileRightColumn"
                x: layout.twoColumns ? columns.leftWidth + columns.gap : 0
                y: layout.twoColumns ? 0 : left.height + columns.gap
                width: columns.rightWidth
                spacing: 32
                ProfileFamiliesSectionWidget {
                    width: parent.width
                    bloc: layout.families
                    onCreateRequested: layout.createRequested()
                    onJoinRequested: layout.joinRequested()
                    onOpenRequested: function(familyId) { layout.familyOpened(familyId) }
                }
                ProfileAccountSectionWidget {
                    id: accountSection
                    width: parent.width
                    profile: layout.profile
                    ownedFamilies: layout.families ? ProfileFormat.ownedFamilies(layout.families.state.families) : 0
                    onSignOutConfirmed: layout.bloc.signOut()
                    onDeleteConfirmed: layout.bloc.deleteAccount()
                }
            }
        }
    }
}
