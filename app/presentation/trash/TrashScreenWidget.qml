import QtQuick
import Quillane

// The trash of one space: the bar with its help, the scope selector, the grid (or the loader, or
// the empty view) under the storage notice, and the manage or selection bar. In a family whose role
// may not delete media only the titled bar shows, and nothing is loaded.
Item {
    id: screen
    property var familyId: null
    property var scope: null
    property bool embedded: false
    property TrashBloc bloc: null
    signal back()
    objectName: "trashScreen"

    readonly property bool allowed: familyId === null || familyId === undefined || WorkspaceCubit.permissions.canDeleteClan
    property int shownSeq: 0

    Component { id: blocComponent; TrashBloc { } }

    function start() {
        if (bloc || !allowed)
            return
        bloc = blocComponent.createObject(screen, { familyId: screen.familyId })
        bloc.load()
    }
    Component.onCompleted: Qt.callLater(start)
    onAllowedChanged: Qt.callLater(start)

    Connections {
        target: screen.bloc
        function onStateChanged() {
            if (screen.bloc.messageSeq === screen.shownSeq)
                return
            screen.shownSeq = screen.bloc.messageSeq
            if (screen.bloc.message !== "")
                screen.bloc.showNotice(screen.bloc.message)
        }
    }

    function emptyTrash() {
        const total = bloc.total
        if (total === 0)
            return
        TrashDialogs.showPurgeConfirm(screen, total, L10n.current.trashEmptyConfirmTitle,
                                      L10n.current.trashEmptyConfirmBody(total), function(confirmed) {
            if (confirmed && screen.bloc)
                screen.bloc.emptyTrash(L10n.current.trashEmptySuccess, L10n.current.trashEmptyError)
        })
    }
    function purgeSelected() {
        const count = bloc.selectedCount
        if (count === 0)
            return
        TrashDialogs.showPurgeConfirm(screen, count, "", "", function(confirmed) {
            if (confirmed && screen.bloc)
                screen.bloc.purgeSelected(L10n.current.trashPurgeSuccess, L10n.current.trashPurgeError)
        })
    }
    function restoreDeleted() {
        TrashDialogs.showRestoreDeleted(screen, bloc.retentionDays, bloc.periodLabels(L10n.current), function(period) {
            if (period === undefined || !screen.bloc)
                return
            screen.bloc.restoreDeleted(period, L10n.current.trashRestoreSuccess, L10n.current.trashRestoreNothing,
                                       function(needed, free) {
                                           return L10n.current.trashRestoreQuotaError(Validators.bytes(needed), Validators.bytes(free))
                                       })
        })
    }

    BasicAppBar {
        id: appBar
        width: parent.width
        toolbarHeight: 64
        hideBackButton: screen.embedded
        onBack: screen.back()
        title: Component {
            Column {
                spacing: 4
                AppText {
                    objectName: "trashTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    rawText: L10n.current.trashTitle
                    textStyle: Theme.styles.h2
                }
                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: screen.allowed
                    rawText: screen.familyId === null || screen.familyId === undefined ? L10n.current.trashScopePersonal
                                                                                      : L10n.current.trashScopeFamily
                    textStyle: Theme.styles.eyebrow
                    upperCase: true
                    color: Theme.colors.gold
                }
            }
        }
        trailing: Component {
            CoachMarkHelpButtonWidget {
                objectName: "trashHelpButton"
                visible: screen.allowed
                size: 34
                targets: function() {
                    return [{ key: CoachMarkKeys.trashEmptyKey, title: L10n.current.coachTrashEmptyTitle,
                              body: L10n.current.coachTrashEmptyDesc }]
                }
            }
        }
    }

    ArchiveScopeSelectorWidget {
        id: selector
        visible: screen.allowed
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.leftMargin: 16
    }

    Item {
        id: body
        visible: screen.allowed && screen.bloc !== null
        anchors.top: selector.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top

        LoadIndicateWidget {
            objectName: "trashLoading"
            anchors.centerIn: parent
            size: 50
            visible: screen.bloc !== null && screen.bloc.isLoading
        }
        TrashEmptyWidget {
            anchors.centerIn: parent
            visible: screen.bloc !== null && screen.bloc.isEmpty
        }
        // A failed load is no empty trash: what failed, and Retry.
        GlobalGalleryLoadErrorWidget {
            objectName: "trashLoadError"
            anchors.fill: parent
            visible: screen.bloc !== null && screen.bloc.loadFailed
            title: L10n.current.trashLoadError
            body: L10n.current.trashLoadErrorBody
            onRetryRequested: screen.bloc.load()
        }
        Item {
            anchors.fill: parent
            visible: screen.bloc !== null && !screen.bloc.isLoading && !screen.bloc.isEmpty && !screen.bloc.loadFailed
            TrashQuotaNoticeWidget {
                id: notice
                x: 16
                width: parent.width - 32
                retentionDays: screen.bloc ? screen.bloc.retentionDays : 0
                autoPurgeEnabled: screen.bloc ? screen.bloc.autoPurgeEnabled : false
            }
            TrashGridWidget {
                id: grid
                anchors.top: notice.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                files: screen.bloc ? screen.bloc.files : null
                selectedCount: screen.bloc ? screen.bloc.selectedCount : 0
                onEndInViewChanged: if (screen.bloc) screen.bloc.setEndInView(endInView && visible)
                onVisibleChanged: if (screen.bloc) screen.bloc.setEndInView(endInView && visible)
                onOpenTapped: index => screen.bloc.openPreview(index)
                onToggleTapped: id => screen.bloc.toggleSelected(id)
            }
        }
        // While an operation runs the body takes no input.
        Rectangle {
            objectName: "trashMutatingLayer"
            anchors.fill: parent
            visible: screen.bloc !== null && screen.bloc.isMutating
            color: Qt.rgba(0, 0, 0, 0.45)
            MouseArea { anchors.fill: parent; hoverEnabled: true; preventStealing: true; onWheel: wheel => wheel.accepted = true }
            LoadIndicateWidget { anchors.centerIn: parent; size: 50 }
        }
    }

    Item {
        id: bottomBar
        visible: screen.allowed && screen.bloc !== null
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: visible ? (selection.visible ? selection.implicitHeight : manage.implicitHeight) : 0
        TrashSelectionBarWidget {
            id: selection
            anchors.fill: parent
            visible: screen.bloc !== null && screen.bloc.selectedCount > 0
            count: screen.bloc ? screen.bloc.selectedCount : 0
            busy: screen.bloc ? screen.bloc.isMutating : false
            onClearTapped: screen.bloc.clearSelection()
            onRestoreTapped: screen.bloc.restoreSelected(L10n.current.trashRestoreSuccess, L10n.current.trashRestoreError)
            onPurgeTapped: screen.purgeSelected()
        }
        TrashManageBarWidget {
            id: manage
            anchors.fill: parent
            visible: !selection.visible
            hasFiles: screen.bloc ? screen.bloc.hasFiles : false
            // Without a loaded page the retention is not known either.
            buttonsEnabled: screen.bloc !== null && !screen.bloc.isLoading && !screen.bloc.isMutating && !screen.bloc.loadFailed
            coachKey: CoachMarkKeys.trashEmptyKey
            onRestoreDeletedTapped: screen.restoreDeleted()
            onEmptyTapped: screen.emptyTrash()
        }
    }
}
