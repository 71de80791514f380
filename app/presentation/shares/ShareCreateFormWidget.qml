import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The create-link form: password, expiry chips, the download switch and Create (the busy bar while
// the request runs). The choices live here until Create reads them; a failed request keeps them.
Column {
    id: form
    property var target
    property bool submitting: false
    // 0 no limit, 1 seven days, 2 thirty days, 3 a picked day (ShareExpiryChoice).
    property int expiryChoice: 0
    property var customDay: undefined
    property bool allowDownload: true
    readonly property alias password: passwordField.text
    signal createRequested()
    signal customDayRequested()
    objectName: "shareCreateForm"
    spacing: 0

    function clearPassword() { passwordField.text = "" }

    AppText {
        rawText: L10n.current.shareSheetEyebrow
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.gold
    }
    Item { width: 1; height: 6 }
    AppText {
        rawText: L10n.current.shareSheetTitle
        textStyle: Theme.styles.h2
    }
    Item { width: 1; height: 16 }
    ShareTargetPreviewWidget { width: form.width; target: form.target }
    Item { width: 1; height: 20 }
    GlowingTextField {
        id: passwordField
        objectName: "sharePasswordField"
        width: form.width
        label: L10n.current.sharePasswordLabel
        password: true
    }
    Item { width: 1; height: 18 }
    AppText {
        rawText: L10n.current.shareExpiryLabel
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Item { width: 1; height: 8 }
    Flow {
        width: form.width
        spacing: 8
        Repeater {
            model: [L10n.current.shareExpiryNone, L10n.current.shareExpiry7, L10n.current.shareExpiry30,
                    L10n.current.shareExpiryCustom]
            AppChip {
                required property int index
                required property string modelData
                objectName: "shareExpiryChip_" + index
                label: modelData.toUpperCase()
                checkable: false
                checked: form.expiryChoice === index
                onClicked: {
                    if (index === 3)
                        form.customDayRequested()
                    else
                        form.expiryChoice = index
                }
            }
        }
    }
    Item { width: 1; height: 18 }
    Item {
        width: form.width
        height: Math.max(downloadTexts.implicitHeight, downloadSwitch.implicitHeight)
        Column {
            id: downloadTexts
            anchors.left: parent.left
            anchors.right: downloadSwitch.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText {
                width: parent.width
                rawText: L10n.current.shareAllowDownload
                textStyle: Theme.styles.bodyMedium
            }
            AppText {
                width: parent.width
                rawText: L10n.current.shareAllowDownloadHint
                textStyle: Theme.styles.caption
                color: Theme.colors.textDim
                wrapMode: Text.Wrap
            }
        }
        HgSwitch {
            id: downloadSwitch
            objectName: "shareAllowDownloadSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: form.allowDownload
            onToggleRequested: newValue => form.allowDownload = newValue
        }
    }
    Item { width: 1; height: 22 }
    AppButton {
        objectName: "shareCreateButton"
        visible: !form.submitting
        width: form.width
        implicitHeight: 44
        label: L10n.current.shareCreateButton
        onActivated: form.createRequested()
    }
    Rectangle {
        objectName: "shareCreateBusy"
        visible: form.submitting
        width: form.width
        height: 44
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        color: Theme.colors.surface2
        border.color: Theme.colors.line
        border.width: 1
        LoadIndicateWidget { anchors.centerIn: parent; size: 24 }
    }
}
