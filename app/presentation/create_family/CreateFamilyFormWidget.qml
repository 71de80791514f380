import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The create-family form, under the CreateFamilyBloc of its frame: avatar row, name, the error line
// (only after a refused creation), the quota note and the submit button. created(family) is raised
// once when the creation succeeds. `desktop` selects the larger measures.
ColumnLayout {
    id: form
    required property CreateFamilyBloc bloc
    property bool desktop: false
    signal created(var family)

    objectName: "createFamilyForm"
    spacing: 0

    function focusName() { nameField.field.forceActiveFocus() }
    Component.onCompleted: focusName()

    Connections {
        target: form.bloc
        property string lastStatus: "editing"
        function onStateChanged() {
            const status = form.bloc.state.statusName
            const turnedToSuccess = status === "success" && lastStatus !== "success"
            lastStatus = status
            if (turnedToSuccess && form.bloc.state.createdFamily !== undefined)
                form.created(form.bloc.state.createdFamily)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        FamilyAvatarWidget {
            objectName: "createFamilyAvatar"
            name: form.bloc.state.name.trim()
            size: form.desktop ? "xlarge" : "large"
            tappable: true
            onTapped: FamilyNotices.show(L10n.current.createFamilyAvatarSoon)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            AppText {
                textStyle: Theme.styles.rowTitle
                rawText: L10n.current.createFamilyAvatarTitle
                color: Theme.colors.gold
            }
            AppText {
                Layout.fillWidth: true
                textStyle: Theme.styles.bodySm
                rawText: L10n.current.createFamilyAvatarHint
                color: Theme.colors.textDim
                wrapMode: Text.Wrap
            }
        }
    }

    GlowingTextField {
        id: nameField
        objectName: "createFamilyNameField"
        Layout.fillWidth: true
        Layout.topMargin: form.desktop ? 28 : 22
        label: L10n.current.createFamilyNameLabel.toUpperCase()
        field.placeholderText: L10n.current.createFamilyNameHint
        field.placeholderTextColor: Theme.colors.textFaint
        field.maximumLength: 50
        onEdited: function(text) { form.bloc.changeName(text) }
        onAccepted: form.bloc.submit()
    }

    AppText {
        objectName: "createFamilyError"
        visible: form.bloc.state.isFailure
        Layout.fillWidth: true
        Layout.topMargin: 10
        rawText: form.bloc.state.errorMessage !== "" ? form.bloc.state.errorMessage : L10n.current.createFamilyError
        textStyle: Theme.styles.bodySm
        color: Theme.colors.danger
        wrapMode: Text.Wrap
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 18
        implicitHeight: note.implicitHeight + 24
        radius: Theme.radius.control
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.line
        RowLayout {
            id: note
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            VectorIcon {
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                source: "assets/vectors/icons/database.svg"
                color: Theme.colors.gold
            }
            AppText {
                Layout.fillWidth: true
                textStyle: Theme.styles.bodySm
                rawText: L10n.current.createFamilyQuotaHint
                color: Theme.colors.textDim
                wrapMode: Text.Wrap
            }
        }
    }

    AbstractButton {
        id: submit
        objectName: "createFamilySubmit"
        readonly property bool busy: form.bloc.state.isSubmitting
        readonly property bool active: form.bloc.state.isValid && !busy
        Layout.fillWidth: true
        Layout.topMargin: 22
        implicitHeight: form.desktop ? 56 : 48
        focusPolicy: Qt.TabFocus
        onClicked: if (active) form.bloc.submit()
        background: Item {
            GradientBox {
                anchors.fill: parent
                visible: submit.active || submit.busy
                radius: Theme.radius.button
                stops: Theme.primaryButtonStops
                shadow: Theme.goldGlow
            }
            Rectangle {
                anchors.fill: parent
                visible: !submit.active && !submit.busy
                radius: Theme.radius.button
                color: "transparent"
                border.width: 1
                border.color: Theme.colors.line
            }
        }
        contentItem: Item {
            LoadIndicateWidget {
                anchors.centerIn: parent
                size: 20
                visible: submit.busy
            }
            Row {
                anchors.centerIn: parent
                spacing: 8
                visible: !submit.busy
                opacity: submit.active ? 1 : 0.45
                VectorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    source: "assets/vectors/icons/plus.svg"
                    color: submit.active ? Theme.colors.ctaText : Theme.colors.textDim
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    rawText: L10n.current.createFamilySubmit
                    upperCase: true
                    textStyle: Theme.styles.button
                    color: submit.active ? Theme.colors.ctaText : Theme.colors.textDim
                }
            }
        }
    }
}
