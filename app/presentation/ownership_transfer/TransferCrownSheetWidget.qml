import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The owner hands the crown to a successor, after a confirmation. Closes with true once the server
// took the transfer; a refusal shows its message as a notice and the sheet stays.
AppBottomSheet {
    id: sheet
    property real familyId: 0
    property string familyName
    readonly property alias bloc: transferBloc

    objectName: "transferCrownSheet"
    maxHeightFraction: 0.85

    OwnershipTransferBloc { id: transferBloc; familyId: sheet.familyId }
    Component.onCompleted: transferBloc.requestCandidates()
    Connections {
        target: transferBloc
        property string lastStatus: ""
        function onStateChanged() {
            const status = transferBloc.state.statusName
            if (status === lastStatus)
                return
            lastStatus = status
            if (status === "transferred")
                sheet.closeWith(true)
            else if (status === "failure")
                FamilyNotices.show(transferBloc.state.errorMessage)
        }
    }

    function confirmTransfer() {
        const name = transferBloc.state.selectedName
        AppDialogs.show([
            { label: L10n.current.commonCancel, value: false, primary: false, destructive: false, enabled: true },
            { label: L10n.current.ownershipTransferConfirmAction, value: true, primary: true, destructive: false, enabled: true }
        ], sheet.parent, L10n.current.ownershipTransferConfirmBody(name),
           L10n.current.ownershipTransferConfirmTitle(name), {}, function(value) {
            if (value === true && sheet.visible)
                transferBloc.submitTransfer()
        })
    }

    Item {
        width: parent.width
        implicitHeight: column.implicitHeight
        height: column.implicitHeight

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            AppSheetGrabber { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 12 }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 16
                spacing: 12
                VectorIcon {
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    source: "assets/vectors/icons/ic_crown.svg"
                    color: Theme.colors.gold
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    AppText {
                        rawText: L10n.current.ownershipTransferTitle
                        textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
                        color: Theme.colors.text
                    }
                    AppText {
                        Layout.fillWidth: true
                        rawText: sheet.familyName
                        upperCase: true
                        textStyle: Theme.styles.eyebrow
                        color: Theme.colors.textDim
                        elide: Text.ElideRight
                    }
                }
                AppSheetCloseChip {
                    objectName: "transferCrownCancel"
                    label: L10n.current.ownershipTransferCancel
                    onClicked: sheet.close()
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 18
                implicitHeight: warning.implicitHeight + 24
                radius: Theme.radius.control
                color: Theme.colors.dangerSoft
                border.width: 1
                border.color: Theme.colors.danger
                AppText {
                    id: warning
                    anchors.centerIn: parent
                    width: parent.width - 28
                    horizontalAlignment: Text.AlignHCenter
                    rawText: L10n.current.ownershipTransferWarning
                    textStyle: Theme.styles.bodySm
                    color: Theme.colors.danger
                    wrapMode: Text.Wrap
                }
            }
            AppText {
                Layout.leftMargin: 24
                Layout.topMargin: 20
                rawText: L10n.current.ownershipTransferSelectLabel
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
            LoadIndicateWidget {
                objectName: "transferCrownLoader"
                visible: transferBloc.state.isLoading
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 20
                Layout.bottomMargin: 20
                size: 50
            }
            AppText {
                objectName: "transferCrownEmpty"
                visible: !transferBloc.state.isLoading && transferBloc.state.candidates.length === 0
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 14
                rawText: L10n.current.ownershipTransferEmpty
                textStyle: Theme.styles.body
                color: Theme.colors.textDim
                wrapMode: Text.Wrap
            }
            Flickable {
                id: list
                visible: !transferBloc.state.isLoading && transferBloc.state.candidates.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 10
                Layout.preferredHeight: visible ? Math.min(contentHeight, sheet.sheetMaxHeight - 330) : 0
                contentHeight: rows.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ColumnLayout {
                    id: rows
                    x: 24
                    width: list.width - 48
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
                objectName: "transferCrownSubmit"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 20
                Layout.bottomMargin: 24
                danger: true
                active: transferBloc.state.hasSelectedCandidate
                label: active ? L10n.current.ownershipTransferCta(transferBloc.state.selectedName)
                              : L10n.current.ownershipTransferCtaEmpty
                onActivated: sheet.confirmTransfer()
            }
        }
        AppBusyLayer { objectName: "ownershipBusy"; anchors.fill: parent; visible: transferBloc.state.isSubmitting }
    }
}
