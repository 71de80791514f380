import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Quillane

// The desktop timeline: every year, month and day of the skeleton laid out at once, days that are
// not loaded as shimmering placeholders; the months in view are loaded as they appear. The years
// rail at the right jumps to a year.
Item {
    id: root
    required property GlobalGalleryBloc bloc
    property DesktopGalleryScopeCubit scope: null
    property Component memoriesStrip: null
    readonly property int railWidth: 92
    readonly property alias model: timeline
    readonly property alias listView: list
    signal openViewer(var file)

    GalleryTimelineModel {
        id: timeline
        bloc: root.bloc
        columns: timeline.resolveColumnCount(root.width - root.railWidth)
    }

    // 0 initial, 1 failure, 2 loaded
    readonly property bool showsFailure: bloc.kind === 1
    // The skeleton could not be loaded: the failure and Retry, never a spinner without end.
    readonly property bool showsLoadError: !showsFailure && bloc.loadFailed
    readonly property bool showsLoading: !showsFailure && !showsLoadError && !bloc.hasSkeleton
    readonly property bool showsEmpty: !showsFailure && !showsLoadError && bloc.hasSkeleton && !bloc.skeletonHasYears

    AppText {
        anchors.centerIn: parent
        visible: root.showsFailure
        rawText: root.bloc.failureMessage
        textStyle: Theme.styles.body
        color: Theme.dark ? "#FF8A8680" : "#FF7A6F5E"
    }
    LoadIndicateWidget {
        anchors.centerIn: parent
        visible: root.showsLoading
        size: 50
    }
    GlobalGalleryLoadErrorWidget {
        anchors.fill: parent
        visible: root.showsLoadError
        onRetryRequested: root.bloc.retry()
    }
    AppText {
        anchors.centerIn: parent
        visible: root.showsEmpty
        rawText: L10n.current.noResultsFound
        textStyle: Theme.styles.body
        color: Theme.dark ? "#FF8A8680" : "#FF7A6F5E"
    }

    function reportVisible() {
        // A jump from the rail asks for the months where it lands, not for those it passes.
        if (list.count === 0 || scrollAnimation.running)
            return
        let first = list.indexAt(20, list.contentY + 1)
        for (let y = 4; first < 0 && y < list.height; y += 8)
            first = list.indexAt(20, list.contentY + y)
        let last = list.indexAt(20, list.contentY + list.height - 1)
        for (let y = 4; last < 0 && y < list.height; y += 8)
            last = list.indexAt(20, list.contentY + list.height - y)
        if (first < 0)
            return
        timeline.setVisibleRange(first, Math.max(first, last))
    }

    property int scrollTarget: -1
    // Rows the list keeps for reuse. It never lets go of them by itself: a rail jump or a month that
    // loads under the view leaves every row it passed in the pool, each holding its tiles' pictures.
    // Past a few screens' worth the pool is dropped (turning reuse off and on empties it).
    readonly property int maxPooledRows: 120
    property int pooledRows: 0
    function rowPooled() {
        if (++pooledRows === maxPooledRows + 1)
            Qt.callLater(dropPooledRows)
    }
    function rowReused() { pooledRows = Math.max(0, pooledRows - 1) }
    function dropPooledRows() {
        list.reuseItems = false
        list.reuseItems = true
        pooledRows = 0
    }
    // A jump from the rail is under way.
    readonly property bool jumping: scrollAnimation.running
    NumberAnimation {
        id: scrollAnimation
        target: list
        property: "contentY"
        duration: 240
        easing.type: Easing.InOutQuad
        // Far rows sit at estimated places until they are laid out: settle on the row itself.
        onStopped: {
            if (root.scrollTarget >= 0)
                list.positionViewAtIndex(root.scrollTarget, ListView.Beginning)
            Qt.callLater(root.reportVisible)
        }
    }

    function scrollToRow(row) {
        if (row < 0)
            return
        scrollAnimation.stop()
        scrollTarget = row
        const here = list.contentY
        list.positionViewAtIndex(row, ListView.Beginning)
        const to = list.contentY
        // A far row is approached from a screen away: animating through everything between would lay
        // out a far place on every frame (a whole screen of new rows each) that nobody can read.
        const approach = list.height
        const from = Math.abs(to - here) <= approach ? here
                   : Math.max(list.originY, to > here ? to - approach : to + approach)
        list.contentY = from
        scrollAnimation.from = from
        scrollAnimation.to = to
        scrollAnimation.start()
    }
    function scrollToYear(year) { scrollToRow(timeline.rowForYear(year)) }
    function scrollToUndated() { scrollToRow(timeline.undatedHeaderRow) }

    readonly property real tileSide: Math.max(0, (list.width - 4 - 2 * (timeline.columns - 1)) / timeline.columns)

    ListView {
        id: list
        objectName: "timelineList"
        visible: !root.showsFailure && !root.showsLoadError && !root.showsLoading && !root.showsEmpty
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: parent.width - root.railWidth
        clip: true
        model: timeline
        cacheBuffer: 0
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        header: root.memoriesStrip
        ScrollBar.vertical: AppScrollBar { }

        onContentYChanged: Qt.callLater(root.reportVisible)
        onHeightChanged: Qt.callLater(root.reportVisible)
        onCountChanged: Qt.callLater(root.reportVisible)

        delegate: DelegateChooser {
            role: "shape"
            DelegateChoice {
                roleValue: 0
                GlobalGalleryYearHeaderWidget {
                    ListView.onPooled: root.rowPooled()
                    ListView.onReused: root.rowReused()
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
                    ListView.onPooled: root.rowPooled()
                    ListView.onReused: root.rowReused()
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
                    ListView.onPooled: root.rowPooled()
                    ListView.onReused: root.rowReused()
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
            // A row of tiles, loaded or not: one delegate, so that a month arriving under the view
            // turns its placeholders into tiles in the rows that stand there.
            DelegateChoice {
                roleValue: 3
                Item {
                    id: tileRow
                    ListView.onPooled: { pooled = true; root.rowPooled() }
                    ListView.onReused: { pooled = false; root.rowReused() }
                    // A pooled row stays visible to the scene (only culled): its shimmer would go on.
                    property bool pooled: false
                    required property int index
                    required property int kind
                    required property var files
                    required property bool isLastRow
                    required property int count
                    required property real seed
                    // The month could not be loaded: still placeholders, the note on the first row of a day.
                    required property bool failed
                    required property bool firstOfDay
                    required property string monthKey
                    readonly property bool loaded: kind === 3 // a media row; 4 is a placeholder row
                    property real shimmer: 0
                    width: list.width
                    height: root.tileSide + (isLastRow ? 16 : 2)
                    NumberAnimation on shimmer {
                        from: 0; to: 1; duration: 1600; loops: Animation.Infinite
                        running: !tileRow.loaded && !tileRow.failed && tileRow.visible && !tileRow.pooled
                    }
                    GlobalGalleryMediaRowWidget {
                        anchors.fill: parent
                        opacity: !tileRow.loaded && tileRow.failed ? 0.4 : 1
                        files: tileRow.loaded ? tileRow.files : []
                        placeholderCount: tileRow.loaded ? 0 : tileRow.count
                        placeholderSeed: tileRow.seed
                        shimmer: tileRow.shimmer
                        isLastRow: tileRow.isLastRow
                        released: tileRow.pooled
                        columns: timeline.columns
                        bloc: root.bloc
                        isSelectionMode: root.bloc.isSelectionMode
                        onOpenStack: file => { if (root.scope) root.scope.openStack(file.stackId, L10n.current.galleryStackTitle) }
                        onOpenViewer: (file, slot) => {
                            MediaViewerOpener.openFromTimeline(timeline, tileRow.index, slot, root.bloc)
                            root.openViewer(file)
                        }
                    }
                    Loader {
                        anchors.fill: parent
                        active: !tileRow.loaded && tileRow.failed && tileRow.firstOfDay
                        sourceComponent: GlobalGalleryMonthFailedNoteWidget {
                            onRetryRequested: root.bloc.retryMonth(tileRow.monthKey)
                        }
                    }
                }
            }
            DelegateChoice {
                roleValue: 5
                GlobalGalleryYearHeaderWidget {
                    ListView.onPooled: root.rowPooled()
                    ListView.onReused: root.rowReused()
                    required property real total
                    width: list.width
                    height: 64
                    title: L10n.current.noDate
                    count: total
                }
            }
        }
    }

    GlobalGalleryYearsRailWidget {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: root.railWidth
        visible: list.visible
        years: timeline.years
        activeYear: timeline.activeYear
        undatedCount: timeline.undatedTotal
        hasUndated: timeline.undatedHeaderRow >= 0
        onYearTapped: year => root.scrollToYear(year)
        onUndatedTapped: root.scrollToUndated()
    }
}
