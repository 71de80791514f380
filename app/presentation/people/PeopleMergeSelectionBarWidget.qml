import QtQuick
import Quillane

// The narrow merge bar: in selection mode a wide button at the bottom, "Merge → N", enabled from two
// selected people. It opens the merge page with the selected people; a merge leaves selection mode
// and reloads. It follows only the selection.
Item {
    id: bar
    property PeopleBloc bloc: null
    readonly property bool shown: bloc !== null && bloc.selectionMode
    readonly property int selected: bloc !== null ? bloc.selectedCount : 0
    readonly property bool buttonEnabled: selected >= 2
    objectName: "peopleMergeBar"
    implicitHeight: shown ? 76 : 0
    visible: shown

    function merge() {
        if (!buttonEnabled)
            return
        const holder = bloc
        Navigation.open(PeopleRoutes.personMerge, holder.selectedPeople(), function(merged) {
            if (merged !== true || !holder)
                return
            holder.toggleSelectionMode(false)
            holder.refresh()
        })
    }

    Item {
        id: button
        objectName: "peopleMergeBarButton"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 16
        opacity: bar.buttonEnabled ? 1 : 0.4
        GradientBox {
            anchors.fill: parent
            radius: Theme.radius.button
            stops: bar.buttonEnabled ? Theme.primaryButtonStops : Theme.primaryButtonDisabledStops
            shadow: bar.buttonEnabled ? Theme.goldGlow : null
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            VectorIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: "assets/vectors/icons/check.svg"
                color: bar.buttonEnabled ? Theme.colors.ctaText : Theme.colors.textDim
            }
            AppText {
                objectName: "peopleMergeBarLabel"
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.peopleMergeCta(bar.selected)
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: bar.buttonEnabled ? Theme.colors.ctaText : Theme.colors.textDim
            }
        }
        // Takes the clicks also while disabled, so none reaches what lies below.
        MouseArea {
            anchors.fill: parent
            cursorShape: bar.buttonEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: bar.merge()
        }
    }
}
