import QtQuick
import Quillane

// The cover picker of a person as a page of its own (narrow). Argument: {person, familyId}. Closes
// with the person as the server returned it after the change; its back button gives nothing and
// waits while the request runs.
AppPage {
    id: page
    objectName: "personCoverPage"
    readonly property alias cubit: cover

    PersonCoverCubit { id: cover }
    property bool begun: false
    function begin() {
        if (begun || !page.argument || !page.argument.person)
            return
        begun = true
        cover.personId = page.argument.person.id
        cover.familyId = page.argument.familyId === undefined ? null : page.argument.familyId
        cover.load()
    }
    onArgumentChanged: begin()
    Component.onCompleted: begin()
    Connections {
        target: cover
        function onNoticeChanged() {
            PeopleNotices.show(cover.message)
            if (cover.savedPerson)
                page.closeWith(cover.savedPerson)
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.bgDeep }
    Item {
        id: appBar
        anchors.top: parent.top
        width: parent.width
        height: 60
        BorderedBackButton {
            objectName: "personCoverBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            hasAction: true
            onActivated: if (!cover.submitting) page.back()
        }
        AppText {
            anchors.centerIn: parent
            rawText: L10n.current.peopleCoverTitle
            textStyle: Theme.styleWith(Theme.styles.h1, { size: 20 })
        }
    }
    PersonCoverGridWidget {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: cta.top
        cubit: cover
    }
    PeopleGoldButtonWidget {
        id: cta
        objectName: "personCoverCta"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        label: L10n.current.peopleCoverCta
        active: cover.canConfirm
        loading: cover.submitting
        onActivated: cover.confirm(L10n.current.peopleCoverError)
    }
}
