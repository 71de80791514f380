import QtQuick
import Quillane

// The strip of every loaded file at the bottom of the windowed layout. It keeps the file on screen
// centred (animated over 240 ms whenever the current file or the number of files changes), scrolls
// sideways with the wheel, and jumps to a file on a click. Only thumbnails in view are built.
Rectangle {
    id: root
    required property MediaViewerSession session
    readonly property alias list: list
    implicitHeight: 80
    color: Theme.colors.bgDeep

    // The scroll offset from the strip's start (its left padding included) and its largest value.
    readonly property real offset: list.contentX + list.leftMargin
    readonly property real maxOffset: Math.max(0, list.contentWidth + list.leftMargin + list.rightMargin - list.width)

    function scrollTo(target, animated) {
        scroll.stop()
        const x = target - list.leftMargin
        if (animated) {
            scroll.from = list.contentX
            scroll.to = x
            scroll.start()
        } else {
            list.contentX = x
        }
    }
    function centre(index, animated) {
        if (list.width <= 0)
            return
        scrollTo(root.session.filmstrip.centringTarget(index, list.width, root.maxOffset), animated)
    }

    ListView {
        id: list
        objectName: "viewerFilmstrip"
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        leftMargin: 16
        rightMargin: 16
        orientation: ListView.Horizontal
        spacing: 4
        model: root.session.filmstrip
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 136
        // The strip moves by a thumbnail at every step: thumbnails leaving it serve those entering.
        reuseItems: true
        clip: true
        delegate: MediaViewerFilmstripThumbWidget {
            required property int index
            required property var model
            objectName: "filmstripThumb_" + index
            fileId: model.fileId
            thumbUrl: model.thumbUrl
            isVideo: model.isVideo
            selected: model.selected
            onTapped: root.session.selectIndex(index)
        }
        onWidthChanged: if (width > 0 && !root.laidOut) { root.laidOut = true; Qt.callLater(() => root.centre(root.session.currentIndex, false)) }
    }
    property bool laidOut: false

    NumberAnimation {
        id: scroll
        target: list
        property: "contentX"
        duration: 240
        easing.type: Easing.OutCubic
    }

    Connections {
        target: root.session.filmstrip
        function onCentreRequested(index) { root.centre(index, true) }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: wheel => {
            const dy = wheel.pixelDelta.y !== 0 ? -wheel.pixelDelta.y : -wheel.angleDelta.y
            const dx = wheel.pixelDelta.x !== 0 ? -wheel.pixelDelta.x : -wheel.angleDelta.x
            const target = root.session.filmstrip.wheelTarget(root.offset, dx, dy, root.maxOffset)
            if (target !== root.offset) {
                scroll.stop()
                list.contentX = target - list.leftMargin
            }
            wheel.accepted = true
        }
    }
}
