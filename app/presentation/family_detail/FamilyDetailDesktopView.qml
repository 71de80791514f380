import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// One family inside the desktop families section: the bar, the liquidation and transfer banners,
// storage with per-member usage, the actions and the AI switch beside the members, then the albums.
Item {
    id: view
    property real familyId: 0
    signal backRequested()
    objectName: "familyDetailDesktopView"
    readonly property alias bloc: detailBloc

    FamilyDetailBloc { id: detailBloc }
    FamilyDetailActions { id: actions; bloc: detailBloc; context: view }
    Component.onCompleted: detailBloc.open(familyId)
    Connections {
        target: detailBloc
        function onNoticeRequested(message) { FamilyNotices.show(message) }
        function onCloseRequested() { view.backRequested() }
    }

    LoadIndicateWidget { anchors.centerIn: parent; size: 50; visible: detailBloc.isLoading }
    Column {
        anchors.centerIn: parent
        spacing: 16
        visible: !detailBloc.isLoading && !detailBloc.hasDetail
        AppText {
            objectName: "familyDetailLoadError"
            anchors.horizontalCenter: parent.horizontalCenter
            rawText: L10n.current.familyDetailLoadError
            color: Theme.colors.textDim
        }
        FamilyOutlineButtonWidget {
            objectName: "familyDetailLoadErrorCancel"
            anchors.horizontalCenter: parent.horizontalCenter
            label: L10n.current.createFamilyCancel
            onActivated: view.backRequested()
        }
    }

    Item {
        id: content
        objectName: "familyDetailContent"
        anchors.fill: parent
        visible: !detailBloc.isLoading && detailBloc.hasDetail

        FamilyDetailDesktopTopbarWidget {
            id: topbar
            width: parent.width
            family: detailBloc.family
            canInvite: detailBloc.canInvite
            liquidating: detailBloc.isLiquidating
            onBackTapped: view.backRequested()
            onInviteTapped: actions.openInvite()
        }
        Flickable {
            id: scroller
            anchors.top: topbar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            contentHeight: body.implicitHeight + 48
            clip: true
            ScrollBar.vertical: AppScrollBar { }

            ColumnLayout {
                id: body
                x: 24
                y: 20
                width: scroller.width - 48
                spacing: 20

                FamilyDetailLiquidationBannerWidget {
                    visible: detailBloc.isLiquidating
                    Layout.fillWidth: true
                    daysLeft: detailBloc.liquidationDaysLeft
                    onEvacuateTapped: actions.openEvacuation()
                }
                TransferPendingBannerWidget {
                    visible: detailBloc.isTransferPending
                    Layout.fillWidth: true
                    pendingOwnerName: detailBloc.pendingOwnerName
                    daysLeft: detailBloc.transferDaysLeft
                    canRespond: detailBloc.canRespondToTransfer
                    onRespondRequested: actions.openAcceptCrown()
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 24
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 11
                        Layout.alignment: Qt.AlignTop
                        spacing: 24
                        FamilyDetailStorageWidget {
                            Layout.fillWidth: true
                            family: detailBloc.family
                            rows: detailBloc.memberRows
                            canBuy: detailBloc.canManageFamily
                            onBuyTapped: actions.comingSoon()
                        }
                        FamilyDetailActionsWidget {
                            Layout.fillWidth: true
                            isCreator: detailBloc.isCreator
                            onTransferTapped: actions.openTransferCrown()
                            onDeleteTapped: actions.confirmDelete()
                            onLeaveTapped: actions.confirmLeave()
                        }
                        FamilyDetailAiWidget {
                            visible: detailBloc.showAi
                            Layout.fillWidth: true
                            aiOn: detailBloc.family.aiEnabled
                            onToggleRequested: wanted => actions.requestAi(wanted)
                        }
                    }
                    FamilyDetailMembersWidget {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 10
                        Layout.alignment: Qt.AlignTop
                        rows: detailBloc.memberRows
                        maxMembers: detailBloc.family.maxMembers
                        canInvite: detailBloc.canInvite
                        onInviteTapped: actions.openInvite()
                        onMemberTapped: member => actions.openMemberActions(member)
                    }
                }
                FamilyDetailAlbumsWidget {
                    Layout.fillWidth: true
                    albums: detailBloc.albums
                    onAlbumTapped: album => actions.openAlbum(album)
                }
            }
        }
    }

    // While leaving or deleting runs nothing else can be tapped.
    AppBusyLayer {
        objectName: "familyDetailBusyLayer"
        anchors.fill: parent
        visible: detailBloc.actionInProgress
    }
}
