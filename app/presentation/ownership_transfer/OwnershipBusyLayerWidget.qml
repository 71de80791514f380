import QtQuick
import Quillane

// Covers a crown sheet while its request runs: black at 40 % with the loader; it takes the taps.
Rectangle {
    objectName: "ownershipBusy"
    color: "#66000000"
    MouseArea { anchors.fill: parent }
    LoadIndicateWidget { anchors.centerIn: parent; size: 50 }
}
