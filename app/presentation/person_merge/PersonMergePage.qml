import QtQuick
import Quillane

// The merge of the selected people as a page of its own (narrow). Argument: the selected people
// (personEntity values). Choose the person that stays, then confirm. Success shows "People merged"
// and closes the page with true; Back closes it with true too once anyone was merged (the people list
// is out of date), else with nothing, and it waits while the merges run.
AppPage {
    id: page
    objectName: "personMergePage"
    readonly property alias bloc: merge

    PersonMergeBloc { id: merge }
    property bool begun: false
    function begin() {
        if (begun || !page.argument)
            return
        begun = true
        merge.people = page.argument
    }
    onArgumentChanged: begin()
    Component.onCompleted: begin()
    function leave() {
        if (merge.submitting)
            return
        if (merge.mergedAny)
            page.closeWith(true)
        else
            page.back()
    }
    Connections {
        target: merge
        function onNoticeChanged() {
            PeopleNotices.show(merge.message)
            if (merge.success) {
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
            opacity: merge.submitting ? 0.4 : 1
            onActivated: page.leave()
        }
        AppText {
            objectName: "personMergeTitle"
            anchors.centerIn: parent
            rawText: merge.step === "confirm" ? L10n.current.peopleMergeConfirmTitle : L10n.current.peopleMergeTitle
            textStyle: Theme.styleWith(Theme.styles.h1, { size: 20 })
        }
    }
    Loader {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        sourceComponent: merge.step === "confirm" ? confirmStep : targetStep
    }
    Component {
        id: targetStep
        PersonMergeTargetListWidget { bloc: merge }
    }
    Component {
        id: confirmStep
        PersonMergeConfirmWidget { bloc: merge }
    }
    PersonMergeBottomBarWidget {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: implicitHeight
        bloc: merge
    }
}
