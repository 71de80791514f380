import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Adds a partner by the e-mail of their account. Opened with AppSheets.show; closes with true once
// the partner is added, and without a value when dismissed. A failure shows its line under the field
// by the answer's status; typing removes it. The field stays editable while the request runs.
AppBottomSheet {
    id: sheet
    property string errorText: ""
    property string shownStatus: "idle"

    AddPartnerCubit { id: cubit }

    onOpened: emailField.field.forceActiveFocus()

    function submit() {
        const email = emailField.text.trim()
        // Return pressed again while the request runs (the field stays editable) sends nothing.
        if (email === "" || cubit.status === "submitting")
            return
        sheet.errorText = ""
        cubit.submit(email)
    }
    function errorFor(kind) {
        switch (kind) {
        case "self": return L10n.current.partnerAddErrorSelf
        case "notFound": return L10n.current.partnerAddErrorNotFound
        case "exists": return L10n.current.partnerAddErrorExists
        default: return L10n.current.partnerAddErrorGeneric
        }
    }

    // Only a change of status counts.
    Connections {
        target: cubit
        function onStateChanged() {
            if (cubit.status === sheet.shownStatus)
                return
            sheet.shownStatus = cubit.status
            if (cubit.status === "success")
                sheet.closeWith(true)
            else if (cubit.status === "failure")
                sheet.errorText = sheet.errorFor(cubit.errorKind)
        }
    }

    ColumnLayout {
        objectName: "addPartnerSheetBody"
        width: parent.width
        spacing: 0

        AppSheetGrabber { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
        AppText {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 18
            rawText: L10n.current.partnerAddSheetEyebrow
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.gold
        }
        AppText {
            objectName: "addPartnerTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 8
            rawText: L10n.current.partnerAddSheetTitle
            textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
        }
        AppText {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 8
            rawText: L10n.current.partnerAddSheetBody
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
            wrapMode: Text.WordWrap
        }
        GlowingTextField {
            id: emailField
            objectName: "addPartnerEmail"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            label: L10n.current.partnerAddEmailLabel
            // An e-mail address, without prediction or capitals.
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            field.leftPadding: 40
            field.placeholderText: "name@example.com"
            field.placeholderTextColor: Theme.colors.textFaint
            errorText: sheet.errorText
            onEdited: if (sheet.errorText !== "") sheet.errorText = ""
            onAccepted: sheet.submit()
        }
        AppIcon {
            parent: emailField.field
            x: 13
            anchors.verticalCenter: parent.verticalCenter
            name: "person"
            size: 18
            color: Theme.colors.textFaint
        }
        Item {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 22
            // A fixed margin below: this desktop has no on-screen keyboard to move above.
            Layout.bottomMargin: 28
            implicitHeight: 44
            GoldCtaButton {
                objectName: "addPartnerSubmit"
                anchors.fill: parent
                visible: cubit.status !== "submitting"
                buttonHeight: 44
                label: L10n.current.partnerAddButton
                onActivated: sheet.submit()
            }
            Rectangle {
                objectName: "addPartnerSubmitting"
                anchors.fill: parent
                visible: cubit.status === "submitting"
                radius: Theme.clampRadius(Theme.radius.button, width, height)
                color: Theme.colors.surface2
                border.width: 1
                border.color: Theme.colors.line
                LoadIndicateWidget { anchors.centerIn: parent; size: 20 }
            }
        }
    }
}
