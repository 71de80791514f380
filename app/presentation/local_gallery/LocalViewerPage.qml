import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The files of this computer one at a time over the home: close, the file's name, the edit button for
// photos and the position; one page per file, built when shown; no paging while a photo is zoomed.
Page {
    id: page
    property string routeName: ""
    // A localViewerArgs: the files as the gallery shows them and the tapped one.
    property var argument: null
    objectName: "localViewerPage"
    background: Rectangle { color: Theme.colors.bgDeep }
    focus: true
    // The arrow keys page as soon as the viewer is shown.
    StackView.onActivated: forceActiveFocus()
    Component.onCompleted: forceActiveFocus()

    readonly property alias viewer: viewer
    LocalViewerController {
        id: viewer
        arguments: page.argument
    }

    function close() { page.StackView.view.pop() }

    Keys.onLeftPressed: if (!viewer.zoomed) pages.decrementCurrentIndex()
    Keys.onRightPressed: if (!viewer.zoomed) pages.incrementCurrentIndex()
    Keys.onEscapePressed: page.close()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        LocalViewerTopBarWidget {
            Layout.fillWidth: true
            title: viewer.title
            positionText: viewer.positionText
            canEdit: viewer.canEdit
            onCloseRequested: page.close()
            onEditRequested: viewer.edit(page)
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.colors.line
        }
        ListView {
            id: pages
            objectName: "viewerPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 200
            boundsBehavior: Flickable.StopAtBounds
            // Pages leaving the view are destroyed with their players.
            cacheBuffer: 0
            reuseItems: false
            interactive: !viewer.zoomed
            model: viewer.pages
            currentIndex: viewer.initialIndex
            Component.onCompleted: positionViewAtIndex(viewer.initialIndex, ListView.Beginning)
            onCurrentIndexChanged: viewer.currentIndex = currentIndex
            delegate: Loader {
                id: pageLoader
                required property var modelData
                required property int index
                width: pages.width
                height: pages.height
                readonly property bool current: ListView.isCurrentItem
                sourceComponent: modelData.isVideo ? videoPage : imagePage
                Component {
                    id: imagePage
                    LocalViewerImageWidget {
                        path: pageLoader.modelData.path
                        active: pageLoader.current
                        zoomed: viewer.zoomed && pageLoader.current
                        onZoomScaleChanged: if (pageLoader.current) viewer.reportScale(zoomScale)
                    }
                }
                Component {
                    id: videoPage
                    LocalViewerVideoWidget {
                        path: pageLoader.modelData.path
                    }
                }
            }
        }
    }

    // The blocking loader of a save: takes every input until the save ends.
    Rectangle {
        objectName: "viewerSaveLoader"
        anchors.fill: parent
        visible: viewer.saving
        color: Theme.barrier
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
        LoadIndicateWidget {
            anchors.centerIn: parent
            size: 50
        }
    }
}
