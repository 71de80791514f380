import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The media viewer: the fullscreen layout (how every viewer opens) or the windowed one with the top
// bar, the content, the EXIF row and the filmstrip. Its session comes from the opener that pushed it;
// closing the page closes the session.
Page {
    id: page
    property string routeName
    objectName: "mediaViewerPage"
    property MediaViewerSession session: MediaViewerOpener.takeSession(page)
    // The fullscreen layout is a black page over the whole window, the title bar's place included.
    readonly property bool coversWindowChrome: page.session !== null && page.session.isFullscreen
    background: Rectangle { color: page.session && page.session.isFullscreen ? "black" : Theme.colors.bgDeep }

    function close() {
        if (StackView.view && StackView.view.currentItem === page)
            StackView.view.pop()
    }

    // An emptied viewer (its last file moved out) closes after the frame.
    Connections {
        target: page.session
        function onStateChanged() { if (page.session.isEmpty) Qt.callLater(page.close) }
    }
    Component.onDestruction: if (session) session.close()

    Loader {
        anchors.fill: parent
        active: page.session !== null && !page.session.isEmpty
        sourceComponent: page.session && page.session.isFullscreen ? fullscreen : windowed
    }

    Component {
        id: fullscreen
        MediaViewerFullscreenWidget {
            objectName: "viewerFullscreen"
            session: page.session
            onBack: page.close()
        }
    }

    Component {
        id: windowed
        Item {
            objectName: "viewerWindowed"
            Column {
                anchors.fill: parent
                MediaViewerAppBarWidget { id: bar; width: parent.width; session: page.session; onBack: page.close() }
                AppDivider { width: parent.width }
                MediaViewerContentWidget {
                    objectName: "viewerContent"
                    width: parent.width
                    height: parent.height - bar.height - exif.height - strip.height - 3
                    session: page.session
                }
                AppDivider { width: parent.width }
                MediaViewerExifSectionWidget { id: exif; width: parent.width; session: page.session }
                AppDivider { width: parent.width }
                MediaViewerFilmstripWidget { id: strip; width: parent.width; height: 80; session: page.session }
            }
            // While an edit is uploaded and applied.
            Rectangle {
                anchors.fill: parent
                visible: page.session.isEditing
                color: Qt.rgba(Theme.colors.bgDeep.r, Theme.colors.bgDeep.g, Theme.colors.bgDeep.b, 0.72)
                LoadIndicateWidget { anchors.centerIn: parent; size: 50 }
                TapHandler { }
            }
        }
    }
}
