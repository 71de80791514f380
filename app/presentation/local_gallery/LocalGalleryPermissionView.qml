import QtQuick
import QtQuick.Layouts
import Quillane

// Access to the photos was refused: why, and a way to grant it (or to the settings when refused for good).
Item {
    id: view
    property bool permanent: false
    signal grantRequested()
    signal settingsRequested()
    objectName: "localGalleryPermission"
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 14
        VectorIcon { Layout.alignment: Qt.AlignHCenter; Layout.preferredWidth: 32; Layout.preferredHeight: 32; source: "assets/vectors/icons/image.svg"; color: Theme.colors.textDim }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textStyle: Theme.styles.h2
            rawText: L10n.current.localPermissionTitle
            wrapMode: Text.WordWrap
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            color: Theme.colors.textDim
            wrapMode: Text.WordWrap
            rawText: view.permanent ? L10n.current.localPermissionPermanentMessage : L10n.current.localPermissionMessage
        }
        GoldCtaButton {
            objectName: "permissionAction"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 220
            buttonHeight: 44
            label: view.permanent ? L10n.current.localOpenSettings : L10n.current.localGrantAccess
            onActivated: view.permanent ? view.settingsRequested() : view.grantRequested()
        }
    }
}
