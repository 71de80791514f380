import QtQuick
import QtQuick.Controls
import Quillane

// The links of one space: the bar with its help and add buttons, the space pill, and the list (or
// the loader, the failure's text, or the empty view). Made anew for every space.
Item {
    id: screen
    property var familyId: null
    property var scope: null
    property bool embedded: false
    readonly property alias bloc: blocProvider.holder
    signal back()
    objectName: "sharesScreen"

    property int shownToast: 0

    StateHolderProvider { id: blocProvider; type: "SharesBloc"; argument: screen.familyId; active: false }

    function start() {
        if (bloc)
            return
        blocProvider.active = true
        bloc.start()
    }
    Component.onCompleted: Qt.callLater(start)

    Connections {
        target: screen.bloc
        function onStateChanged() {
            if (screen.bloc.toastCounter === screen.shownToast)
                return
            screen.shownToast = screen.bloc.toastCounter
            if (screen.bloc.toastMessage !== "")
                ShareLinks.showNotice(screen.bloc.toastMessage)
        }
    }

    // Picker, then the sheet; a link made there goes in front of the list.
    function createLink() {
        const familyId = WorkspaceCubit.state.hasFamily ? WorkspaceCubit.state.familyIdValue : null
        ShareAlbumPickerWidget.show(screen, familyId, function(target) {
            if (target === undefined || !screen.visible)
                return
            CreateShareSheetWidget.show(screen, target, function(share) {
                if (share !== undefined && screen.bloc)
                    screen.bloc.shareCreated(share)
            })
        })
    }
    function openMenu(share, title) {
        ShareMoreMenuWidget.show(screen, function(action) {
            if (action === undefined || !screen.visible)
                return
            if (action === "copy")
                ShareLinks.copy(share.shareUrl)
            else if (action === "open")
                screen.openLink(share, title)
            else if (action === "revoke")
                screen.confirmRevoke(share)
        })
    }
    function openLink(share, title) {
        if (share.kind === "memory")
            ShareLinks.openInBrowser(share.shareUrl)
        else
            Navigation.open("/public-share", { publicId: share.publicId, title: title })
    }
    function confirmRevoke(share) {
        AppDialogs.showAlert(screen, L10n.current.shareRevokeBody, L10n.current.shareRevokeConfirm,
                             L10n.current.commonCancel, L10n.current.shareRevokeTitle, {
                                 destructive: true,
                                 onConfirm: function() {
                                     if (screen.bloc)
                                         screen.bloc.deleteShare(share.id, L10n.current.shareRevokeSuccess,
                                                                 L10n.current.shareRevokeError)
                                 }
                             })
    }

    BasicAppBar {
        id: appBar
        width: parent.width
        toolbarHeight: 64
        hideBackButton: screen.embedded
        onBack: screen.back()
        title: Component {
            AppText {
                objectName: "sharesTitle"
                rawText: L10n.current.sharesTitle
                textStyle: Theme.styles.h2
            }
        }
        trailing: Component {
            Row {
                spacing: 8
                CoachMarkHelpButtonWidget {
                    objectName: "sharesHelpButton"
                    size: 34
                    targets: function() {
                        return [{ key: CoachMarkKeys.sharesAddKey, title: L10n.current.coachSharesAddTitle,
                                  body: L10n.current.coachSharesAddDesc, circular: false }]
                    }
                }
                Rectangle {
                    objectName: "sharesAddButton"
                    CoachMark.key: CoachMarkKeys.sharesAddKey
                    width: 34
                    height: 34
                    radius: Theme.clampRadius(Theme.radius.control, width, height)
                    color: addHover.hovered ? Theme.colors.lineSoft : "transparent"
                    border.width: 1
                    border.color: Theme.colors.line
                    VectorIcon {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        source: "assets/vectors/icons/plus.svg"
                        color: Theme.colors.text
                    }
                    HoverHandler { id: addHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: screen.createLink() }
                }
            }
        }
    }

    ArchiveScopeSelectorWidget {
        id: selector
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.leftMargin: 16
    }

    Item {
        id: body
        anchors.top: selector.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LoadIndicateWidget {
            objectName: "sharesLoading"
            anchors.centerIn: parent
            size: 50
            visible: !screen.bloc || screen.bloc.isLoading
        }
        AppText {
            objectName: "sharesError"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 48)
            visible: !!screen.bloc && screen.bloc.isFailure
            rawText: screen.bloc ? screen.bloc.errorMessage : ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textStyle: Theme.styles.body
            color: Theme.colors.textDim
        }
        SharesEmptyWidget {
            anchors.centerIn: parent
            visible: !!screen.bloc && screen.bloc.isEmpty
            onCreateRequested: screen.createLink()
        }
        ListView {
            id: list
            objectName: "sharesList"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !!screen.bloc && screen.bloc.status === "loaded" && !screen.bloc.isEmpty
            clip: true
            spacing: 10
            model: screen.bloc ? screen.bloc.items : null
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded; visible: list.contentHeight > list.height }
            footer: Item { width: 1; height: 24 }
            delegate: ShareCardWidget {
                width: list.width
                onMoreRequested: screen.openMenu(share, title)
            }
        }
    }
}
