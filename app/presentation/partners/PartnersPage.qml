import QtQuick
import QtQuick.Controls
import Quillane

// The partners screen, pushed from the profile's partners row: who shares with the user ("Shared
// with me", each card opening that partner's feed) and whom the user shares with ("Sharing", each
// card opening the share editor, its close icon closing the partner's access). The plus button and
// the empty view's button add a partner; a successful add or editor save reloads the lists.
AppPage {
    id: page
    objectName: "partnersPage"
    readonly property alias bloc: blocProvider.holder
    StateHolderProvider { id: blocProvider; type: "PartnersBloc" }
    property int shownToast: 0

    Component.onCompleted: bloc.start()

    Connections {
        target: page.bloc
        function onStateChanged() {
            if (page.bloc.toastCounter !== page.shownToast) {
                page.shownToast = page.bloc.toastCounter
                page.bloc.showNotice(page.bloc.toastMessage)
            }
        }
    }

    function addPartner() {
        AppSheets.show(Qt.resolvedUrl("AddPartnerSheetWidget.qml"), page, {}, function(added) {
            if (added === true)
                page.bloc.reload()
        })
    }
    function openEditor(partner) {
        Navigation.open("/partner-share-editor", partner, function(saved) {
            if (saved === true)
                page.bloc.reload()
        })
    }
    function askCloseAccess(partner) {
        AppDialogs.showAlert(page, L10n.current.partnerCloseAccessBody, L10n.current.partnerCloseAccessConfirm,
                             L10n.current.commonCancel, L10n.current.partnerCloseAccessTitle,
                             { destructive: true, barrierDismissible: false,
                               onConfirm: function() {
                                   page.bloc.deletePartner(partner.id, L10n.current.partnerCloseAccessSuccess,
                                                           L10n.current.partnerCloseAccessError)
                               } })
    }

    Item {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 8
        height: 56
        BorderedBackButton {
            objectName: "partnersBack"
            anchors.left: parent.left
            anchors.leftMargin: 22
            anchors.verticalCenter: parent.verticalCenter
            hasAction: true
            onActivated: page.back()
        }
        AppText {
            objectName: "partnersTitle"
            anchors.centerIn: parent
            rawText: L10n.current.partnersTitle
            textStyle: Theme.styles.h2
        }
        Rectangle {
            objectName: "partnersAddButton"
            anchors.right: parent.right
            anchors.rightMargin: 22
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            color: addHover.hovered ? Theme.colors.surface2 : "transparent"
            border.width: 1
            border.color: Theme.colors.line
            AppIcon { anchors.centerIn: parent; name: "add"; size: 20; color: Theme.colors.gold }
            TapHandler { onTapped: page.addPartner() }
            HoverHandler { id: addHover; cursorShape: Qt.PointingHandCursor }
        }
    }

    Item {
        id: body
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LoadIndicateWidget {
            objectName: "partnersLoader"
            anchors.centerIn: parent
            size: 50
            visible: page.bloc.status === "initial" || page.bloc.status === "loading"
        }
        AppText {
            objectName: "partnersFailure"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: page.bloc.status === "failure"
            rawText: page.bloc.errorMessage
            textStyle: Theme.styles.body
            color: Theme.colors.textDim
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        PartnersEmptyWidget {
            objectName: "partnersEmpty"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 360)
            visible: page.bloc.status === "loaded" && page.bloc.isEmpty
            onAddRequested: page.addPartner()
        }
        Flickable {
            id: scroller
            objectName: "partnersList"
            anchors.fill: parent
            visible: page.bloc.status === "loaded" && !page.bloc.isEmpty
            contentHeight: column.height + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: AppScrollBar { }

            Column {
                id: column
                x: 22
                y: 8
                width: scroller.width - 44
                spacing: 10

                AppText {
                    objectName: "partnersReceivingHeader"
                    visible: page.bloc.receiving.length > 0
                    topPadding: 6
                    rawText: L10n.current.partnersSectionReceiving
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textDim
                }
                Repeater {
                    model: page.bloc.receiving
                    PartnerCardWidget {
                        required property var modelData
                        objectName: "partnerReceivingCard"
                        width: column.width
                        partner: modelData
                        onTapped: Navigation.open("/partner-gallery", modelData)
                    }
                }
                Item { width: 1; height: 8; visible: page.bloc.receiving.length > 0 && page.bloc.sharing.length > 0 }
                AppText {
                    objectName: "partnersSharingHeader"
                    visible: page.bloc.sharing.length > 0
                    topPadding: 6
                    rawText: L10n.current.partnersSectionSharing
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textDim
                }
                Repeater {
                    model: page.bloc.sharing
                    PartnerCardWidget {
                        required property var modelData
                        objectName: "partnerSharingCard"
                        width: column.width
                        partner: modelData
                        closable: true
                        onTapped: page.openEditor(modelData)
                        onCloseTapped: page.askCloseAccess(modelData)
                    }
                }
            }
        }
    }
}
