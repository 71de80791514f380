import QtQuick
import Quillane

// Covers a screen or a sheet while its server action runs: black at 40 % with the centred loader.
// It takes every tap, and the hover too, so nothing beneath reacts.
Rectangle {
    color: "#66000000"
    MouseArea { anchors.fill: parent; hoverEnabled: true }
    LoadIndicateWidget { anchors.centerIn: parent; size: 50 }
}
