import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The join-by-invitation content: the manual entry, the loader, the preview with Join and Decline,
// or why the invite cannot be used. Given a token it previews it at once. joined(familyId) when the
// family was joined; cancelRequested() for Decline.
Item {
    id: body
    property string token
    property real maximumWidth: 460
    readonly property alias bloc: acceptBloc
    signal joined(real familyId)
    signal cancelRequested()

    objectName: "acceptInviteBody"

    AcceptInviteBloc { id: acceptBloc }
    // A page receives its argument after it is made: the token is previewed whenever it arrives.
    function previewGivenToken() {
        if (body.token.trim() !== "")
            acceptBloc.requestPreview(body.token.trim())
    }
    Component.onCompleted: previewGivenToken()
    onTokenChanged: previewGivenToken()
    Connections {
        target: acceptBloc
        function onStateChanged() {
            const state = acceptBloc.state
            if (state.statusName === "accepted" && state.joinedFamilyId > 0)
                body.joined(state.joinedFamilyId)
            else if (state.statusName === "previewLoaded" && state.errorMessage !== "")
                FamilyNotices.show(state.errorMessage)
        }
    }

    readonly property string status: acceptBloc.state.statusName

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: Math.max(height, content.implicitHeight + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Item {
            id: content
            width: Math.min(scroller.width, body.maximumWidth)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            implicitHeight: body.status === "loadingPreview" ? 130
                          : (body.status === "previewLoaded" || body.status === "accepting") ? preview.implicitHeight
                          : body.status === "previewInvalid" ? errorView.implicitHeight : (manual.item ? manual.item.implicitHeight : 0)
            LoadIndicateWidget {
                objectName: "acceptInviteLoader"
                visible: body.status === "loadingPreview"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 40
                size: 50
            }
            AcceptInvitePreviewWidget {
                id: preview
                visible: body.status === "previewLoaded" || body.status === "accepting"
                width: parent.width
                state: acceptBloc.state
                onJoinRequested: acceptBloc.accept()
                onDeclineRequested: body.cancelRequested()
            }
            InviteErrorStateWidget {
                id: errorView
                visible: body.status === "previewInvalid"
                width: parent.width
                kind: acceptBloc.state.errorKind
                onBackRequested: acceptBloc.reset()
            }
            // Made anew each time it shows: Back from a refused invite returns to an empty field.
            Loader {
                id: manual
                active: body.status === "manualEntry" || body.status === "accepted"
                visible: active
                width: parent.width
                sourceComponent: AcceptInviteManualEntryWidget {
                    width: manual.width
                    onTokenEdited: function(text) { acceptBloc.changeToken(text) }
                    onContinueRequested: function(text) { acceptBloc.requestPreview(text) }
                }
            }
        }
    }
}
