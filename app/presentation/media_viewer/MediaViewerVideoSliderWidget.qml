import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The thin slider of the video controls over 0..1: it follows `shownValue` except while the user
// holds its thumb.
Slider {
    id: slider
    property real shownValue: 0
    from: 0
    to: 1
    padding: 0
    implicitHeight: 18
    focusPolicy: Qt.NoFocus
    Binding on value {
        value: slider.shownValue
        when: !slider.pressed
        restoreMode: Binding.RestoreNone
    }
    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 3
        radius: 1.5
        color: Qt.rgba(1, 1, 1, 0.28)
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 1.5
            color: Theme.colors.gold
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.pressed || slider.hovered ? 14 : 10
        height: width
        radius: width / 2
        color: "white"
    }
}
