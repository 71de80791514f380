import QtQuick
import Quillane

// The merge's second step: the sources (the first one's face, all their names joined with " · "),
// a gold arrow and the target ringed in gold, then what the merge does. Nothing without a target or
// without sources.
Item {
    id: step
    property PersonMergeBloc bloc: null
    objectName: "personMergeConfirm"
    readonly property var target: bloc ? bloc.targetPerson : null
    readonly property var firstSource: bloc ? bloc.firstSource : null
    readonly property bool shown: target !== null && target !== undefined && firstSource !== null && firstSource !== undefined
    // Read again on every state of the merge (sourceCount follows each one).
    readonly property string sourcesText: bloc && bloc.sourceCount > 0 ? bloc.sourcesText(L10n.current.peopleUnnamed) : ""
    readonly property string targetName: shown ? (target.name !== "" ? target.name : L10n.current.peopleUnnamed) : ""

    component Node: Column {
        id: node
        property var person: null
        property string label: ""
        property bool isTarget: false
        width: 150
        spacing: 10
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 80
            height: 80
            Rectangle {
                anchors.fill: parent
                visible: node.isTarget
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Theme.colors.gold
            }
            PersonCircleAvatarWidget {
                anchors.centerIn: parent
                diameter: 72
                url: node.person ? node.person.thumbUrl : ""
                faceBox: node.person ? node.person.thumbBbox : null
            }
        }
        AppText {
            objectName: node.isTarget ? "personMergeTargetLabel" : "personMergeSourcesLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            rawText: node.label
            textStyle: Theme.styles.rowTitle
            color: node.isTarget ? Theme.colors.gold : Theme.colors.text
        }
    }

    Column {
        visible: step.shown
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 460)
        spacing: 24
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Node {
                person: step.firstSource
                label: step.sourcesText
            }
            AppIcon {
                y: 40 - height / 2
                name: "arrow_forward"
                size: 28
                color: Theme.colors.gold
            }
            Node {
                person: step.target
                label: step.targetName
                isTarget: true
            }
        }
        AppText {
            objectName: "personMergeConfirmBody"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            rawText: step.shown ? L10n.current.peopleMergeConfirmBody(step.sourcesText, step.targetName) : ""
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
        }
    }
}
