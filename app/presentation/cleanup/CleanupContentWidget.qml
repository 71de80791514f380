import QtQuick
import Quillane

// The review by its state: a loader, the error view with Retry, or the statistics over the deck and
// its buttons. Narrower than 700 px with cards left, the deck fills the area and the statistics and
// buttons lie over it; a tap on the card shows or hides them. The same deck serves both layouts.
Item {
    id: content
    property CleanupBloc bloc: null
    property bool overlaysVisible: true
    objectName: "cleanupContent"

    readonly property bool loaded: bloc !== null && bloc.status === "loaded"
    readonly property bool narrow: loaded && width < 700 && !bloc.isDone && bloc.fileCount > 0
    readonly property alias deck: deck

    function onDecided(file, trash) {
        if (!overlaysVisible)
            overlaysVisible = true
        bloc.decide(file.id, trash, L10n.current.cleanupDecideError)
    }

    LoadIndicateWidget {
        objectName: "cleanupLoading"
        anchors.centerIn: parent
        size: 50
        visible: content.bloc !== null && content.bloc.status === "loading"
    }

    Column {
        objectName: "cleanupErrorView"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        visible: content.bloc !== null && content.bloc.status === "failure"
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: content.bloc && content.bloc.errorMessage !== "" ? content.bloc.errorMessage : L10n.current.cleanupDecideError
            textStyle: Theme.styles.body
            wrapMode: Text.Wrap
        }
        AppText {
            objectName: "cleanupRetryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            rawText: L10n.current.cleanupRetry
            textStyle: Theme.styles.button
            upperCase: true
            color: Theme.colors.gold
            TapHandler { onTapped: content.bloc.start() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }

    Item {
        id: reviewArea
        anchors.fill: parent
        visible: content.loaded

        readonly property real headerBottom: content.narrow ? 0 : header.height + 16
        readonly property real barSpace: 64 + 24
        // The wide deck: 4 : 3, at most 640 × 520, 24 px in from either side, centred in what is left.
        readonly property real boxWidth: Math.max(0, Math.min(640, width - 48, (height - headerBottom - barSpace) * 4 / 3, 520 * 4 / 3))
        readonly property real boxHeight: boxWidth * 3 / 4
        readonly property real boxY: headerBottom + Math.max(0, (height - headerBottom - barSpace - boxHeight) / 2)

        CleanupCardStackWidget {
            id: deck
            visible: content.bloc !== null && content.bloc.fileCount > 0
            x: content.narrow ? 0 : (reviewArea.width - width) / 2
            y: content.narrow ? 0 : reviewArea.boxY
            width: content.narrow ? reviewArea.width : reviewArea.boxWidth
            height: content.narrow ? reviewArea.height : reviewArea.boxHeight
            files: content.bloc ? content.bloc.deck : []
            showBadge: !content.narrow || content.overlaysVisible
            onDecided: (file, trash) => content.onDecided(file, trash)
            onCardTapped: if (content.narrow) content.overlaysVisible = !content.overlaysVisible
        }

        CleanupStatsHeaderWidget {
            id: header
            x: 12
            y: content.narrow ? 12 : 0
            width: reviewArea.width - 24
            stats: content.bloc ? content.bloc.stats : null
            overlayStyle: content.narrow
            enabled: !content.narrow
            opacity: !content.narrow || content.overlaysVisible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }

        CleanupEmptyWidget {
            anchors.horizontalCenter: parent.horizontalCenter
            y: reviewArea.headerBottom + (reviewArea.height - reviewArea.headerBottom - height) / 2
            visible: content.bloc !== null && content.bloc.isDone
        }
        LoadIndicateWidget {
            objectName: "cleanupDeckLoading"
            anchors.horizontalCenter: parent.horizontalCenter
            y: reviewArea.headerBottom + (reviewArea.height - reviewArea.headerBottom - height) / 2
            size: 50
            visible: content.bloc !== null && !content.bloc.isDone && content.bloc.fileCount === 0
        }

        CleanupActionBarWidget {
            id: actions
            visible: content.bloc !== null && content.bloc.fileCount > 0
            anchors.horizontalCenter: parent.horizontalCenter
            y: content.narrow ? reviewArea.height - 48 - height : deck.y + deck.height + 24
            canUndo: content.bloc !== null && content.bloc.canUndo
            enabled: !content.narrow || content.overlaysVisible
            opacity: !content.narrow || content.overlaysVisible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
            onTrashTapped: deck.swipeLeft()
            onKeepTapped: deck.swipeRight()
            onUndoTapped: content.bloc.undo(L10n.current.cleanupUndoError)
        }
    }
}
