import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Quillane

// The paged gallery list: years, months and days of the loaded tree as header rows and rows of
// tiles, the undated files last. Nearing the end asks for the next page, then the undated pages;
// dragging the list down past its top reloads. Used by the narrow gallery page, the stack and
// archived views.
Item {
    id: root
    required property GlobalGalleryBloc bloc
    // An optional first row (the memories strip on the narrow page).
    property Component header: null
    // A stack tile (outside a stack scope): opens the stack page or view.
    signal openStack(var file)
    readonly property alias model: rows
    readonly property alias listView: list
    readonly property bool refreshing: refreshWait.waiting

    GalleryListModel {
        id: rows
        bloc: root.bloc
        columns: rows.resolveColumnCount(root.width)
    }
    readonly property real tileSide: Math.max(0, (list.width - 4 - 2 * (rows.columns - 1)) / rows.columns)
    readonly property bool isStackScope: bloc.isStackScope

    // Reloads and ends when the reload has: a loaded state that is not loading, or a failure.
    function refresh() {
        if (!bloc.isLoaded)
            return
        refreshWait.waiting = true
        bloc.reload(bloc.mediaType)
    }
    QtObject {
        id: refreshWait
        property bool waiting: false
    }
    Connections {
        target: root.bloc
        function onStateChanged() {
            if (refreshWait.waiting && (root.bloc.kind === 1 || (root.bloc.isLoaded && !root.bloc.isLoading)))
                refreshWait.waiting = false
            Qt.callLater(root.reportVisible)
        }
    }

    function reportVisible() {
        if (list.count === 0 || rows.face !== 0)
            return
        let last = list.indexAt(20, list.contentY + list.height - 1)
        for (let y = 4; last < 0 && y < list.height; y += 8)
            last = list.indexAt(20, list.contentY + list.height - y)
        if (last < 0) {
            // Nothing laid out at the bottom: the view lies past the list's end, or the rows were just
            // inserted and none is laid out yet (then none of them is on screen).
            const edges = (list.headerItem ? list.headerItem.height : 0) + (list.footerItem ? list.footerItem.height : 0)
            const pastTheEnd = list.contentHeight > edges && list.contentY + list.height >= list.originY + list.contentHeight
            if (!pastTheEnd && list.itemAtIndex(list.count - 1) === null)
                return
            last = list.count - 1
        }
        // The header row counts as row 0.
        rows.lastVisibleRow(last + (root.header ? 1 : 0), root.header !== null)
    }

    LoadIndicateWidget {
        objectName: "galleryListLoader"
        anchors.centerIn: parent
        visible: rows.face === 1
        size: 50
    }
    AppText {
        objectName: "galleryListFailure"
        anchors.centerIn: parent
        visible: rows.face === 3
        rawText: root.bloc.failureMessage
        textStyle: Theme.styles.body
        color: Theme.dark ? "#FF8A8680" : "#FF7A6F5E"
    }
    GlobalGalleryLoadErrorWidget {
        anchors.fill: parent
        visible: rows.face === 4
        onRetryRequested: root.bloc.retry()
    }
    Column {
        objectName: "galleryListEmpty"
        anchors.centerIn: parent
        visible: rows.face === 2
        spacing: 16
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            rawText: L10n.current.noResultsFound
            textStyle: Theme.styles.body
            color: Theme.colors.textDim
        }
        Rectangle {
            objectName: "galleryListRefresh"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 40
            width: refreshRow.implicitWidth + 32
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: Theme.colors.surface2
            border.width: 1
            border.color: Theme.colors.line
            Row {
                id: refreshRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "refresh"; size: 16; color: Theme.colors.textDim }
                AppText { anchors.verticalCenter: parent.verticalCenter; rawText: L10n.current.galleryRefresh; textStyle: Theme.styles.eyebrow; upperCase: true; color: Theme.colors.text }
            }
            TapHandler { onTapped: root.refresh() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }

    // Pull to refresh: the list dragged down past its top.
    Rectangle {
        objectName: "galleryListPullIndicator"
        visible: rows.face === 0 && (refreshWait.waiting || list.contentY < list.originY - 8)
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(8, Math.min(56, list.originY - list.contentY - 40))
        z: 2
        width: 36
        height: 36
        radius: 18
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.line
        LoadIndicateWidget { anchors.centerIn: parent; size: 22 }
    }

    ListView {
        id: list
        objectName: "galleryList"
        visible: rows.face === 0
        anchors.fill: parent
        clip: true
        model: rows
        cacheBuffer: 500
        reuseItems: true
        boundsBehavior: Flickable.DragOverBounds
        header: root.header
        footer: Item {
            width: list.width
            height: 40 + (pageLoader.visible ? 82 : 0)
            LoadIndicateWidget {
                id: pageLoader
                objectName: "galleryListPageLoader"
                visible: root.bloc.isNextPageLoading
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16
                size: 50
            }
        }
        ScrollBar.vertical: AppScrollBar { }
        onContentYChanged: Qt.callLater(root.reportVisible)
        onHeightChanged: Qt.callLater(root.reportVisible)
        onCountChanged: Qt.callLater(root.reportVisible)
        onContentHeightChanged: Qt.callLater(root.reportVisible)
        onDragEnded: if (verticalOvershoot < -64) root.refresh()

        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice {
                roleValue: 0
                GlobalGalleryYearHeaderWidget {
                    required property int year
                    required property real total
                    width: list.width
                    height: 64
                    title: String(year)
                    count: total
                }
            }
            DelegateChoice {
                roleValue: 1
                GlobalGalleryMonthHeaderWidget {
                    required property int month
                    required property real total
                    width: list.width
                    height: 44
                    title: L10n.current.getMonthName(String(month))
                    count: total
                }
            }
            DelegateChoice {
                roleValue: 2
                Item {
                    id: dayRow
                    required property int month
                    required property var dayFileIds
                    required property bool allSelected
                    required property int day
                    required property string dayOfWeek
                    required property real total
                    width: list.width
                    height: 36
                    GlobalGalleryDayGroupWidget {
                        anchors.fill: parent
                        day: dayRow.day
                        dayOfWeek: dayRow.dayOfWeek
                        monthLabel: L10n.current.getShortMonthName(String(dayRow.month))
                        totalFiles: dayRow.total
                        isAllSelected: dayRow.allSelected
                        selectable: root.bloc.isSelectionMode && dayRow.dayFileIds.length > 0
                        onToggleSelection: root.bloc.toggleDay(dayRow.dayFileIds)
                    }
                }
            }
            DelegateChoice {
                roleValue: 3
                Item {
                    id: mediaRow
                    required property int index
                    required property var files
                    required property bool isLastRow
                    width: list.width
                    height: root.tileSide + (isLastRow ? 16 : 2)
                    GlobalGalleryMediaRowWidget {
                        anchors.fill: parent
                        files: mediaRow.files
                        isLastRow: mediaRow.isLastRow
                        columns: rows.columns
                        bloc: root.bloc
                        isSelectionMode: root.bloc.isSelectionMode
                        isStackScope: root.isStackScope
                        onOpenStack: file => root.openStack(file)
                        onOpenViewer: (file, slot) => rows.openViewer(mediaRow.index, slot)
                    }
                }
            }
            DelegateChoice {
                roleValue: 4
                GlobalGalleryYearHeaderWidget {
                    required property real total
                    width: list.width
                    height: 64
                    title: L10n.current.noDate
                    count: total
                }
            }
        }
    }
}
