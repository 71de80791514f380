import QtQuick
import Quillane

// The aperture mark of the start page, in the variant for the theme's brightness.
VectorIcon {
    objectName: "startupLogo"
    implicitWidth: 160
    implicitHeight: 160
    width: 160
    height: 160
    source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
}
