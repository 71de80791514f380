import QtQuick
import QtQuick.Layouts
import Quillane

// What the user's role allows with the family itself: the creator hands over the crown or deletes
// the family; everyone else may leave it.
ColumnLayout {
    id: actions
    property bool isCreator: false
    property bool desktop: true
    signal transferTapped()
    signal deleteTapped()
    signal leaveTapped()
    spacing: 8

    FamilyDetailSectionHeaderWidget {
        Layout.fillWidth: true
        desktop: actions.desktop
        title: actions.isCreator ? L10n.current.familyDetailActionsOwnerTitle : L10n.current.familyDetailActionsTitle
    }
    FamilyOutlineButtonWidget {
        objectName: "familyDetailTransferCrown"
        visible: actions.isCreator
        Layout.fillWidth: true
        buttonHeight: 40
        label: L10n.current.familyDetailTransferCrown
        iconAsset: "assets/vectors/icons/ic_crown.svg"
        onActivated: actions.transferTapped()
    }
    FamilyOutlineButtonWidget {
        objectName: "familyDetailDelete"
        visible: actions.isCreator
        Layout.fillWidth: true
        buttonHeight: 40
        danger: true
        label: L10n.current.familyDetailDeleteClan
        iconAsset: "assets/vectors/icons/trash.svg"
        onActivated: actions.deleteTapped()
    }
    FamilyOutlineButtonWidget {
        objectName: "familyDetailLeave"
        visible: !actions.isCreator
        Layout.fillWidth: true
        buttonHeight: 40
        danger: true
        label: L10n.current.familyDetailLeave
        iconAsset: "assets/vectors/icons/logout.svg"
        onActivated: actions.leaveTapped()
    }
}
