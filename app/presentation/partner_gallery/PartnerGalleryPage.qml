import QtQuick
import Quillane

// What one partner opened to the user, as a timeline. The argument: the partner's row of the
// partners screen.
AppPage {
    id: page
    objectName: "partnerGalleryPage"
    readonly property var partner: argument || ({})
    property PartnerGalleryBloc bloc: PartnerGalleryBloc { }
    property bool started: false

    function startOnce() {
        if (started || partner.id === undefined)
            return
        started = true
        bloc.start(partner.id)
    }
    Component.onCompleted: startOnce()
    // The navigator may hand the argument in just after the page was built.
    onPartnerChanged: startOnce()

    Item {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 8
        height: 56
        BorderedBackButton {
            objectName: "partnerGalleryBack"
            anchors.left: parent.left
            anchors.leftMargin: 22
            anchors.verticalCenter: parent.verticalCenter
            hasAction: true
            onActivated: page.back()
        }
        AppText {
            objectName: "partnerGalleryTitle"
            anchors.centerIn: parent
            width: parent.width - 2 * 80
            horizontalAlignment: Text.AlignHCenter
            rawText: page.partner.name || ""
            textStyle: Theme.styles.h2
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Item {
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LoadIndicateWidget {
            objectName: "partnerGalleryLoader"
            anchors.centerIn: parent
            size: 50
            visible: page.bloc.status === "initial" || page.bloc.status === "loading"
        }
        AppText {
            objectName: "partnerGalleryFailure"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: page.bloc.status === "failure"
            rawText: page.bloc.errorMessage
            textStyle: Theme.styles.body
            color: Theme.colors.textDim
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        AppText {
            objectName: "partnerGalleryEmpty"
            anchors.centerIn: parent
            visible: page.bloc.status === "loaded" && !page.bloc.hasItems
            rawText: L10n.current.noResultsFound
            textStyle: Theme.styles.body
            color: Theme.colors.textDim
        }
        PartnerGalleryListViewWidget {
            anchors.fill: parent
            visible: page.bloc.status === "loaded" && page.bloc.hasItems
            bloc: page.bloc
        }
    }
}
