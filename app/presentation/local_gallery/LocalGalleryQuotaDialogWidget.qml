import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Quillane

// "Not enough space": the selection does not fit at the destination. Nothing was queued; the
// selection stays. Cancel and a tap outside close it; buy storage answers true.
Popup {
    id: dialog
    property real neededBytes: 0
    property real availableBytes: 0
    signal buyStorage()
    signal cancelled()
    objectName: "localQuotaDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    width: Math.min(420, parent ? parent.width - 48 : 420)
    padding: 28
    Overlay.modal: Rectangle {
        color: Theme.dark ? "#A6000000" : "#73000000"
    }

    // What lies behind is blurred (sigma 10) through its own layer while the dialog is up.
    property Item blurSource: null
    property bool blurredByMe: false
    Component {
        id: blurEffect
        GaussianBlur { radius: 20; samples: 41; deviation: 10 }
    }
    function setBlur(on) {
        if (!blurSource)
            return
        if (on && !blurSource.layer.enabled) {
            blurSource.layer.effect = blurEffect
            blurSource.layer.enabled = true
            blurredByMe = true
        } else if (!on && blurredByMe) {
            blurSource.layer.enabled = false
            blurredByMe = false
        }
    }
    onAboutToShow: setBlur(true)
    onAboutToHide: setBlur(false)
    Component.onDestruction: setBlur(false)

    function show(needed, available) {
        neededBytes = needed
        availableBytes = available
        open()
    }

    background: Rectangle {
        color: Theme.colors.surface
        border.color: Theme.colors.line
        radius: Theme.radius.control
    }
    contentItem: ColumnLayout {
        spacing: 16
        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: Theme.radius.control
            color: Theme.colors.goldFade
            VectorIcon {
                anchors.centerIn: parent
                width: 22
                height: 22
                source: "assets/vectors/icons/database.svg"
                color: Theme.colors.gold
            }
        }
        AppText {
            Layout.fillWidth: true
            textStyle: Theme.styles.h3
            rawText: L10n.current.uploadNoSpaceTitle
        }
        AppText {
            objectName: "localQuotaMessage"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            color: Theme.colors.textDim
            rawText: L10n.current.uploadNoSpaceMessage(Validators.bytes(dialog.neededBytes), Validators.bytes(dialog.availableBytes))
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            DesktopDialogSecondaryButton {
                objectName: "localQuotaCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                label: L10n.current.commonCancel.toUpperCase()
                onActivated: { dialog.cancelled(); dialog.close() }
            }
            DesktopDialogPrimaryButton {
                objectName: "localQuotaBuy"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                label: L10n.current.uploadBuyStorage.toUpperCase()
                onActivated: { dialog.close(); dialog.buyStorage() }
            }
        }
    }
}
