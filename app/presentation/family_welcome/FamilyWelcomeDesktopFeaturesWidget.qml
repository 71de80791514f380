import QtQuick
import QtQuick.Layouts
import Quillane

// The three features of the desktop welcome: one row of equal cards of equal height.
RowLayout {
    id: features
    spacing: 12
    readonly property var items: [
        { icon: "assets/vectors/icons/ic_crown.svg", text: L10n.current.familyWelcomeFeatureOwner },
        { icon: "assets/vectors/icons/database.svg", text: L10n.current.familyWelcomeFeatureStorage },
        { icon: "assets/vectors/icons/shield.svg", text: L10n.current.familyWelcomeFeatureRoles }
    ]
    readonly property real cardHeight: {
        let tallest = 0
        for (let i = 0; i < cards.count; ++i)
            if (cards.itemAt(i))
                tallest = Math.max(tallest, cards.itemAt(i).contentHeight)
        return tallest + 32
    }
    Repeater {
        id: cards
        model: features.items
        Rectangle {
            readonly property real contentHeight: column.implicitHeight
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: features.cardHeight
            radius: Theme.radius.media
            color: Theme.colors.surface
            border.width: 1
            border.color: Theme.colors.line
            ColumnLayout {
                id: column
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                spacing: 10
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 34
                    Layout.preferredHeight: 34
                    radius: Theme.radius.media
                    color: Theme.colors.goldFade
                    border.width: 1
                    border.color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.2)
                    VectorIcon {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        source: modelData.icon
                        color: Theme.colors.gold
                    }
                }
                AppText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    textStyle: Theme.styles.bodySm
                    rawText: modelData.text
                    color: Theme.colors.textDim
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
