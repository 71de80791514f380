import QtQuick
import Quillane

// One photo of the viewer, fitted, zoomable (touchpad pinch and wheel, around the pointer, 1× to 5×)
// and pannable inside the picture. Its source: the local edit when one is given (decoded off the
// interface thread at the view's size), else the screen rendition, then the file, then the thumbnail,
// then the unsupported-picture icon. A one-pointer drag released on the unzoomed photo reports its
// velocity; a zoomed photo or a pinch never does.
Item {
    id: root
    // The current file as the session gives it (id, thumbUrl, fileUrl, photoUrl, localEditUrl).
    property var file: ({})
    // The rendition for this window, or the file when there is no photo URL.
    property string screenUrl: ""
    property int retries: 4
    property int retryInterval: 3000
    readonly property alias zoom: area.zoom
    readonly property alias isZoomed: area.isZoomed
    readonly property bool showsLocalEdit: (file.localEditUrl || "") !== "" && localImage.status !== Image.Error
    // The rendition (or the file in its place) is still on its way; the layout shows the loading mark.
    readonly property bool photoLoading: !showsLocalEdit && photoLevel.item !== null &&
                                         photoLevel.item.status === CacheWidgetLoader.Loading
    signal flung(real vx, real vy)
    signal tapped()
    signal doubleTapped()

    MediaViewerPanZoomArea {
        id: area
        anchors.fill: parent
        pictureWidth: root.showsLocalEdit ? localImage.paintedWidth : width
        pictureHeight: root.showsLocalEdit ? localImage.paintedHeight : height
        onFlung: (vx, vy) => root.flung(vx, vy)
        onTapped: root.tapped()
        onDoubleTapped: root.doubleTapped()

        Image {
            id: localImage
            objectName: "viewerLocalEdit"
            anchors.fill: parent
            visible: root.showsLocalEdit
            source: root.file.localEditUrl || ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
        }

        Loader {
            id: photoLevel
            anchors.fill: parent
            active: !root.showsLocalEdit
            sourceComponent: CacheWidget {
                objectName: "viewerPhotoLevel"
                url: root.screenUrl
                fit: Image.PreserveAspectFit
                maxRetries: root.retries
                retryInterval: root.retryInterval
                errorWidget: Component {
                    CacheWidget {
                        objectName: "viewerFileLevel"
                        url: root.file.fileUrl || ""
                        fit: Image.PreserveAspectFit
                        maxRetries: root.retries
                        retryInterval: root.retryInterval
                        errorWidget: Component {
                            CacheWidget {
                                objectName: "viewerThumbLevel"
                                url: root.file.thumbUrl || ""
                                fit: Image.PreserveAspectFit
                                maxRetries: root.retries
                                retryInterval: root.retryInterval
                                errorWidget: Component {
                                    Item {
                                        objectName: "viewerUnsupportedIcon"
                                        AppIcon { anchors.centerIn: parent; name: "image_not_supported"; size: 48; color: Theme.colors.textFaint }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
