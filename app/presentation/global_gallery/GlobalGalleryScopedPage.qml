import QtQuick
import Quillane

// A gallery with a fixed scope and title: the members of one stack, or the archived media. With
// followWorkspace it shows the space selector and is made anew for every space (see
// ArchivedGalleryPage). An archived view in a space without the archive right shows its bar and the
// selector only, with no gallery behind them. Closes with true once its stack has been ungrouped.
AppPage {
    id: page
    objectName: "galleryScopedPage"
    property string pageTitle
    // {stackId} or {archivedOnly: true}; from the argument when pushed.
    property var scopeFilter: argument && argument.scope ? argument.scope : ({})
    property var familyId: argument && argument.familyId !== undefined ? argument.familyId : undefined
    property bool followWorkspace: false
    property bool embedded: false
    readonly property bool isArchived: scopeFilter.archivedOnly === true
    readonly property real stackId: scopeFilter.stackId || 0
    readonly property bool allowed: !isArchived || WorkspaceCubit.permissions.canArchive
    // A pushed page receives its argument after it is made: its gallery starts once the scope is known.
    readonly property bool hasScope: isArchived || stackId > 0
    // The argument's family, read from it directly: the familyId binding may not have caught up yet.
    function scopeFamilyId() {
        if (followWorkspace)
            return WorkspaceCubit.state.familyIdValue
        return argument && argument.familyId !== undefined ? argument.familyId : familyId
    }
    readonly property GlobalGalleryBloc bloc: body.item ? body.item.bloc : null

    Rectangle { anchors.fill: parent; color: Theme.colors.bgDeep }

    Item {
        id: appBar
        width: parent.width
        height: 60
        BorderedBackButton {
            id: backButton
            objectName: "scopedBack"
            visible: !page.embedded
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            hasAction: true
            onActivated: page.back()
        }
        AppText {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 200)
            rawText: page.pageTitle !== "" ? page.pageTitle : (page.argument && page.argument.title ? page.argument.title : "")
            textStyle: Theme.styleWith(Theme.styles.h1, { size: 20 })
            color: Theme.colors.text
            elide: Text.ElideRight
        }
        AppText {
            objectName: "scopedUngroup"
            visible: page.stackId > 0
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            rawText: L10n.current.selectionUnstackAction
            textStyle: Theme.styles.bodyMedium
            color: Theme.colors.gold
            TapHandler { onTapped: page.confirmUnstack() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
    ArchiveScopeSelectorWidget {
        id: selector
        visible: page.followWorkspace
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.leftMargin: 16
    }

    function confirmUnstack() {
        const t = L10n.current
        AppDialogs.showAlert(page, t.selectionUnstackConfirmBody, t.selectionUnstackAction, t.cancel,
                             t.selectionUnstackConfirmTitle,
                             { onConfirm: function() { if (page.bloc) page.bloc.ungroup(page.stackId, t.selectionUnstackSuccess, t.selectionUnstackError) } })
    }

    // Without the right there is no state holder, no list and no bar.
    Loader {
        id: body
        active: page.allowed && page.hasScope
        anchors.top: page.followWorkspace ? selector.bottom : appBar.bottom
        anchors.topMargin: page.followWorkspace ? 12 : 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: Item {
            property GlobalGalleryBloc bloc: GlobalGalleryBloc { }
            Component.onCompleted: bloc.startScoped(page.scopeFamilyId(), page.scopeFilter)
            Component.onDestruction: bloc.close()
            Connections {
                target: bloc
                function onFailureShown(message) { bloc.showNotice(message) }
                function onStateChanged() { if (bloc.stackDissolved) page.closeWith(true) }
            }
            GlobalGalleryListView {
                id: scopedList
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: bar.top
                bloc: parent.bloc
                // A stack tile (of the archived media; inside a stack every file opens the viewer)
                // pushes the stack's page; an ungroup there reloads this gallery.
                onOpenStack: file => {
                    const gallery = scopedList.bloc
                    const reloadType = gallery.mediaType
                    Navigation.open("/gallery-stack", { scope: { stackId: file.stackId }, familyId: gallery.familyId,
                                                        title: L10n.current.galleryStackTitle },
                                    function(changed) { if (changed === true && gallery && gallery.isLoaded) gallery.reload(reloadType) })
                }
            }
            GlobalGallerySelectionBarWidget {
                id: bar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                bloc: parent.bloc
            }
        }
    }
}
