import QtQuick
import Quillane

// One server image through the authenticated file cache. While loading it shows `placeholder` (or
// nothing), without a usable file `errorWidget`; with a file either the image itself filled by `fit`,
// or what `imageBuilder` makes of it (its item receives the local file in a `file` property).
Item {
    id: root

    property string url: ""
    property Component imageBuilder: null
    // An Image.FillMode value; undefined leaves the image to imageBuilder.
    property var fit: undefined
    property Component placeholder: null
    required property Component errorWidget
    property int maxRetries: 2
    property int retryInterval: 3000
    property double mediaId: 0
    // Keep the decoded picture in the engine's image cache, for views that show the same file again
    // at the same size at once (the clean-up deck moves each file one card forward). Only for files
    // that stay as they are while shown: the cache knows a picture by its address.
    property bool keepDecoded: false

    readonly property alias status: loader.status
    readonly property alias fileUrl: loader.fileUrl
    // The fitted picture is decoded and on screen (what lies under it is hidden from then on).
    readonly property bool pictureShown: content.item !== null && content.item.pictureShown === true

    implicitWidth: content.item ? content.item.implicitWidth : 0
    implicitHeight: content.item ? content.item.implicitHeight : 0

    CacheWidgetLoader {
        id: loader
        url: root.url
        maxRetries: root.maxRetries
        retryInterval: root.retryInterval
        mediaId: root.mediaId
    }

    Component {
        id: fittedImage
        Item {
            readonly property bool pictureShown: image.status === Image.Ready
            Image {
                id: image
                anchors.fill: parent
                source: loader.fileUrl
                fillMode: root.fit
                // Decoded at the size shown, not at the file's: a scrolled gallery holds many of them.
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
                asynchronous: true
                cache: root.keepDecoded
                onStatusChanged: if (status === Image.Error) loader.reportDecodeFailure()
            }
            Loader {
                anchors.fill: parent
                active: image.status === Image.Error
                sourceComponent: root.errorWidget
            }
        }
    }

    Loader {
        id: content
        anchors.fill: parent
        sourceComponent: {
            if (loader.status === CacheWidgetLoader.Loading)
                return root.placeholder
            if (loader.status === CacheWidgetLoader.Error)
                return root.errorWidget
            return root.fit !== undefined ? fittedImage : root.imageBuilder
        }
        onLoaded: {
            if (item && item.hasOwnProperty("file"))
                item.file = Qt.binding(() => loader.fileUrl)
        }
    }
}
