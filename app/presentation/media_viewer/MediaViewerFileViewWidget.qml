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
                    PointerVelocityTracker { id: velocity }
                    DragHandler {
                        target: null
                        onActiveChanged: {
                            if (active) {
                                velocity.reset()
                            } else {
                                const v = velocity.velocity()
                                root.session.content.fling(v.x, v.y)
                            }
                        }
                        onCentroidChanged: if (active) velocity.add(centroid.position.x, centroid.position.y, Date.now())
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
