import QtQuick
import QtQuick.Layouts
import Quillane

// Create and join, full width; `desktop` selects the desktop looks.
ColumnLayout {
    id: actions
    property bool desktop: false
    signal createRequested()
    signal joinRequested()
    spacing: 12
    GoldCtaButton {
        objectName: "familyWelcomeCreate"
        Layout.fillWidth: true
        buttonHeight: 52
        label: L10n.current.familyWelcomeCreate
        leadingAsset: "assets/vectors/icons/plus.svg"
        onActivated: actions.createRequested()
    }
    FamilyOutlineButtonWidget {
        objectName: "familyWelcomeJoin"
        Layout.fillWidth: true
        buttonHeight: 52
        gold: actions.desktop
        label: L10n.current.familyWelcomeJoin
        iconAsset: "assets/vectors/icons/ic_clan_link.svg"
        onActivated: actions.joinRequested()
    }
}
