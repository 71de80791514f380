import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The evacuation of a liquidating family: the countdown, moving items to the personal space, the
// export as zip archives and, for the owner, cancelling the liquidation. Argument: the family id.
// Closes with true after a cancellation.
AppPage {
    id: page
    objectName: "evacuationPage"
    property FamilyEvacuationBloc bloc: FamilyEvacuationBloc { }

    property bool started: false
    onArgumentChanged: {
        if (started || argument === undefined)
            return
        started = true
        bloc.open(argument)
    }
    Connections {
        target: page.bloc
        function onNoticeRequested(message) { FamilyNotices.show(message) }
        function onCloseRequested() { page.closeWith(true) }
    }

    function openMove() {
        Navigation.open("/evacuation-move", page.bloc.familyId, function(moved) {
            if (moved === true)
                page.bloc.load()
        })
    }
    function confirmCancel() {
        AppDialogs.show([
            { label: L10n.current.createFamilyCancel, value: false, primary: false, destructive: false, enabled: true },
            { label: L10n.current.evacuationCancelConfirmAction, value: true, primary: true, destructive: false, enabled: true }
        ], page, L10n.current.evacuationCancelConfirmBody, L10n.current.evacuationCancelConfirmTitle, {}, function(value) {
            if (value === true)
                page.bloc.cancelLiquidation()
        })
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.background }

    EvacuationAppBarWidget {
        id: appBar
        anchors.top: parent.top
        width: parent.width
        familyName: page.bloc.familyName
        onBackTapped: page.back()
    }

    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LoadIndicateWidget {
            anchors.centerIn: parent
            visible: page.bloc.status === "loading"
        }
        AppText {
            objectName: "evacuationLoadError"
            anchors.centerIn: parent
            visible: page.bloc.status !== "loading" && !page.bloc.hasDetail
            rawText: L10n.current.evacuationLoadError
            color: Theme.colors.textDim
        }

        Flickable {
            id: scroller
            objectName: "evacuationContent"
            anchors.fill: parent
            visible: page.bloc.status !== "loading" && page.bloc.hasDetail
            contentHeight: column.implicitHeight + 48
            clip: true
            ScrollBar.vertical: AppScrollBar { }

            ColumnLayout {
                id: column
                x: 24
                y: 24
                width: scroller.width - 48
                spacing: 16

                EvacuationCountdownWidget {
                    Layout.fillWidth: true
                    daysLeft: page.bloc.daysLeft
                    elapsedDays: page.bloc.elapsedDays
                }
                EvacuationOptionCardWidget {
                    objectName: "evacuationMoveCard"
                    Layout.fillWidth: true
                    iconName: "swap_horiz"
                    title: L10n.current.evacuationMoveTitle
                    description: L10n.current.evacuationMoveDesc
                    AppText {
                        objectName: "evacuationMoveAvailable"
                        Layout.fillWidth: true
                        rawText: L10n.current.evacuationMoveAvailable(page.bloc.totalItems, Validators.gigabytes(page.bloc.availableBytes))
                        textStyle: Theme.styles.bodySm
                        color: Theme.colors.textDim
                        wrapMode: Text.Wrap
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 10
                        bottomPadding: 10
                        Rectangle {
                            anchors.fill: parent
                            z: -1
                            color: Theme.colors.surface2
                            radius: Theme.clampRadius(Theme.radius.control, width, height)
                        }
                    }
                    GoldCtaButton {
                        objectName: "evacuationMoveButton"
                        Layout.fillWidth: true
                        buttonHeight: 44
                        label: L10n.current.evacuationMoveAction
                        onActivated: page.openMove()
                    }
                }
                EvacuationOptionCardWidget {
                    objectName: "evacuationExportCard"
                    Layout.fillWidth: true
                    iconName: "download"
                    title: L10n.current.evacuationExportTitle
                    description: L10n.current.evacuationExportDesc(Validators.gigabytes(page.bloc.chunkBytes))
                    AppText {
                        objectName: "evacuationExportProgress"
                        visible: page.bloc.isDownloading
                        rawText: L10n.current.evacuationExportProgress(page.bloc.exportCurrentChunk, page.bloc.exportTotalChunks)
                        upperCase: true
                        textStyle: Theme.styles.eyebrow
                        color: Theme.colors.gold
                    }
                    AppProgressBar {
                        objectName: "evacuationExportBar"
                        visible: page.bloc.isDownloading
                        Layout.fillWidth: true
                        indeterminate: page.bloc.exportTotalChunks === 0
                        value: page.bloc.exportTotalChunks > 0 ? page.bloc.exportCurrentChunk / page.bloc.exportTotalChunks : 0
                    }
                    FamilyOutlineButtonWidget {
                        objectName: "evacuationExportButton"
                        Layout.fillWidth: true
                        buttonHeight: 44
                        iconAsset: "assets/vectors/icons/download.svg"
                        label: L10n.current.evacuationExportAction(Validators.gigabytes(page.bloc.availableBytes), Validators.gigabytes(page.bloc.chunkBytes))
                        enabled: page.bloc.canExport
                        opacity: enabled ? 1 : 0.4
                        onActivated: page.bloc.startExport()
                    }
                }
                FamilyOutlineButtonWidget {
                    objectName: "evacuationCancelButton"
                    visible: page.bloc.isOwner
                    Layout.fillWidth: true
                    buttonHeight: 44
                    iconAsset: "assets/vectors/icons/close.svg"
                    label: L10n.current.evacuationCancelConfirmAction
                    textStyle: Theme.styles.buttonGold
                    danger: true
                    onActivated: page.confirmCancel()
                }
            }
        }

        // While the cancellation runs nothing else can be tapped.
        AppBusyLayer {
            objectName: "evacuationBusyLayer"
            anchors.fill: parent
            visible: page.bloc.isCancelling
        }
    }
}
