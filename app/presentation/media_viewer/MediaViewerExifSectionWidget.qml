import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The details of the file on screen under "EXIF · METADATA": camera, resolution and shutter on the
// left, lens, type and location on the right; "—" for what is missing; a spinner while the summary
// loads. Where the file allows it the location entry offers the location editor ("Set" or "Change").
Rectangle {
    id: root
    required property MediaViewerSession session
    readonly property var exif: session.exif
    color: Theme.colors.background
    implicitHeight: content.implicitHeight + 24

    component GoldRule: Rectangle {
        height: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.35) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    component Caption: AppText {
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textFaint
    }
    component Value: AppText {
        textStyle: Theme.styles.code
        color: Theme.colors.text
    }
    component Entry: Column {
        property string label
        property string value
        property string key
        spacing: 2
        Caption { rawText: parent.label; width: parent.width }
        Value { objectName: "exifValue_" + parent.key; rawText: parent.value; width: parent.width }
    }
    component LocationButton: AbstractButton {
        id: pill
        property string label
        implicitWidth: pillRow.implicitWidth + 24
        implicitHeight: pillRow.implicitHeight + 12
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        background: Rectangle {
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            color: Theme.colors.goldFade
            border.width: 1
            border.color: Theme.colors.gold
        }
        contentItem: Item {
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 6
                VectorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12
                    height: 12
                    source: "assets/vectors/icons/map_pin.svg"
                    color: Theme.colors.gold
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    rawText: pill.label
                    upperCase: true
                    textStyle: Theme.styles.buttonGold
                    color: Theme.colors.gold
                }
            }
        }
    }

    Column {
        id: content
        x: 16
        y: 12
        width: root.width - 32
        spacing: 12

        Row {
            width: parent.width
            spacing: 8
            readonly property real ruleWidth: Math.max(0, (width - title.implicitWidth - (spinner.visible ? spinner.width + 8 : 0) - 16) / 2)
            GoldRule { width: parent.ruleWidth; anchors.verticalCenter: parent.verticalCenter }
            AppText {
                id: title
                objectName: "exifTitle"
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.mediaViewerExifMetadata
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
            LoadIndicateWidget {
                id: spinner
                objectName: "exifSpinner"
                anchors.verticalCenter: parent.verticalCenter
                size: 14
                visible: root.exif.loading === true
            }
            GoldRule { width: parent.ruleWidth; anchors.verticalCenter: parent.verticalCenter }
        }
        Row {
            width: parent.width
            spacing: 16
            readonly property real columnWidth: (width - 16) / 2
            Column {
                width: parent.columnWidth
                spacing: 8
                Entry { width: parent.width; key: "camera"; label: L10n.current.mediaViewerExifCamera; value: root.exif.camera || "—" }
                Entry { width: parent.width; key: "resolution"; label: L10n.current.mediaViewerExifResolution; value: root.exif.resolution || "—" }
                Entry { width: parent.width; key: "shutter"; label: L10n.current.mediaViewerExifShutter; value: root.exif.shutter || "—" }
            }
            Column {
                width: parent.columnWidth
                spacing: 8
                Entry { width: parent.width; key: "lens"; label: L10n.current.mediaViewerExifLens; value: root.exif.lens || "—" }
                Entry { width: parent.width; key: "type"; label: L10n.current.mediaViewerExifSize; value: root.exif.type || "—" }
                Column {
                    objectName: "exifLocationEntry"
                    width: parent.width
                    spacing: 2
                    readonly property bool editable: root.exif.editable === true
                    readonly property string place: root.exif.location || ""
                    Caption { rawText: L10n.current.mediaViewerExifLocation; width: parent.width }
                    Value {
                        objectName: "exifValue_location"
                        width: parent.width
                        visible: !parent.editable || parent.place !== ""
                        rawText: parent.place !== "" ? parent.place : "—"
                    }
                    Item { width: 1; height: 2; visible: parent.editable && parent.place !== "" }
                    LocationButton {
                        objectName: "exifLocationButton"
                        visible: parent.editable
                        label: parent.place !== "" ? L10n.current.locationEditorChangeAction : L10n.current.locationEditorSetAction
                        onClicked: root.session.openLocationEditor()
                    }
                }
            }
        }
    }
}
