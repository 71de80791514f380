import QtQuick
import Quillane

// The user's families: the count, New clan and Join, then the list. The families list lands with the
// families section; until then `list` is empty and the count reads 0.
Column {
    id: families
    // The families list body and its count; swapped for the families list when it lands.
    property Component list: null
    property int count: 0
    signal createRequested()
    signal joinRequested()
    objectName: "profileFamilies"
    spacing: 12

    // The buttons move under the count when both do not fit on one line.
    Flow {
        width: parent.width
        spacing: 8
        Item {
            width: Math.max(eyebrow.implicitWidth + 12, families.width - buttons.width - 8 > eyebrow.implicitWidth + 12 ? families.width - buttons.width - 8 : 0)
            height: 32
            AppText {
                id: eyebrow
                objectName: "familiesEyebrow"
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.familiesListTitle + " · " + families.count
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textDim
            }
        }
        Row {
            id: buttons
            spacing: 8
            ProfileOutlinedButton {
                objectName: "familiesNewClan"
                label: L10n.current.familiesListNewFamily
                iconAsset: "assets/vectors/icons/plus.svg"
                onActivated: families.createRequested()
            }
            ProfileOutlinedButton {
                objectName: "familiesJoin"
                label: L10n.current.profileFamiliesJoin
                iconAsset: "assets/vectors/icons/ic_clan_link.svg"
                onActivated: families.joinRequested()
            }
        }
    }
    Loader {
        width: parent.width
        sourceComponent: families.list
    }
}
