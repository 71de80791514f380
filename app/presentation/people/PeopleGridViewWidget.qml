import QtQuick
import Quillane

// The narrow people grid: tiles at most 132 px wide, width ÷ height = 0.78; a tile pushes the
// person's detail, the hidden-people entry pushes the hidden people.
PeopleTileGridWidget {
    objectName: "peopleNarrowGrid"
    maxTileWidth: 132
    ratio: 0.78
    inset: 10
}
