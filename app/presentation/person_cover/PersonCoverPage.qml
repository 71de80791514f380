import QtQuick
import Quillane

// The cover picker of a person as a page of its own (narrow). Argument: {person, familyId}. Closes
// with the person as the server returned it after the change; its back button gives nothing and
// waits while the request runs.
AppPage {
    id: page
    objectName: "personCoverPage"
    readonly property alias cubit: cubitProvider.holder

    StateHolderProvider { id: cubitProvider; type: "PersonCoverCubit"; active: false }
    property bool begun: false
    function begin() {
        if (begun || !page.argument || !page.argument.person)
            return
        begun = true
        cubitProvider.argument = {
            personId: page.argument.person.id,
            familyId: page.argument.familyId === undefined ? null : page.argument.familyId
        }
        cubitProvider.active = true
        page.cubit.load()
    }
    onArgumentChanged: begin()
    Component.onCompleted: begin()
    Connections {
        target: page.cubit
        function onNoticeChanged() {
            PeopleNotices.show(page.cubit.message)
            if (page.cubit.savedPerson)
                page.closeWith(page.cubit.savedPerson)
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
            onActivated: if (!(page.cubit && page.cubit.submitting)) page.back()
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
        cubit: page.cubit
    }
    PeopleGoldButtonWidget {
        id: cta
        objectName: "personCoverCta"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        label: L10n.current.peopleCoverCta
        active: page.cubit ? page.cubit.canConfirm : false
        loading: page.cubit ? page.cubit.submitting : false
        onActivated: page.cubit.confirm(L10n.current.peopleCoverError)
    }
}
