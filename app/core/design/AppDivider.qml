import QtQuick
import Quillane

// A 1-pixel rule in the line colour.
Rectangle {
    implicitWidth: 100
    implicitHeight: 1
    color: Theme.colors.line
}
