import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// Hours (0–23) and minutes (in steps of minuteStep) on two wheels in the design system's look; the
// band in the middle marks the chosen time. edited(hour, minute) reports each change by the user.
Item {
    id: picker
    property int hour: 0
    property int minute: 0
    property int minuteStep: 1
    signal edited(int hour, int minute)

    implicitWidth: 200
    implicitHeight: 168

    function two(n) { return n < 10 ? "0" + n : "" + n }

    Rectangle {
        // The band of the chosen row.
        anchors.centerIn: wheels
        width: wheels.width + 16
        height: 40
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        color: Theme.colors.goldFade
        border.color: Theme.colors.line
        border.width: 1
    }

    Row {
        id: wheels
        anchors.centerIn: parent
        spacing: 4

        Tumbler {
            id: hours
            objectName: "hourTumbler"
            width: 72
            height: picker.height
            model: 24
            visibleItemCount: 5
            currentIndex: picker.hour
            onMovingChanged: if (!moving && currentIndex !== picker.hour) {
                picker.hour = currentIndex
                picker.edited(picker.hour, picker.minute)
            }
            delegate: wheelDigit
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            rawText: ":"
            textStyle: Theme.styles.h2
            color: Theme.colors.gold
        }
        Tumbler {
            id: minutes
            objectName: "minuteTumbler"
            width: 72
            height: picker.height
            model: Math.ceil(60 / Math.max(1, picker.minuteStep))
            visibleItemCount: 5
            currentIndex: Math.floor(picker.minute / Math.max(1, picker.minuteStep))
            onMovingChanged: if (!moving && currentIndex * Math.max(1, picker.minuteStep) !== picker.minute) {
                picker.minute = currentIndex * Math.max(1, picker.minuteStep)
                picker.edited(picker.hour, picker.minute)
            }
            delegate: wheelDigit
        }
    }

    Component {
        id: wheelDigit
        AppText {
            required property int index
            readonly property bool isMinutes: Tumbler.tumbler === minutes
            rawText: picker.two(isMinutes ? index * Math.max(1, picker.minuteStep) : index)
            textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
            color: Math.abs(Tumbler.displacement) < 0.5 ? Theme.colors.text : Theme.colors.textDim
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
