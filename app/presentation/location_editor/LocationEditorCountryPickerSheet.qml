import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The country picker: the server's countries, filtered by the name as the user types. Opens at three
// quarters of the window and is dragged between a half and nearly all of it. Closes with the tapped
// country (a geoCountry), or nothing when dismissed.
AppBottomSheet {
    id: sheet
    objectName: "locationEditorCountryPicker"
    property var countries: []
    property var selected: undefined
    property string query: ""
    readonly property var shown: LocationEditorRules.filterCountries(countries, query)
    snapPoints: [0.5, 0.75, 0.95]
    initialSnap: 0.75

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 12
        spacing: 14
        AppSheetGrabber {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
        }
        AppText {
            Layout.fillWidth: true
            rawText: L10n.current.locationEditorCountryLabel
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
        LocationEditorSearchField {
            objectName: "locationEditorCountrySearch"
            Layout.fillWidth: true
            hint: L10n.current.locationEditorCountryHint
            onEdited: (text) => sheet.query = text.trimmed()
        }
        ListView {
            objectName: "locationEditorCountryList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 2
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.shown
            ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded }
            delegate: LocationEditorPickerRow {
                required property var modelData
                objectName: "locationEditorCountryRow"
                width: ListView.view.width
                title: modelData.name
                selected: sheet.selected !== undefined && sheet.selected !== null
                          && modelData.countryCode === sheet.selected.countryCode
                onTapped: sheet.closeWith(modelData)
            }
        }
    }
}
