import QtQuick
import QtQuick.Layouts
import Quillane

// The column headers of the file list.
Item {
    implicitHeight: 36
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 0
        Item { Layout.preferredWidth: 90 }
        AppText { Layout.fillWidth: true; textStyle: Theme.styles.mini; upperCase: true; color: Theme.colors.textFaint; rawText: L10n.current.localColumnName }
        AppText { Layout.preferredWidth: 116; textStyle: Theme.styles.mini; upperCase: true; color: Theme.colors.textFaint; rawText: L10n.current.localColumnDimensions }
        AppText { Layout.preferredWidth: 128; textStyle: Theme.styles.mini; upperCase: true; color: Theme.colors.textFaint; rawText: L10n.current.localColumnCaptured }
        AppText { Layout.preferredWidth: 84; textStyle: Theme.styles.mini; upperCase: true; color: Theme.colors.textFaint; rawText: L10n.current.localColumnSize }
        AppText { Layout.preferredWidth: 108; textStyle: Theme.styles.mini; upperCase: true; color: Theme.colors.textFaint; rawText: L10n.current.localColumnStatus }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.colors.line
    }
}
