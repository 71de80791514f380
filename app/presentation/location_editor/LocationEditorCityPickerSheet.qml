import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The city picker of the editor's country: the editor's last place search under an empty search
// field, searched again 300 ms after the user stops typing. The previous answer stays while a newer
// search runs. A tapped place goes to the editor, and the sheet closes with it.
AppBottomSheet {
    id: sheet
    objectName: "locationEditorCityPicker"
    required property LocationEditorBloc bloc
    readonly property LocationEditorPlaceSearch search: LocationEditorPlaceSearch { bloc: sheet.bloc }
    snapPoints: [0.5, 0.75, 0.95]
    initialSnap: 0.75
    // A closed picker never searches.
    onClosed: search.cancel()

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
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            AppText {
                Layout.fillWidth: true
                rawText: L10n.current.locationEditorCityPickerTitle
                textStyle: Theme.styles.h2
            }
            AppText {
                objectName: "locationEditorCityCount"
                Layout.fillWidth: true
                rawText: L10n.current.locationEditorCityCount(sheet.bloc.selectedCountryName, String(sheet.bloc.placesTotal))
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
        }
        LocationEditorSearchField {
            objectName: "locationEditorCitySearch"
            Layout.fillWidth: true
            hint: L10n.current.locationEditorCitySearchHint
            onEdited: (text) => sheet.search.textEdited(text)
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            LoadIndicateWidget {
                objectName: "locationEditorCityLoader"
                anchors.centerIn: parent
                size: 50
                visible: sheet.bloc.placesLoading && sheet.bloc.places.length === 0
            }
            AppText {
                objectName: "locationEditorCityEmpty"
                anchors.centerIn: parent
                visible: !sheet.bloc.placesLoading && sheet.bloc.places.length === 0
                rawText: L10n.current.locationEditorSearchEmpty
                color: Theme.colors.textDim
            }
            ListView {
                objectName: "locationEditorCityList"
                anchors.fill: parent
                clip: true
                spacing: 2
                boundsBehavior: Flickable.StopAtBounds
                visible: sheet.bloc.places.length > 0
                model: sheet.bloc.places
                ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded }
                delegate: LocationEditorPickerRow {
                    required property var modelData
                    objectName: "locationEditorCityRow"
                    width: ListView.view.width
                    title: modelData.name
                    code: modelData.admin1Code
                    selected: modelData.id === sheet.bloc.selectedPlaceId
                    onTapped: {
                        sheet.bloc.selectPlace(modelData)
                        sheet.closeWith(modelData)
                    }
                }
            }
        }
    }
}
