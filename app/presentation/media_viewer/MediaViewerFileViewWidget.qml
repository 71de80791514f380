import QtQuick
import Quillane

// The file on screen in either layout, made afresh whenever its identity in that layout changes (the
// session's windowedView or fullscreenView): a photo is the image view, a video the streamed video
// with its controls. Flings go to the session's content controller; a tap shows the navigation.
Item {
    id: root
    required property MediaViewerSession session
    // The fullscreen layout: the video's fullscreen button shows "exit" and its end is reported.
    property bool fullscreen: false
    signal doubleTapped()
    // The video's fullscreen button.
    signal toggleFullscreenRequested()
    // A video played to its end (fullscreen only; once per opened player).
    signal videoEnded()

    // The view on screen (null between two).
    property Item shown: null

    Repeater {
        model: root.fullscreen ? root.session.fullscreenView : root.session.windowedView
        onItemAdded: (index, item) => root.shown = item
        onItemRemoved: (index, item) => { if (root.shown === item) root.shown = null }
        Item {
            id: holder
            width: root.width
            height: root.height
            // This view's file: the view of the file that goes away keeps its own.
            required property var file
            readonly property bool photoLoading: view.item !== null && view.item.photoLoading === true
            Loader {
                id: view
                anchors.fill: parent
                sourceComponent: holder.file.isVideo ? videoView : imageView
            }
            Component {
                id: imageView
                MediaViewerImageWidget {
                    objectName: "viewerImage"
                    file: holder.file
                    // Chosen again whenever the file (a new version of it) or the window changes.
                    screenUrl: holder.file.id !== undefined
                               ? root.session.screenUrl(Screen.devicePixelRatio,
                                                        root.Window.window ? root.Window.window.width : root.width,
                                                        root.Window.window ? root.Window.window.height : root.height)
                               : ""
                    onFlung: (vx, vy) => root.session.content.fling(vx, vy)
                    onTapped: root.session.content.pointerReleased()
                    onDoubleTapped: root.doubleTapped()
                }
            }
            Component {
                id: videoView
                MediaViewerVideoWidget {
                    objectName: "viewerVideo"
                    file: holder.file
                    isFullscreen: root.fullscreen
                    onFlung: (vx, vy) => root.session.content.fling(vx, vy)
                    onTapped: root.session.content.pointerReleased()
                    onDoubleTapped: root.doubleTapped()
                    onToggleFullscreen: root.toggleFullscreenRequested()
                    onVideoEnded: if (root.fullscreen) root.videoEnded()
                }
            }
        }
    }
    // The photo's loading mark, centred while its rendition is on its way: one for every photo shown,
    // so that stepping through photos makes no new one.
    LoadIndicateWidget {
        anchors.centerIn: parent
        size: 50
        visible: root.shown !== null && root.shown.photoLoading
    }
}
