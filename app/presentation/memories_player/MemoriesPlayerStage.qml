import QtQuick
import Quillane

// The slideshow's stage: a new item key brings a new item in with its transition over 2 s while the
// one before runs its own backwards and goes. Keys are "photo-i", "video-i" and "empty--1".
Rectangle {
    id: stage
    objectName: "memoriesStage"
    color: "black"
    required property MemoriesPlayerCubit player
    property var currentItem: null

    readonly property string key: player ? player.itemKey : ""
    // Once the state settled: moving on changes the index before the kind, and the key in between
    // ("photo-i" for a video) must not bring an item of its own.
    onKeyChanged: Qt.callLater(stage.show)
    Component.onCompleted: show()

    function show() {
        if (!player || key.length === 0 || (currentItem && currentItem.key === key))
            return
        const dash = key.indexOf("-")
        const kind = key.substring(0, dash)
        const index = parseInt(key.substring(dash + 1))
        if (currentItem)
            currentItem.leave()
        currentItem = entry.createObject(stage, { key: key, kind: kind, index: index,
                                                  file: player.fileAt(index), capMs: player.videoMaxMs })
    }

    Component {
        id: entry
        MemoriesTransitionWrapper {
            id: wrapper
            property string key: ""
            property string kind: ""
            property var file: ({})
            property real capMs: 5000
            property bool leaving: false
            objectName: "memoriesStageItem-" + key
            anchors.fill: parent
            animated: kind !== "empty" && index > 0
            progress: animated ? 0 : 1
            z: leaving ? 0 : 1

            function leave() {
                leaving = true
                forward = false
                enter.stop()
                exit.from = progress
                exit.start()
            }
            NumberAnimation on progress { id: enter; running: wrapper.animated; from: 0; to: 1; duration: 2000 }
            NumberAnimation {
                id: exit
                target: wrapper
                property: "progress"
                to: 0
                duration: 2000
                onFinished: wrapper.destroy()
            }

            Loader {
                anchors.fill: parent
                sourceComponent: wrapper.kind === "video" ? videoItem : wrapper.kind === "photo" ? photoItem : null
            }
            Component {
                id: photoItem
                MemoriesPlayerPhotoWidget {
                    file: wrapper.file
                    index: wrapper.index
                    current: !wrapper.leaving
                    onShown: stage.player.onPhotoReady(wrapper.index)
                }
            }
            Component {
                id: videoItem
                MemoriesPlayerVideoWidget {
                    file: wrapper.file
                    capMs: wrapper.capMs
                    paused: stage.player.isPaused
                    onEnded: if (!wrapper.leaving) stage.player.onVideoEnd()
                }
            }
        }
    }
}
