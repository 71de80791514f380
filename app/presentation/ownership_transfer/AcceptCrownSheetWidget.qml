import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The pending successor's sheet: the offer (accept, or decline and pass on when someone can take
// it), and the choice of the next successor. Opens on the offer every time; closes with true after an
// accept or a decline; a refusal shows its message and the sheet keeps its mode.
AppBottomSheet {
    id: sheet
    property real familyId: 0
    property string familyName
    property int daysLeft: -1 // -1: unknown
    property var candidates: []
    property bool choosing: false
    readonly property alias bloc: transferBloc

    objectName: "acceptCrownSheet"
    maxHeightFraction: 0.85

    OwnershipTransferBloc { id: transferBloc; familyId: sheet.familyId }
    Component.onCompleted: transferBloc.provideCandidates(sheet.candidates)
    onAboutToShow: choosing = false
    Connections {
        target: transferBloc
        property string lastStatus: ""
        function onStateChanged() {
            const status = transferBloc.state.statusName
            if (status === lastStatus)
                return
            lastStatus = status
            if (status === "accepted" || status === "declined")
                sheet.closeWith(true)
            else if (status === "failure")
                FamilyNotices.show(transferBloc.state.errorMessage)
        }
    }

    Item {
        width: parent.width
        implicitHeight: (sheet.choosing ? choose.implicitHeight : offer.implicitHeight) + 56
        height: implicitHeight

        AppSheetGrabber { anchors.horizontalCenter: parent.horizontalCenter; y: 12 }

        ColumnLayout {
            id: offer
            objectName: "acceptCrownOffer"
            visible: !sheet.choosing
            y: 28
            x: 24
            width: parent.width - 48
            spacing: 0
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                implicitWidth: 64
                implicitHeight: 64
                radius: 32
                color: Theme.colors.goldFade
                border.width: 1
                border.color: Theme.colors.gold
                VectorIcon {
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    source: "assets/vectors/icons/ic_crown.svg"
                    color: Theme.colors.gold
                }
            }
            AppText {
                Layout.fillWidth: true
                Layout.topMargin: 16
                horizontalAlignment: Text.AlignHCenter
                rawText: L10n.current.ownershipAcceptTitle
                textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
                color: Theme.colors.text
                wrapMode: Text.Wrap
            }
            AppText {
                Layout.fillWidth: true
                Layout.topMargin: 8
                horizontalAlignment: Text.AlignHCenter
                rawText: L10n.current.ownershipAcceptBody(sheet.familyName)
                textStyle: Theme.styles.body
                color: Theme.colors.textDim
                wrapMode: Text.Wrap
            }
            AppText {
                objectName: "acceptCrownDeadline"
                visible: sheet.daysLeft >= 0
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 10
                rawText: sheet.daysLeft >= 0 ? L10n.current.ownershipAcceptDeadline(sheet.daysLeft) : ""
                textStyle: Theme.styles.bodyMedium
                color: Theme.colors.gold
            }
            OwnershipPrimaryButtonWidget {
                objectName: "acceptCrownAccept"
                Layout.fillWidth: true
                Layout.topMargin: 22
                label: L10n.current.ownershipAcceptAction
                onActivated: transferBloc.submitAccept()
            }
            AbstractButton {
                objectName: "acceptCrownDecline"
                visible: transferBloc.state.candidates.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 10
                implicitHeight: 44
                focusPolicy: Qt.TabFocus
                onClicked: sheet.choosing = true
                background: Rectangle {
                    radius: Theme.radius.button
                    color: parent.hovered ? Theme.colors.surface2 : "transparent"
                    border.width: 1
                    border.color: Theme.colors.line
                }
                contentItem: AppText {
                    rawText: L10n.current.ownershipAcceptDecline
                    textStyle: Theme.styles.bodyMedium
                    color: Theme.colors.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        ColumnLayout {
            id: choose
            objectName: "acceptCrownChoose"
            visible: sheet.choosing
            y: 28
            x: 24
            width: parent.width - 48
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                BorderedBackButton {
                    objectName: "acceptCrownBack"
                    size: 32
                    iconSize: 16
                    hasAction: true
                    onActivated: sheet.choosing = false
                }
                AppText {
                    Layout.fillWidth: true
                    rawText: L10n.current.ownershipDeclineTitle
                    textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
                    color: Theme.colors.text
                }
            }
            Flickable {
                id: list
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.preferredHeight: Math.min(contentHeight, sheet.sheetMaxHeight - 200)
                contentHeight: rows.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ColumnLayout {
                    id: rows
                    width: list.width
                    spacing: 8
                    Repeater {
                        model: transferBloc.state.candidates
                        OwnershipSuccessorOptionWidget {
                            Layout.fillWidth: true
                            member: modelData
                            selected: modelData.userId === transferBloc.state.selectedSuccessorId
                            onTapped: transferBloc.selectSuccessor(modelData.userId)
                        }
                    }
                }
            }
            OwnershipPrimaryButtonWidget {
                objectName: "acceptCrownPass"
                Layout.fillWidth: true
                Layout.topMargin: 18
                active: transferBloc.state.hasSelectedCandidate
                label: active ? L10n.current.ownershipDeclineCta(transferBloc.state.selectedName)
                              : L10n.current.ownershipDeclineCtaEmpty
                onActivated: transferBloc.submitDecline()
            }
        }
        AppBusyLayer { objectName: "ownershipBusy"; anchors.fill: parent; visible: transferBloc.state.isSubmitting }
    }
}
