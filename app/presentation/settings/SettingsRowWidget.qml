import QtQuick
import QtQuick.Layouts
import Quillane

// One row of a settings card: icon, title, subtitle (in capitals) and a trailing part; with
// `tappable` a tap anywhere on it runs tapped(). `divider` draws the thin line above it.
Item {
    id: row
    property string icon
    property string title
    property string subtitle
    property bool tappable: false
    property bool divider: false
    default property alias trailing: trailingSlot.data
    signal tapped()

    Layout.fillWidth: true
    implicitHeight: Math.max(56, texts.implicitHeight + 24)

    Rectangle {
        visible: row.divider
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: 1
        color: Theme.colors.lineSoft
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: 4
        color: Theme.colors.surface2
        visible: row.tappable && hover.hovered
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 14
        VectorIcon {
            visible: row.icon !== ""
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            source: row.icon
            color: Theme.colors.textDim
        }
        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            spacing: 2
            AppText {
                Layout.fillWidth: true
                rawText: row.title
                textStyle: Theme.styles.bodyMedium
                color: Theme.colors.text
                maximumLineCount: 1
            }
            AppText {
                visible: row.subtitle !== ""
                Layout.fillWidth: true
                rawText: row.subtitle
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textFaint
                maximumLineCount: 1
            }
        }
        Row {
            id: trailingSlot
            Layout.alignment: Qt.AlignVCenter
            spacing: 10
        }
    }
    HoverHandler { id: hover; enabled: row.tappable; cursorShape: Qt.PointingHandCursor }
    TapHandler { enabled: row.tappable; onTapped: row.tapped() }
}
