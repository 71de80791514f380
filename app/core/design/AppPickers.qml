pragma Singleton
import QtQuick

// Opens the date and time picker dialogs. Each done(value) gets the choice, or undefined when the
// dialog was dismissed. Each returns the dialog (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component dateComponent: Qt.createComponent(Qt.resolvedUrl("AppDatePickerDialog.qml"))
    readonly property Component timeComponent: Qt.createComponent(Qt.resolvedUrl("AppTimePickerDialog.qml"))

    function open(component, context, properties, done) {
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        const dialog = component.createObject(context, properties)
        dialog.finished.connect(function(value) {
            if (done)
                done(value)
            dialog.destroy()
        })
        dialog.open()
        return dialog
    }

    // A QDate from C++ arrives as the start of its day in UTC, which is the evening before west of
    // Greenwich; this is that day at local midnight, as the calendar counts days.
    function localDay(day) {
        return day instanceof Date && !isNaN(day.getTime()) ? new Date(day.getUTCFullYear(), day.getUTCMonth(), day.getUTCDate())
                                                             : day
    }

    // options: firstDate, lastDate, initialDate (Dates). done(Date).
    function pickDate(context, options, done) {
        options = options || {}
        const props = {}
        if (options.firstDate) props.firstDate = options.firstDate
        if (options.lastDate) props.lastDate = options.lastDate
        if (options.initialDate) props.initialDate = options.initialDate
        return open(dateComponent, context, props, done)
    }

    // options: firstDate, lastDate, start, end (Dates). done({start, end}).
    function pickDateRange(context, options, done) {
        options = options || {}
        const props = { rangeMode: true }
        if (options.firstDate) props.firstDate = options.firstDate
        if (options.lastDate) props.lastDate = options.lastDate
        if (options.start) props.initialStart = options.start
        if (options.end) props.initialEnd = options.end
        return open(dateComponent, context, props, done)
    }

    // options: hour, minute. done({hour, minute}).
    function pickTime(context, options, done) {
        options = options || {}
        return open(timeComponent, context, { initialHour: options.hour || 0, initialMinute: options.minute || 0 }, done)
    }
}
