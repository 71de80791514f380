import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// A stand-in page that opens the design system's modal sheet: a plain one that closes with a value,
// and one on snap points holding the date and time pickers.
ApplicationWindow {
    id: win
    width: 1000
    height: 800
    visible: true
    color: Theme.colors.background
    property var results: []
    property var sheet: null
    // Taps the page beneath an open sheet received (there must be none).
    property int pageTaps: 0

    Item {
        id: page
        anchors.fill: parent
        TapHandler { onTapped: win.pageTaps += 1 }
        Grid {
            anchors.fill: parent
            anchors.margins: 24
            columns: 5
            spacing: 8
            Repeater {
                model: 25
                Rectangle {
                    width: (page.width - 48 - 32) / 5
                    height: width * 0.75
                    radius: Theme.radius.media
                    gradient: Gradient {
                        GradientStop { position: 0; color: Theme.placeholderGradient(index)[0] }
                        GradientStop { position: 1; color: Theme.placeholderGradient(index)[2] }
                    }
                }
            }
        }
    }

    Component {
        id: plainSheet
        AppBottomSheet {
            id: s
            ColumnLayout {
                width: parent.width
                spacing: 16
                AppSheetGrabber { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
                AppText {
                    Layout.leftMargin: 24
                    rawText: "Choose"
                    textStyle: Theme.styles.h2
                }
                AbstractButton {
                    objectName: "chooseButton"
                    Layout.fillWidth: true
                    Layout.margins: 24
                    implicitHeight: 44
                    onClicked: s.closeWith("chosen")
                    background: Rectangle { radius: Theme.radius.button; color: Theme.colors.gold }
                }
                // A row whose tap closes the sheet, as the destination sheets' rows do.
                UploadToAlbumOptionRowWidget {
                    objectName: "optionRow"
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.bottomMargin: 24
                    title: "No album"
                    onTapped: s.closeWith("row")
                }
            }
        }
    }

    Component {
        id: pickerSheet
        AppBottomSheet {
            id: s
            snapPoints: [0.5, 0.75, 0.95]
            initialSnap: 0.75
            ColumnLayout {
                anchors.fill: parent
                spacing: 12
                AppSheetGrabber { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    spacing: 32
                    AppDatePicker {
                        id: date
                        objectName: "datePicker"
                        Layout.preferredWidth: 320
                        Layout.alignment: Qt.AlignTop
                        selectedDate: new Date(2024, 4, 17)
                        lastDate: new Date(2024, 4, 20)
                        onPicked: function(d) { s.closeWith(d) }
                    }
                    AppTimePicker {
                        objectName: "timePicker"
                        Layout.alignment: Qt.AlignTop
                        hour: 14
                        minute: 30
                    }
                }
                Item { Layout.fillHeight: true }
            }
        }
    }

    Component {
        id: rangePicker
        AppDatePicker {
            rangeMode: true
            firstDate: new Date(2024, 0, 10)
            property var ranges: []
            onRangePicked: function(start, end) { ranges = ranges.concat([[start, end]]) }
        }
    }
    function makeRangePicker() { return rangePicker.createObject(page) }

    function record(value) { results = results.concat([value === undefined ? "<none>" : value]) }
    function openPlain() { sheet = AppSheets.show(plainSheet, page, { blurSource: page }, record); return sheet }
    function openPickers() { sheet = AppSheets.show(pickerSheet, page, {}, record); return sheet }
}
