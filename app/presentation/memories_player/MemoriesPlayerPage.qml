import QtQuick
import QtQuick.Controls
import Quillane

// A memory as a full-window slideshow on black, covering the window's chrome too: round buttons to
// share, edit and close, the clip the server renders, the music's mute, and a replay veil at the end.
// Argument: the MemoryEntity.
// Closes with true after the memory was edited or deleted, else without a value.
AppPage {
    id: page
    objectName: "memoriesPlayerPage"
    readonly property MemoriesPlayerCubit player: host.player
    readonly property MemoryVideoCubit clip: host.video
    readonly property var memory: argument
    // The navigator opens this page without its slide: it fades in on its own.
    readonly property int fadeInMs: 320
    property bool shown: true
    // The slideshow covers the window's title bar; its close button is the way out.
    readonly property bool coversWindowChrome: true

    MemoriesPlayerHost {
        id: host
        onCloseRequested: changed => { if (page.shown) page.closeWith(changed) }
        onStaleAlertRequested: {
            if (page.shown)
                AppDialogs.showAlert(page, L10n.current.memoryVideoStaleMessage, L10n.current.memoryVideoStaleOk, "",
                                     L10n.current.memoryVideoStaleTitle, { barrierDismissible: true })
        }
    }
    property bool started: false
    function startOnce() {
        if (started || argument === undefined)
            return
        started = true
        host.open(argument, familyId())
    }
    Component.onCompleted: startOnce()
    onArgumentChanged: startOnce()
    Component.onDestruction: shown = false
    StackView.onRemoved: shown = false

    opacity: 0
    NumberAnimation on opacity { from: 0; to: 1; duration: page.fadeInMs; running: true }

    function familyId() {
        return WorkspaceCubit.state.hasFamily ? WorkspaceCubit.state.familyIdValue : null
    }
    function shareTitle() {
        if (memory.isOnThisDay)
            return L10n.current.memoriesOnThisDay
        if (memory.title.length > 0)
            return memory.title
        return L10n.current.shareTypeMemory
    }
    function share() {
        if (!player)
            return
        player.pause()
        CreateShareSheetWidget.show(page, ShareTarget.memory(memory, shareTitle()), function(share) {
            if (!page.shown)
                return
            if (share !== undefined && share !== null)
                host.shareLink(share.shareUrl)
            page.player.resume()
        })
    }
    function edit() {
        host.edit(familyId())
    }

    Rectangle { anchors.fill: parent; color: "black" }

    MemoriesPlayerStage {
        anchors.fill: parent
        player: page.player
        visible: !!page.player
    }

    Rectangle {
        objectName: "memoriesReplayOverlay"
        anchors.fill: parent
        visible: !!page.player && page.player.status === "finished"
        color: "#A6000000"
        Rectangle {
            objectName: "memoriesReplayButton"
            anchors.centerIn: parent
            width: 72
            height: 72
            radius: 36
            color: Theme.colors.gold
            VectorIcon {
                anchors.centerIn: parent
                width: 32
                height: 32
                source: "assets/vectors/icons/refresh.svg"
                color: "black"
            }
            MouseArea {
                id: replayArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: page.player.replay()
            }
            ToolTip.visible: replayArea.containsMouse
            ToolTip.text: L10n.current.memoriesPlayerReplay
        }
    }

    readonly property real rowTop: 8
    readonly property real rowStep: 44

    MemoriesPlayerRoundButton {
        objectName: "memoriesShareButton"
        x: 16
        y: page.rowTop
        icon: "assets/vectors/icons/share.svg"
        tooltip: L10n.current.memoriesPlayerShare
        onTapped: page.share()
    }
    MemoriesPlayerRoundButton {
        objectName: "memoriesEditButton"
        x: 16
        y: page.rowTop + page.rowStep
        visible: !!page.memory && page.memory.canEdit
        icon: "assets/vectors/icons/edit.svg"
        tooltip: L10n.current.memoriesPlayerEdit
        onTapped: page.edit()
    }
    MemoriesPlayerRoundButton {
        objectName: "memoriesClipButton"
        x: 16
        y: page.rowTop + page.rowStep * (!!page.memory && page.memory.canEdit ? 2 : 1)
        readonly property string status: page.clip ? page.clip.status : "unknown"
        busy: !!page.clip && page.clip.busy
        icon: status === "ready" ? "assets/vectors/icons/download.svg" : "assets/vectors/icons/video.svg"
        tooltip: busy ? L10n.current.memoryVideoPreparingTooltip
                      : status === "ready" ? L10n.current.memoryVideoDownloadTooltip
                                           : L10n.current.memoryVideoGenerateTooltip
        onTapped: page.clip.generateOrDownload()
    }
    MemoriesPlayerRoundButton {
        objectName: "memoriesCloseButton"
        x: page.width - width - 16
        y: page.rowTop
        icon: "assets/vectors/icons/close.svg"
        tooltip: L10n.current.memoriesPlayerClose
        onTapped: page.back()
    }
    MemoriesPlayerRoundButton {
        objectName: "memoriesMuteButton"
        x: page.width - width - 16
        y: page.rowTop + page.rowStep
        visible: !!page.memory && page.memory.hasAudio
        readonly property bool muted: !!page.player && page.player.isMuted
        icon: muted ? "assets/vectors/icons/volume_off.svg" : "assets/vectors/icons/volume_up.svg"
        tooltip: muted ? L10n.current.memoriesPlayerUnmute : L10n.current.memoriesPlayerMute
        onTapped: page.player.toggleMute()
    }
}
