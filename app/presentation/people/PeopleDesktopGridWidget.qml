import QtQuick
import Quillane

// The desktop people grid: content at most 1112 px wide and centred (at least 24 px either side),
// tiles at most 168 px wide, width ÷ height = 0.82.
PeopleTileGridWidget {
    objectName: "peopleDesktopGrid"
    maxTileWidth: 168
    ratio: 0.82
    inset: PeopleLayout.desktopInset(width)
}
