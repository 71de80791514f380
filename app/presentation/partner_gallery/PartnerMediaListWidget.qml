import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Quillane

// A state holder's gallery tree as a scrolling list: headers (years and months unless left out, and
// days) and rows of `columns` tiles, a loader row while a further page is under way. When a scroll
// comes to rest less than 300 px above the end, it asks for more (loadMore) while canLoadMore holds.
// The partner feed and the share editor's photos use it.
Item {
    id: root
    required property GalleryTreeSource source
    property int columns: 3
    property bool yearAndMonthHeaders: true
    property bool selectionMode: false
    property bool nextPageLoading: false
    property bool canLoadMore: false
    // The distance from the end below which a scroll at rest asks for more.
    readonly property real loadMoreDistance: 300
    signal loadMore()
    // A tile: its row in the model, its slot in the row and its file.
    signal tileTapped(int row, int slot, var file)
    readonly property alias model: rows
    readonly property alias listView: list

    GalleryListModel {
        id: rows
        source: root.source
        columns: root.columns
        yearAndMonthHeaders: root.yearAndMonthHeaders
    }
    readonly property real tileSide: Math.max(0, (list.width - 4 - 2 * (rows.columns - 1)) / rows.columns)

    function checkAtRest() {
        if (!root.canLoadMore || list.moving)
            return
        const remaining = list.originY + list.contentHeight - (list.contentY + list.height)
        if (remaining < root.loadMoreDistance)
            root.loadMore()
    }

    ListView {
        id: list
        objectName: "partnerMediaList"
        anchors.fill: parent
        clip: true
        model: rows
        cacheBuffer: 500
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { }
        // A drag, flick or wheel ends with the movement; a scroll bar or key moves the list at once.
        onMovementEnded: root.checkAtRest()
        onContentYChanged: if (!moving) Qt.callLater(root.checkAtRest)
        footer: Item {
            width: list.width
            height: pageLoader.visible ? 82 : 24
            LoadIndicateWidget {
                id: pageLoader
                objectName: "partnerMediaPageLoader"
                visible: root.nextPageLoading
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16
                size: 50
            }
        }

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
                    required property int day
                    required property string dayOfWeek
                    required property real total
                    width: list.width
                    height: 36
                    GlobalGalleryDayGroupWidget {
                        objectName: "partnerDayHeader"
                        anchors.fill: parent
                        day: dayRow.day
                        dayOfWeek: dayRow.dayOfWeek
                        monthLabel: L10n.current.getShortMonthName(String(dayRow.month))
                        totalFiles: dayRow.total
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
                    PartnerMediaRowWidget {
                        objectName: "partnerMediaRow"
                        anchors.fill: parent
                        files: mediaRow.files
                        isLastRow: mediaRow.isLastRow
                        columns: rows.columns
                        selectionMode: root.selectionMode
                        onTileTapped: (file, slot) => root.tileTapped(mediaRow.index, slot, file)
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
