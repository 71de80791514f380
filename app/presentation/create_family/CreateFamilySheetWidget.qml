import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The create-family form as the application's sheet. Closes with the created familyEntity, or
// undefined when left without creating. Open it with AppSheets.show(CreateFamilySheet.sheet, …).
AppBottomSheet {
    id: sheet
    objectName: "createFamilySheet"

    CreateFamilyBloc { id: createBloc }

    onOpened: form.focusName()

    ColumnLayout {
        width: parent.width
        spacing: 0

        AppSheetGrabber { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 18
            AppText {
                Layout.fillWidth: true
                rawText: L10n.current.familiesListNewFamily
                textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
            }
            AppSheetCloseChip {
                objectName: "createFamilyCancel"
                label: L10n.current.createFamilyCancel
                onClicked: sheet.close()
            }
        }
        CreateFamilyFormWidget {
            id: form
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            Layout.bottomMargin: 24
            bloc: createBloc
            onCreated: function(family) { sheet.closeWith(family) }
        }
    }
}
