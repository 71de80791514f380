import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// A month calendar in the design system's look. It picks one day (selectedDate), or with rangeMode a
// first and a last day (rangeStart, rangeEnd: the second tap ends the range, a third starts anew).
// Days outside firstDate..lastDate (when set) cannot be chosen. Month and weekday names follow the
// interface language. picked(date) / rangePicked(start, end) report each choice.
Item {
    id: picker
    property bool rangeMode: false
    property date selectedDate: new Date(NaN)
    property date rangeStart: new Date(NaN)
    property date rangeEnd: new Date(NaN)
    property date firstDate: new Date(NaN)
    property date lastDate: new Date(NaN)
    // The month shown; starts at the selection (or today).
    property int shownYear: initialMonth().getFullYear()
    property int shownMonth: initialMonth().getMonth()
    readonly property var locale: Qt.locale(L10n.languageCode)
    signal picked(date date)
    signal rangePicked(date start, date end)

    implicitWidth: 320
    implicitHeight: column.implicitHeight

    function valid(d) { return d instanceof Date && !isNaN(d.getTime()) }
    function dayOnly(d) { return new Date(d.getFullYear(), d.getMonth(), d.getDate()) }
    function sameDay(a, b) { return valid(a) && valid(b) && dayOnly(a).getTime() === dayOnly(b).getTime() }
    function initialMonth() {
        const from = rangeMode ? rangeStart : selectedDate
        return valid(from) ? from : new Date()
    }
    function selectable(d) {
        if (valid(firstDate) && dayOnly(d) < dayOnly(firstDate))
            return false
        if (valid(lastDate) && dayOnly(d) > dayOnly(lastDate))
            return false
        return true
    }
    function inRange(d) {
        return rangeMode && valid(rangeStart) && valid(rangeEnd) && dayOnly(d) >= dayOnly(rangeStart)
                && dayOnly(d) <= dayOnly(rangeEnd)
    }
    function showMonth(delta) {
        const d = new Date(shownYear, shownMonth + delta, 1)
        shownYear = d.getFullYear()
        shownMonth = d.getMonth()
    }
    function choose(d) {
        if (!selectable(d))
            return
        d = dayOnly(d)
        if (!rangeMode) {
            selectedDate = d
            picked(d)
            return
        }
        if (!valid(rangeStart) || valid(rangeEnd) || d < rangeStart) {
            rangeStart = d
            rangeEnd = new Date(NaN)
        } else {
            rangeEnd = d
            rangePicked(rangeStart, rangeEnd)
        }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            PickerArrowButton {
                objectName: "previousMonth"
                iconAsset: "assets/vectors/icons/chevron_left.svg"
                onClicked: picker.showMonth(-1)
            }
            AppText {
                objectName: "monthTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                rawText: picker.locale.standaloneMonthName(picker.shownMonth, Locale.LongFormat) + " " + picker.shownYear
                textStyle: Theme.styles.h3
            }
            PickerArrowButton {
                objectName: "nextMonth"
                iconAsset: "assets/vectors/icons/chevron_right.svg"
                onClicked: picker.showMonth(1)
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            locale: picker.locale
            delegate: AppText {
                required property string shortName
                rawText: shortName
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textDim
                horizontalAlignment: Text.AlignHCenter
            }
        }

        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            month: picker.shownMonth
            year: picker.shownYear
            locale: picker.locale
            spacing: 2
            delegate: AbstractButton {
                id: day
                required property var model
                readonly property bool inMonth: model.month === picker.shownMonth
                // The grid's date is the start of the day in UTC, the evening before west of Greenwich:
                // the calendar works on the local day of the cell.
                readonly property date localDate: new Date(model.year, model.month, model.day)
                readonly property bool enabledDay: picker.selectable(localDate)
                readonly property bool chosen: picker.rangeMode
                                               ? picker.sameDay(localDate, picker.rangeStart) || picker.sameDay(localDate, picker.rangeEnd)
                                               : picker.sameDay(localDate, picker.selectedDate)
                objectName: "day_" + model.year + "_" + (model.month + 1) + "_" + model.day
                implicitHeight: 36
                enabled: enabledDay
                opacity: inMonth ? 1 : 0.35
                focusPolicy: Qt.TabFocus
                onClicked: picker.choose(localDate)
                HoverHandler { cursorShape: day.enabledDay ? Qt.PointingHandCursor : Qt.ArrowCursor }
                background: Rectangle {
                    radius: Theme.clampRadius(Theme.radius.button, width, height)
                    color: day.chosen ? Theme.colors.gold
                                      : picker.inRange(day.localDate) ? Theme.colors.goldFade
                                      : day.hovered && day.enabledDay ? Theme.colors.surface2 : "transparent"
                    border.color: day.model.today && !day.chosen ? Theme.colors.gold : "transparent"
                    border.width: 1
                }
                contentItem: AppText {
                    rawText: day.model.day
                    textStyle: day.chosen ? Theme.styles.bodyMedium : Theme.styles.body
                    color: day.chosen ? Theme.colors.ctaText : day.enabledDay ? Theme.colors.text : Theme.colors.textFaint
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    component PickerArrowButton: AbstractButton {
        id: arrow
        property string iconAsset
        implicitWidth: 32
        implicitHeight: 32
        focusPolicy: Qt.TabFocus
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        background: Rectangle {
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: arrow.hovered ? Theme.colors.surface2 : "transparent"
            border.color: Theme.colors.line
            border.width: 1
        }
        contentItem: Item {
            VectorIcon {
                anchors.centerIn: parent
                width: 16
                height: 16
                source: arrow.iconAsset
                color: Theme.colors.gold
            }
        }
    }
}
