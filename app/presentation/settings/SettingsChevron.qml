import QtQuick
import Quillane

// The chevron at the end of a row that opens something.
VectorIcon {
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    width: 16
    height: 16
    source: "assets/vectors/icons/chevron_right.svg"
    color: Theme.colors.textFaint
}
