import QtQuick
import Quillane

// The foot of the narrow merge page. Choosing the target: one full-width Next, enabled once a
// target is chosen. Confirming: Back (a third, no taps while the merges run) and Merge (two thirds,
// its loader meanwhile).
Item {
    id: bar
    property PersonMergeBloc bloc: null
    readonly property bool confirming: bloc !== null && bloc.step === "confirm"
    readonly property bool submitting: bloc !== null && bloc.submitting
    objectName: "personMergeBottomBar"
    implicitHeight: 80

    PeopleGoldButtonWidget {
        objectName: "personMergeNext"
        visible: !bar.confirming
        x: 16
        y: 12
        width: bar.width - 32
        label: L10n.current.peopleMergeNext
        active: bar.bloc !== null && bar.bloc.hasTarget
        onActivated: bar.bloc.next()
    }
    Item {
        visible: bar.confirming
        x: 16
        y: 12
        width: bar.width - 32
        height: 52
        readonly property real backWidth: (width - 12) / 3
        Rectangle {
            id: back
            objectName: "personMergeBack"
            width: parent.backWidth
            height: parent.height
            opacity: bar.submitting ? 0.4 : 1
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.line
            AppText {
                anchors.centerIn: parent
                rawText: L10n.current.commonBack
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: Theme.colors.textDim
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: bar.submitting ? Qt.ArrowCursor : Qt.PointingHandCursor
                onClicked: if (!bar.submitting) bar.bloc.back()
            }
        }
        PeopleGoldButtonWidget {
            objectName: "personMergeConfirmButton"
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            label: L10n.current.peopleMergeConfirmCta
            loading: bar.submitting
            onActivated: bar.bloc.confirm(L10n.current.peopleMergeError)
        }
    }
}
