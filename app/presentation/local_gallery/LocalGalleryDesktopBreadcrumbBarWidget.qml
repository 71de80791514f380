import QtQuick
import QtQuick.Layouts
import Quillane

// The selected folder's path as crumbs, and the sort toggle.
Item {
    id: bar
    property LocalGalleryDesktopController controller
    implicitHeight: 44
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        spacing: 10
        AppIcon {
            name: "home"
            size: 16
        }
        AppText {
            objectName: "localCrumbs"
            Layout.fillWidth: true
            textStyle: Theme.styles.mini
            color: Theme.colors.textDim
            rawText: bar.controller.crumbs
        }
        Row {
            spacing: 6
            AppIcon {
                name: "sort"
                size: 14
                anchors.verticalCenter: parent.verticalCenter
            }
            AppText {
                objectName: "localSortToggle"
                anchors.verticalCenter: parent.verticalCenter
                textStyle: Theme.styles.mini
                upperCase: true
                color: Theme.colors.textDim
                rawText: bar.controller.newestFirst ? L10n.current.localSortNewest : L10n.current.localSortOldest
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: bar.controller.toggleSort()
                }
            }
        }
    }
}
