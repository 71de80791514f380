import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Source folder button, the library and recent folders, and the select-all-new box.
Item {
    id: sidebar
    property LocalGalleryDesktopController controller

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 18
        spacing: 10
        AppText {
            textStyle: Theme.styles.mini
            upperCase: true
            color: Theme.colors.textFaint
            rawText: L10n.current.localSourceFolder
        }
        GoldCtaButton {
            objectName: "localChooseFolder"
            Layout.fillWidth: true
            buttonHeight: 40
            label: L10n.current.localChooseFolder.toUpperCase()
            onActivated: sidebar.controller.chooseFolder(sidebar)
        }
        ListView {
            id: folderList
            objectName: "localFolderList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: sidebar.controller.folders
            header: AppText {
                height: 32
                verticalAlignment: Text.AlignBottom
                textStyle: Theme.styles.mini
                upperCase: true
                color: Theme.colors.textFaint
                rawText: L10n.current.localLibrarySection
            }
            delegate: Column {
                width: folderList.width
                Item {
                    visible: model.firstRecent
                    width: parent.width
                    height: visible ? 52 : 0
                    AppText {
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 6
                        textStyle: Theme.styles.mini
                        upperCase: true
                        color: Theme.colors.textFaint
                        rawText: L10n.current.localRecentFoldersSection
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 36
                    radius: Theme.radius.control
                    color: model.selected ? Theme.colors.goldFade : "transparent"
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        spacing: 10
                        AppIcon {
                            name: "folder"
                            size: 16
                            color: model.selected ? Theme.colors.gold : Theme.colors.textDim
                        }
                        AppText {
                            Layout.fillWidth: true
                            rawText: model.name
                            textStyle: Theme.styles.rowTitle
                            color: model.selected ? Theme.colors.gold : Theme.colors.text
                        }
                        AppText {
                            visible: model.count > 0
                            rawText: String(model.count)
                            textStyle: Theme.styles.mini
                            color: Theme.colors.textFaint
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: sidebar.controller.selectFolder(model.path)
                    }
                }
            }
        }
        Rectangle {
            objectName: "localSelectAllNew"
            visible: sidebar.controller.notInStowenCount > 0
            Layout.fillWidth: true
            implicitHeight: 64
            radius: Theme.radius.control
            color: Theme.colors.surface
            border.color: Theme.colors.goldFade
            Column {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 14
                spacing: 4
                AppText {
                    textStyle: Theme.styles.mini
                    color: Theme.colors.gold
                    rawText: L10n.current.localNotInStowenCount(sidebar.controller.notInStowenCount).toUpperCase()
                }
                AppText {
                    textStyle: Theme.styles.rowTitle
                    rawText: L10n.current.localSelectAllNew + "  →"
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: sidebar.controller.selectAllNew()
            }
        }
    }
}
