import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// Asks before the account is deleted: what will be erased, then the typed confirmation word.
// `answered(value)`: true only from the danger button, false from keep or close, undefined when
// dismissed outside. The dialog itself deletes nothing.
Popup {
    id: dialog
    property string email
    property int totalFiles: 0
    property real usedBytes: 0
    // Below 0: no row for owned families (the narrow layout).
    property int ownedFamilies: -1
    property bool canConfirm: false
    property bool answeredOnce: false
    readonly property string word: L10n.current.profileDeleteConfirmWord
    readonly property alias wordField: field
    signal answered(var value)

    function answer(value) {
        if (answeredOnce)
            return
        answeredOnce = true
        answered(value)
        close()
    }
    function checkWord() { canConfirm = ProfileFormat.deleteWordMatches(field.text, word) }

    objectName: "profileDeleteDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(380, (parent ? parent.width : 428) - 48)
    height: Math.min(implicitHeight, (parent ? parent.height : 800) - 48)
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    onClosed: {
        if (!answeredOnce) {
            answeredOnce = true
            answered(undefined)
        }
        destroy()
    }
    onWordChanged: checkWord()
    Overlay.modal: Rectangle { color: Theme.barrier }
    background: Rectangle {
        radius: Theme.radius.media
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.line
    }

    contentItem: Flickable {
        implicitHeight: body.implicitHeight + 48
        contentHeight: body.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: body
            x: 24
            y: 24
            width: dialog.width - 48
            spacing: 14

            Item {
                width: parent.width
                height: 36
                Rectangle {
                    width: 36
                    height: 36
                    radius: Theme.radius.control
                    color: Theme.colors.dangerSoft
                    border.width: 1
                    border.color: Theme.colors.danger
                    VectorIcon {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        source: "assets/vectors/icons/alert.svg"
                        color: Theme.colors.danger
                    }
                }
                Rectangle {
                    objectName: "deleteDialogClose"
                    anchors.right: parent.right
                    width: 32
                    height: 32
                    radius: 16
                    color: closeHover.hovered ? Theme.colors.lineSoft : "transparent"
                    border.width: 1
                    border.color: Theme.colors.line
                    VectorIcon {
                        anchors.centerIn: parent
                        width: 14
                        height: 14
                        source: "assets/vectors/icons/close.svg"
                        color: Theme.colors.textDim
                    }
                    HoverHandler { id: closeHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: dialog.answer(false) }
                }
            }
            AppText {
                rawText: L10n.current.profileDeleteEyebrow
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.danger
            }
            AppText {
                width: parent.width
                rawText: L10n.current.profileDeleteTitle
                textStyle: Theme.styles.h2
                color: Theme.colors.text
                wrapMode: Text.Wrap
            }
            TextEdit {
                id: bodyText
                objectName: "deleteDialogBody"
                width: parent.width
                readOnly: true
                selectByMouse: false
                activeFocusOnPress: false
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font.family: Theme.styles.body.family
                font.pixelSize: Theme.styles.body.size
                readonly property string bodyString: L10n.current.profileDeleteBody(dialog.email)
                function refill() {
                    ProfileTextRuns.write(textDocument, bodyString, dialog.email, Theme.colors.textDim, Theme.colors.text, Font.DemiBold)
                }
                onBodyStringChanged: refill()
                Component.onCompleted: refill()
            }
            Rectangle {
                objectName: "deleteDialogSummary"
                width: parent.width
                height: summary.implicitHeight
                radius: Theme.radius.control
                color: Theme.colors.dangerSoft
                border.width: 1
                border.color: Qt.rgba(Theme.colors.danger.r, Theme.colors.danger.g, Theme.colors.danger.b, 0.35)
                readonly property var rows: {
                    var list = [{ icon: "image.svg", label: L10n.current.profileDeleteStatMedia, value: ProfileFormat.grouped(dialog.totalFiles, L10n.languageCode) }]
                    if (dialog.ownedFamilies >= 0)
                        list.push({ icon: "ic_family.svg", label: L10n.current.profileDeleteStatClans, value: ProfileFormat.grouped(dialog.ownedFamilies, L10n.languageCode) })
                    list.push({ icon: "database.svg", label: L10n.current.profileDeleteStatStorage, value: Validators.gigabytes(dialog.usedBytes) + " " + L10n.current.profileGigabytes })
                    return list
                }
                Column {
                    id: summary
                    width: parent.width
                    Repeater {
                        model: parent.parent.rows
                        Item {
                            required property var modelData
                            required property int index
                            objectName: "deleteSummaryRow"
                            width: summary.width
                            height: 40
                            Rectangle {
                                visible: index > 0
                                width: parent.width
                                height: 1
                                color: Qt.rgba(Theme.colors.danger.r, Theme.colors.danger.g, Theme.colors.danger.b, 0.3)
                            }
                            VectorIcon {
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                width: 14
                                height: 14
                                source: "assets/vectors/icons/" + modelData.icon
                                color: Theme.colors.danger
                            }
                            AppText {
                                x: 38
                                anchors.verticalCenter: parent.verticalCenter
                                rawText: modelData.label
                                textStyle: Theme.styles.bodySm
                                color: Theme.colors.textDim
                            }
                            AppText {
                                objectName: "summaryValue"
                                anchors.right: parent.right
                                anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                rawText: modelData.value
                                textStyle: Theme.styles.trailing
                                color: Theme.colors.danger
                            }
                        }
                    }
                }
            }
            TextEdit {
                id: hint
                objectName: "deleteDialogHint"
                width: parent.width
                readOnly: true
                selectByMouse: false
                activeFocusOnPress: false
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font.family: Theme.styles.eyebrow.family
                font.pixelSize: Theme.styles.eyebrow.size
                font.letterSpacing: Theme.styles.eyebrow.spacing
                readonly property string hintString: L10n.current.profileDeleteConfirmHint(dialog.word).toUpperCase()
                function refill() {
                    ProfileTextRuns.write(textDocument, hintString, dialog.word.toUpperCase(), Theme.colors.textDim, Theme.colors.danger, Font.DemiBold)
                }
                onHintStringChanged: refill()
                Component.onCompleted: refill()
            }
            TextField {
                id: field
                objectName: "deleteDialogField"
                width: parent.width
                height: 48
                placeholderText: dialog.word.toUpperCase()
                placeholderTextColor: Theme.colors.textFaint
                inputMethodHints: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                color: Theme.colors.text
                font.family: Theme.styles.eyebrow.family
                font.pixelSize: 14
                font.letterSpacing: 2
                leftPadding: 13
                selectionColor: Theme.colors.dangerSoft
                cursorDelegate: Rectangle {
                    width: 2
                    color: Theme.colors.danger
                    visible: field.cursorVisible
                }
                background: Rectangle {
                    radius: Theme.radius.button
                    color: Theme.colors.surface2
                    border.width: 1
                    border.color: field.activeFocus ? Theme.colors.danger : Theme.colors.line
                }
                onTextChanged: dialog.checkWord()
            }
            Rectangle {
                id: confirmButton
                objectName: "deleteDialogConfirm"
                width: parent.width
                height: 48
                radius: Theme.radius.button
                color: Theme.colors.danger
                opacity: dialog.canConfirm ? 1 : 0.4
                Rectangle {
                    visible: dialog.canConfirm
                    anchors.fill: parent
                    anchors.margins: -3
                    z: -1
                    radius: parent.radius + 3
                    color: Qt.rgba(Theme.colors.danger.r, Theme.colors.danger.g, Theme.colors.danger.b, 0.3)
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    VectorIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        source: "assets/vectors/icons/trash.svg"
                        color: "#FFFFFF"
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        rawText: L10n.current.profileDeleteConfirmCta
                        upperCase: true
                        textStyle: Theme.styles.button
                        color: "#FFFFFF"
                    }
                }
                HoverHandler { cursorShape: dialog.canConfirm ? Qt.PointingHandCursor : Qt.ArrowCursor }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: if (dialog.canConfirm) dialog.answer(true) }
            }
            ProfileOutlinedButton {
                objectName: "deleteDialogKeep"
                width: parent.width
                buttonHeight: 44
                label: L10n.current.profileDeleteKeepAccount
                iconAsset: ""
                labelColor: Theme.colors.textDim
                onActivated: dialog.answer(false)
            }
        }
    }
}
