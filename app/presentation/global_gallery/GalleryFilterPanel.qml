pragma Singleton
import QtQuick

// Opens the filter panel over a loaded gallery: show(context, bloc). Nothing opens while the gallery
// is not loaded. Returns the panel (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component panelComponent: Qt.createComponent(Qt.resolvedUrl("GalleryFilterPanelWidget.qml"))

    function show(context, bloc) {
        if (!bloc || !bloc.isLoaded)
            return null
        if (panelComponent.status !== Component.Ready) {
            console.warn(panelComponent.errorString())
            return null
        }
        const panel = panelComponent.createObject(context, { bloc: bloc })
        panel.finished.connect(function() { panel.destroy() })
        panel.open()
        return panel
    }
}
