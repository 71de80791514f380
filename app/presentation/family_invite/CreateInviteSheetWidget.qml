import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The invite sheet of one family: the loader while the invites load, then the result view for the
// active invite or the form. Feedback (copied, errors) shows as a toast over its bottom for 3 s.
// Open it with AppSheets.show(CreateInviteSheet.sheet, context, { familyId: id }, done).
AppBottomSheet {
    id: sheet
    property real familyId: 0
    readonly property alias bloc: inviteBloc
    readonly property alias feedback: feedbackText

    objectName: "createInviteSheet"
    maxHeightFraction: 0.9

    CreateInviteBloc { id: inviteBloc; familyId: sheet.familyId }
    InviteSheetFeedback { id: feedbackText }
    Component.onCompleted: inviteBloc.start()
    onAboutToHide: feedbackText.stop()

    Connections {
        target: inviteBloc
        property string lastMessage: ""
        property string lastContact: ""
        function onStateChanged() {
            const state = inviteBloc.state
            if (state.errorMessage !== lastMessage && state.errorMessage !== "")
                feedbackText.show(state.errorMessage)
            lastMessage = state.errorMessage
            // A created invite empties the state's contact: the field follows, so that "create
            // another" never shows a text the state no longer holds.
            if (state.contact === "" && lastContact !== "")
                sheet.contactCleared()
            lastContact = state.contact
        }
    }
    signal contactCleared()

    function copyLink() {
        const url = inviteBloc.state.activeInvite.inviteUrl || ""
        if (InviteLinks.copy(url))
            feedbackText.show(L10n.current.shareLinkCopied)
    }
    function shareLink() {
        const url = inviteBloc.state.activeInvite.inviteUrl || ""
        if (url.trim() === "")
            return
        const shared = InviteLinks.share(L10n.current.inviteShareMessage(InviteLinks.productName, url), url)
        if (!shared && sheet.visible)
            feedbackText.show(L10n.current.inviteResultShareCopied)
    }

    Item {
        width: parent.width
        implicitHeight: column.implicitHeight
        height: column.implicitHeight

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            AppSheetGrabber { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 16
                AppText {
                    Layout.fillWidth: true
                    rawText: L10n.current.inviteSheetTitle
                    textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
                }
                AppSheetCloseChip {
                    objectName: "inviteSheetClose"
                    label: L10n.current.familyMemberActionsClose
                    onClicked: sheet.close()
                }
            }
            Flickable {
                id: scroller
                objectName: "inviteSheetScroller"
                Layout.fillWidth: true
                Layout.topMargin: 18
                // What is left of the sheet's height under the header.
                Layout.preferredHeight: Math.min(contentHeight, sheet.sheetMaxHeight - 80)
                contentHeight: body.implicitHeight + 24
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded; visible: scroller.contentHeight > scroller.height }
                Item {
                    id: body
                    x: 24
                    width: scroller.width - 48
                    implicitHeight: inviteBloc.state.isLoadingList ? 130
                                  : inviteBloc.state.showsResult ? result.implicitHeight : form.implicitHeight
                    LoadIndicateWidget {
                        objectName: "inviteSheetLoader"
                        visible: inviteBloc.state.isLoadingList
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 40
                        size: 50
                    }
                    InviteResultWidget {
                        id: result
                        visible: !inviteBloc.state.isLoadingList && inviteBloc.state.showsResult
                        width: parent.width
                        activeInvite: inviteBloc.state.activeInvite
                        invites: inviteBloc.state.invites
                        onCopyRequested: sheet.copyLink()
                        onShareRequested: sheet.shareLink()
                        onCreateAnotherRequested: inviteBloc.requestForm()
                        onRevokeRequested: function(inviteId) { inviteBloc.revoke(inviteId) }
                    }
                    InviteFormWidget {
                        id: form
                        visible: !inviteBloc.state.isLoadingList && !inviteBloc.state.showsResult
                        width: parent.width
                        state: inviteBloc.state
                        onRoleChosen: function(code) { inviteBloc.changeRole(code) }
                        onContactEdited: function(text) { inviteBloc.changeContact(text) }
                        onSubmitRequested: inviteBloc.submit()
                        Connections {
                            target: sheet
                            function onContactCleared() { form.clearContact() }
                        }
                    }
                }
            }
        }

        InviteInlineToastWidget {
            objectName: "inviteSheetToast"
            visible: feedbackText.showing
            text: feedbackText.text
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            anchors.bottomMargin: 24
        }
    }
}
