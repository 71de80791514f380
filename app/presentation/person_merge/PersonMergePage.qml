import QtQuick
import Quillane

// The merge of the selected people as a page of its own (narrow). Argument: the selected people
// (personEntity values). Choose the person that stays, then confirm. Success shows "People merged"
// and closes the page with true; Back closes it with true too once anyone was merged (the people list
// is out of date), else with nothing, and it waits while the merges run.
AppPage {
    id: page
    objectName: "personMergePage"
    readonly property alias bloc: blocProvider.holder

    StateHolderProvider { id: blocProvider; type: "PersonMergeBloc"; active: false }
    property bool begun: false
    function begin() {
        if (begun || !page.argument)
            return
        begun = true
        blocProvider.argument = page.argument
        blocProvider.active = true
    }
    onArgumentChanged: begin()
    Component.onCompleted: begin()
    function leave() {
        if (page.bloc && page.bloc.submitting)
            return
        if (page.bloc && page.bloc.mergedAny)
            page.closeWith(true)
        else
            page.back()
    }
    Connections {
        target: page.bloc
        function onNoticeChanged() {
            PeopleNotices.show(page.bloc.message)
            if (page.bloc.success) {
                PeopleNotices.show(L10n.current.peopleMergeSuccess)
                page.closeWith(true)
            }
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.bgDeep }
    Item {
        id: appBar
        anchors.top: parent.top
        width: parent.width
        height: 60
        BorderedBackButton {
            objectName: "personMergePageBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            hasAction: true
            opacity: page.bloc && page.bloc.submitting ? 0.4 : 1
            onActivated: page.leave()
        }
        AppText {
            objectName: "personMergeTitle"
            anchors.centerIn: parent
            rawText: page.bloc && page.bloc.step === "confirm" ? L10n.current.peopleMergeConfirmTitle : L10n.current.peopleMergeTitle
            textStyle: Theme.styleWith(Theme.styles.h1, { size: 20 })
        }
    }
    Loader {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        sourceComponent: page.bloc && page.bloc.step === "confirm" ? confirmStep : targetStep
    }
    Component {
        id: targetStep
        PersonMergeTargetListWidget { bloc: page.bloc }
    }
    Component {
        id: confirmStep
        PersonMergeConfirmWidget { bloc: page.bloc }
    }
    PersonMergeBottomBarWidget {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: implicitHeight
        bloc: page.bloc
    }
}
