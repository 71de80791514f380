import QtQuick
import Quillane

// Manual mode: the check box row (a click anywhere on it switches), its hint, then the country and
// the city, each chosen in its own sheet from the server's lists. The country can be chosen in manual
// mode; the city once a country is chosen too.
Column {
    id: section
    required property LocationEditorBloc bloc
    spacing: 16

    function pickCountry() {
        AppSheets.show(Qt.resolvedUrl("LocationEditorCountryPickerSheet.qml"), section,
                       { countries: section.bloc.countries, selected: section.bloc.selectedCountry },
                       function(country) {
                           // The same country again reloads its places and clears the place.
                           if (country !== undefined && country !== null)
                               section.bloc.selectCountry(country)
                       })
    }
    function pickCity() {
        AppSheets.show(Qt.resolvedUrl("LocationEditorCityPickerSheet.qml"), section, { bloc: section.bloc }, null)
    }

    Item {
        objectName: "locationEditorManualRow"
        width: parent.width
        height: Math.max(32, toggle.implicitHeight)
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: section.bloc.setManualMode(!section.bloc.manualMode)
        }
        AppCheckBox {
            id: toggle
            objectName: "locationEditorManualToggle"
            anchors.verticalCenter: parent.verticalCenter
            padding: 0
            text: L10n.current.locationEditorManualToggle
            checked: section.bloc.manualMode
            onToggled: {
                section.bloc.setManualMode(checked)
                checked = Qt.binding(function() { return section.bloc.manualMode })
            }
        }
    }
    AppText {
        width: parent.width
        rawText: L10n.current.locationEditorManualHint
        textStyle: Theme.styles.bodySm
        color: Theme.colors.textFaint
        wrapMode: Text.WordWrap
    }
    LocationEditorFieldWidget {
        objectName: "locationEditorCountryField"
        width: parent.width
        enabled: section.bloc.manualMode
        label: L10n.current.locationEditorCountryLabel
        value: section.bloc.selectedCountryName
        hint: L10n.current.locationEditorCountryHint
        onTapped: section.pickCountry()
    }
    LocationEditorFieldWidget {
        objectName: "locationEditorCityField"
        width: parent.width
        enabled: section.bloc.manualMode && section.bloc.hasSelectedCountry
        label: L10n.current.locationEditorCityLabel
        value: section.bloc.selectedPlaceName
        hint: section.bloc.hasSelectedCountry ? L10n.current.locationEditorCityHint
                                              : L10n.current.locationEditorCityHintNoCountry
        onTapped: section.pickCity()
    }
}
