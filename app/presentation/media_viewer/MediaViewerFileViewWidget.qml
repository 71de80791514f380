import QtQuick
import Quillane

// The file on screen in either layout, made afresh whenever its identity (`viewKey`) changes: a photo
// is the image view, a video (until the player comes) its thumbnail with the play mark. Flings go to
// the session's content controller; a tap shows the navigation.
Item {
    id: root
    required property MediaViewerSession session
    property string viewKey: ""
    signal doubleTapped()

    Repeater {
        model: root.viewKey !== "" ? [root.viewKey] : []
        Item {
            id: holder
            width: root.width
            height: root.height
            readonly property var file: root.session.current
            Loader {
                anchors.fill: parent
                sourceComponent: holder.file.isVideo ? videoView : imageView
            }
            Component {
                id: imageView
                MediaViewerImageWidget {
                    objectName: "viewerImage"
                    file: holder.file
                    screenUrl: root.session.screenUrl(Screen.devicePixelRatio,
                                                      root.Window.window ? root.Window.window.width : root.width,
                                                      root.Window.window ? root.Window.window.height : root.height)
                    onFlung: (vx, vy) => root.session.content.fling(vx, vy)
                    onTapped: root.session.content.pointerReleased()
                    onDoubleTapped: root.doubleTapped()
                }
            }
            Component {
                id: videoView
                Item {
                    objectName: "viewerVideo"
                    MediaViewerVideoPlaceholderWidget { anchors.fill: parent; file: holder.file }
                    DragHandler {
                        target: null
                        property point lastVelocity: Qt.point(0, 0)
                        onActiveChanged: {
                            if (active)
                                lastVelocity = Qt.point(0, 0)
                            else
                                root.session.content.fling(lastVelocity.x, lastVelocity.y)
                        }
                        onCentroidChanged: if (active) lastVelocity = Qt.point(centroid.velocity.x, centroid.velocity.y)
                    }
                    TapHandler {
                        onTapped: root.session.content.pointerReleased()
                        onDoubleTapped: root.doubleTapped()
                    }
                }
            }
        }
    }
}
