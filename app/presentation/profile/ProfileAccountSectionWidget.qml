import QtQuick
import Quillane

// Sign out and delete account, each behind its confirmation, and the warning of what deletion erases.
Column {
    id: account
    property var profile: ({})
    // Families the user owns, shown in the deletion summary; below 0 leaves that row out.
    property int ownedFamilies: -1
    signal signOutConfirmed()
    signal deleteConfirmed()
    // For tests: the dialog open now, if any.
    property var openDialog: null
    objectName: "profileAccount"
    spacing: 10

    readonly property ConfirmSignOutDialog signOutQuestion: ConfirmSignOutDialog { }
    function askSignOut() {
        openDialog = signOutQuestion.open(account, function(confirmed) {
            account.openDialog = null
            if (confirmed)
                account.signOutConfirmed()
        })
    }
    function askDelete() {
        openDialog = deleteDialog.createObject(account, {
            email: profile.email || "",
            totalFiles: profile.totalFiles || 0,
            usedBytes: profile.usedBytes || 0,
            ownedFamilies: account.ownedFamilies
        })
        openDialog.answered.connect(function(value) {
            account.openDialog = null
            if (value === true)
                account.deleteConfirmed()
        })
        openDialog.open()
    }

    Component {
        id: deleteDialog
        ProfileDeleteAccountDialog {}
    }

    AppText {
        rawText: L10n.current.settingsSectionAccount
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    ProfileOutlinedButton {
        objectName: "profileSignOutButton"
        width: parent.width
        buttonHeight: 48
        label: L10n.current.profileSignOut
        iconAsset: "assets/vectors/icons/logout.svg"
        tint: Theme.colors.textDim
        onActivated: account.askSignOut()
    }
    Rectangle {
        objectName: "profileDeleteButton"
        width: parent.width
        height: 48
        radius: Theme.radius.control
        color: deleteHover.hovered ? Theme.colors.dangerSoft : "transparent"
        border.width: 1
        border.color: Theme.colors.danger
        Row {
            anchors.centerIn: parent
            spacing: 8
            VectorIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: "assets/vectors/icons/alert.svg"
                color: Theme.colors.danger
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.profileDeleteAccount
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: Theme.colors.danger
            }
            VectorIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: "assets/vectors/icons/trash.svg"
                color: Theme.colors.danger
            }
        }
        HoverHandler { id: deleteHover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: account.askDelete() }
    }
    AppText {
        objectName: "profileDeleteWarning"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.profileDeleteWarning(ProfileFormat.grouped(account.profile.totalFiles || 0, L10n.languageCode))
        upperCase: true
        textStyle: Theme.styles.credit
        color: Theme.colors.danger
        wrapMode: Text.Wrap
    }
}
