pragma Singleton
import QtQuick

// Opens the application's modal sheets. show(sheet, context, properties, done): sheet is a Component
// whose root is an AppBottomSheet (or the address of its file), context an item in the window,
// properties its initial properties; done(value) gets what the sheet closed with (closeWith), or
// undefined when it was dismissed. The sheet is destroyed after done. Returns the sheet (for tests).
QtObject {
    function show(sheet, context, properties, done) {
        const component = sheet && sheet.createObject !== undefined ? sheet : Qt.createComponent(sheet)
        if (!component || component.status !== Component.Ready) {
            console.warn("Cannot open the sheet", component ? component.errorString() : sheet)
            return null
        }
        const opened = component.createObject(context, properties || {})
        if (!opened) {
            console.warn("Cannot make the sheet", sheet)
            return null
        }
        opened.finished.connect(function(value) {
            if (done)
                done(value)
            opened.destroy()
        })
        opened.open()
        return opened
    }
}
