import QtQuick
import QtQuick.Controls
import Quillane

// The memories of the current space at the top of the gallery: a heading and a row of cards that
// scrolls sideways, led by the create tile when the user may manage memories. Nothing shows (and no
// space is taken) until the feed is loaded, nor when it is empty and the user may not add one.
Item {
    id: strip
    objectName: "memoriesStrip"
    required property MemoriesCubit cubit
    property bool mayManage: WorkspaceCubit.permissions.canManageMemories
    readonly property bool shown: cubit.isLoaded && (cubit.count > 0 || mayManage)
    readonly property alias listView: list

    visible: shown
    height: shown ? content.height : 0
    implicitHeight: height

    // A card whose page closed with true (the memory was changed) and a new memory reload the feed
    // of the current space.
    function reloadIfChanged(changed) {
        if (changed === true)
            strip.cubit.load(WorkspaceCubit.state.familyIdValue)
    }
    function openMemory(memory) {
        Navigation.open("/memories-player", memory, strip.reloadIfChanged)
    }
    function createMemory() {
        MemoryEditorRoute.open(WorkspaceCubit.state.familyIdValue, null, false, strip.reloadIfChanged)
    }

    // The list the strip heads, whose vertical scrolling the wheel goes on with over the strip.
    function outerList() {
        for (let p = strip.parent; p; p = p.parent)
            if (p !== list && p.contentY !== undefined && p.flickableDirection !== undefined)
                return p
        return null
    }

    Column {
        id: content
        width: parent.width
        topPadding: 16
        bottomPadding: 12
        spacing: 10

        Row {
            objectName: "memoriesHeading"
            x: 16
            spacing: 8
            VectorIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: "assets/vectors/icons/sparkle.svg"
                color: Theme.colors.gold
            }
            AppText {
                objectName: "memoriesStripTitle"
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.memoriesStripTitle
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
        }

        ListView {
            id: list
            objectName: "memoriesList"
            width: parent.width
            height: 150
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            leftMargin: 16
            rightMargin: 16
            boundsBehavior: Flickable.StopAtBounds
            model: strip.cubit.memories
            header: strip.mayManage ? createTile : null
            delegate: MemoryCardWidget {
                onTapped: strip.openMemory(memory)
            }

            // Sideways wheel and trackpad moves go to the strip; upright ones scroll the gallery.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: wheel => {
                    const dx = wheel.pixelDelta.x !== 0 ? wheel.pixelDelta.x : wheel.angleDelta.x
                    const dy = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y
                    if (Math.abs(dx) >= Math.abs(dy)) {
                        wheel.accepted = false
                        return
                    }
                    const outer = strip.outerList()
                    if (outer) {
                        const step = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y
                                                              : wheel.angleDelta.y / 120 * Qt.styleHints.wheelScrollLines * 20
                        const top = outer.originY
                        const bottom = Math.max(top, outer.originY + outer.contentHeight - outer.height)
                        outer.contentY = Math.max(top, Math.min(bottom, outer.contentY - step))
                    }
                }
            }
        }
    }

    Component {
        id: createTile
        Item {
            width: 116 + list.spacing
            height: 150
            MemoriesCreateTileWidget {
                onTapped: strip.createMemory()
            }
        }
    }
}
