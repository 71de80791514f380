import QtQuick
import QtQuick.Controls
import Quillane

// The start page: a splash while the stored session is checked, then home or sign-in.
Page {
    id: page
    property string routeName: "/"
    background: null

    StartupBloc {
        id: bloc
    }

    Component.onCompleted: bloc.checkAuthenticated()

    StartupCornerBracketsWidget {
        anchors.fill: parent
    }

    // A centred column: gaps of weight 3, 2 and 3 share the height the fixed parts leave.
    Item {
        id: column
        anchors.fill: parent
        readonly property real fixedHeight: logo.height + 32 + title.height + loader.height + version.height + 32
        readonly property real free: Math.max(0, height - fixedHeight)

        StartupLogoWidget {
            id: logo
            anchors.horizontalCenter: parent.horizontalCenter
            y: column.free * 3 / 8
        }
        StartupTitleWidget {
            id: title
            width: parent.width
            availableWidth: parent.width
            y: logo.y + logo.height + 32
        }
        StartupLoaderWidget {
            id: loader
            objectName: "startupLoader"
            anchors.horizontalCenter: parent.horizontalCenter
            y: title.y + title.height + column.free * 2 / 8
        }
        StartupVersionWidget {
            id: version
            anchors.horizontalCenter: parent.horizontalCenter
            y: loader.y + loader.height + column.free * 3 / 8
        }
    }
}
