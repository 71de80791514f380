import QtQuick
import Quillane

// Builds its content for the current space. When the family changes (to another family, or between a
// family and the personal archive) the whole content is disposed and made again, so nothing of the
// old space survives; another change of scope (a new name or role) updates the content in place.
// The content's root may declare `familyId` (null in the personal archive) and `scope`.
Item {
    id: builder
    property Component content
    readonly property var familyId: scopeState.familyId
    readonly property var scope: scopeState.scope
    readonly property Item item: loader.item
    // How often the content has been disposed for a change of family.
    property int disposals: 0

    function applyScope() {
        const target = loader.item
        if (!target)
            return
        if ("familyId" in target)
            target.familyId = scopeState.familyId
        if ("scope" in target)
            target.scope = scopeState.scope
    }

    WorkspaceScopedBuilderState {
        id: scopeState
        onSubtreeReset: {
            loader.active = false
            builder.disposals += 1
            loader.active = true
        }
        onScopeUpdated: builder.applyScope()
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: builder.content
        onLoaded: builder.applyScope()
    }
}
