import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// One family on the narrow layout, as a pushed page.
// Argument: the family id. Closes with true after the user left or deleted the family.
AppPage {
    id: page
    objectName: "familyDetailPage"
    readonly property alias bloc: detailBloc

    FamilyDetailBloc { id: detailBloc }
    FamilyDetailActions { id: actions; bloc: detailBloc; context: page }
    property bool started: false
    onArgumentChanged: {
        if (started || argument === undefined)
            return
        started = true
        detailBloc.open(argument)
    }
    Connections {
        target: detailBloc
        function onNoticeRequested(message) { FamilyNotices.show(message) }
        function onCloseRequested() { page.closeWith(true) }
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.background }
    Item {
        id: appBar
        anchors.top: parent.top
        width: parent.width
        height: 56
        BorderedBackButton {
            objectName: "familyDetailPageBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            size: 32
            iconSize: 16
            hasAction: true
            onActivated: page.back()
        }
        Column {
            objectName: "familyDetailPageTitleBlock"
            CoachMark.key: CoachMarkKeys.familyDetailTitleKey
            anchors.centerIn: parent
            spacing: 2
            AppText {
                objectName: "familyDetailPageTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                rawText: detailBloc.hasDetail ? detailBloc.family.name : ""
                textStyle: Theme.styles.h3
                maximumLineCount: 1
            }
            FamilyStatusBadgeWidget {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: detailBloc.hasDetail
                statusCode: detailBloc.family.statusCode
            }
        }
        CoachMarkHelpButtonWidget {
            objectName: "familyDetailHelpButton"
            anchors.right: more.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            size: 30
            targets: function() {
                return [{ key: CoachMarkKeys.familyDetailTitleKey, title: L10n.current.moveMediaContextFamily,
                          body: L10n.current.coachFamilyDetailDesc }]
            }
        }
        AppIcon {
            id: more
            objectName: "familyDetailPageMore"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            name: "more_vert"
            size: 22
            TapHandler { onTapped: actions.comingSoon() }
        }
    }

    Item {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LoadIndicateWidget { anchors.centerIn: parent; size: 50; visible: detailBloc.isLoading }
        AppText {
            objectName: "familyDetailLoadError"
            anchors.centerIn: parent
            visible: !detailBloc.isLoading && !detailBloc.hasDetail
            rawText: L10n.current.familyDetailLoadError
            color: Theme.colors.textDim
        }
        Flickable {
            id: scroller
            objectName: "familyDetailContent"
            anchors.fill: parent
            visible: !detailBloc.isLoading && detailBloc.hasDetail
            contentHeight: body.implicitHeight + 40
            clip: true
            ColumnLayout {
                id: body
                x: 16
                y: 8
                width: scroller.width - 32
                spacing: 20
                ColumnLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 8
                    FamilyAvatarWidget { Layout.alignment: Qt.AlignHCenter; name: detailBloc.family.name; size: "large" }
                    AppText {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: body.width
                        horizontalAlignment: Text.AlignHCenter
                        rawText: detailBloc.family.name
                        textStyle: Theme.styles.h2
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                    }
                    FamilyRoleBadgeWidget { Layout.alignment: Qt.AlignHCenter; roleCode: detailBloc.family.roleCode }
                }
                FamilyDetailLiquidationBannerWidget {
                    visible: detailBloc.isLiquidating
                    Layout.fillWidth: true
                    desktop: false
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
                FamilyDetailStorageWidget {
                    Layout.fillWidth: true
                    desktop: false
                    family: detailBloc.family
                    canBuy: detailBloc.canManageFamily
                    onBuyTapped: actions.comingSoon()
                }
                FamilyDetailMembersWidget {
                    Layout.fillWidth: true
                    desktop: false
                    rows: detailBloc.memberRows
                    maxMembers: detailBloc.family.maxMembers
                    canInvite: detailBloc.canInvite
                    onInviteTapped: actions.openInvite()
                    onMemberTapped: member => actions.openMemberActions(member)
                }
                FamilyDetailAiWidget {
                    visible: detailBloc.showAi
                    Layout.fillWidth: true
                    desktop: false
                    aiOn: detailBloc.family.aiEnabled
                    onToggleRequested: wanted => actions.requestAi(wanted)
                }
                FamilyDetailActionsWidget {
                    Layout.fillWidth: true
                    desktop: false
                    isCreator: detailBloc.isCreator
                    onTransferTapped: actions.openTransferCrown()
                    onDeleteTapped: actions.confirmDelete()
                    onLeaveTapped: actions.confirmLeave()
                }
                FamilyDetailAlbumsWidget {
                    Layout.fillWidth: true
                    desktop: false
                    albums: detailBloc.albums
                    onAlbumTapped: album => actions.openAlbum(album)
                }
            }
        }
    }
    AppBusyLayer {
        objectName: "familyDetailBusyLayer"
        anchors.fill: parent
        visible: detailBloc.actionInProgress
    }
}
