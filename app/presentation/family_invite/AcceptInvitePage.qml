import QtQuick
import QtQuick.Controls
import Quillane

// The join-by-invitation page ("/accept-invite", an optional link or token). Decline leaves it; a
// joined family replaces it with that family's detail page, so Back does not return here.
AppPage {
    id: page
    objectName: "acceptInvitePage"

    BasicAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        hideBackButton: !page.canGoBack
        hasBackAction: true
        onBack: page.back()
        title: Component {
            AppText {
                rawText: L10n.current.inviteAcceptTitle
                textStyle: Theme.styles.h3
                color: Theme.colors.text
            }
        }
    }
    AcceptInviteBody {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        token: typeof page.argument === "string" ? page.argument : ""
        maximumWidth: 460
        onCancelRequested: page.back()
        onJoined: function(familyId) { Navigation.replace(FamiliesRoutes.familyDetail, familyId) }
    }
}
