import QtQuick
import QtQuick.Controls
import Quillane

// The album page's bar: back, the album's name with "{count} items · {size}", and one outlined
// button per allowed album action (edit, share, setLocation, removePhotos, delete).
Item {
    id: bar
    property var album
    property var allowedActions: []
    signal backTapped()
    signal actionTapped(string action)
    objectName: "albumDetailAppBar"
    height: 64

    readonly property var actionTable: [
        { key: "edit", icon: "edit", label: L10n.current.albumMenuEdit },
        { key: "share", icon: "share", label: L10n.current.albumMenuShare },
        { key: "setLocation", icon: "place", label: L10n.current.albumMenuSetLocation },
        { key: "removePhotos", icon: "photo", label: L10n.current.albumMenuRemovePhotos },
        { key: "delete", icon: "delete", label: L10n.current.albumMenuDelete }
    ]

    BorderedBackButton {
        id: back
        objectName: "albumDetailBack"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 32
        iconSize: 16
        hasAction: true
        onActivated: bar.backTapped()
    }
    Column {
        anchors.left: back.right
        anchors.leftMargin: 12
        anchors.right: actions.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            objectName: "albumDetailTitle"
            width: parent.width
            rawText: bar.album ? AlbumFormat.displayName(bar.album, bar.album.hasFamilyId) : ""
            textStyle: Theme.styles.h2
            color: Theme.colors.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppText {
            objectName: "albumDetailMeta"
            width: parent.width
            rawText: bar.album ? L10n.current.albumDetailItemsMeta(bar.album.itemCount, Validators.bytes(bar.album.sizeBytes)) : ""
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.gold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Repeater {
            model: bar.actionTable.filter(a => bar.allowedActions.indexOf(a.key) >= 0)
            Rectangle {
                required property var modelData
                objectName: "albumAction_" + modelData.key
                width: 32
                height: 32
                radius: Theme.clampRadius(Theme.radius.button, width, height)
                color: "transparent"
                border.width: 1
                border.color: Theme.colors.line
                AppIcon {
                    anchors.centerIn: parent
                    name: parent.modelData.icon
                    size: 16
                    color: parent.modelData.key === "delete" ? Theme.colors.danger : Theme.colors.textDim
                }
                MouseArea {
                    id: hover
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: bar.actionTapped(parent.modelData.key)
                }
                ToolTip.visible: hover.containsMouse
                ToolTip.text: modelData.label
            }
        }
    }
}
