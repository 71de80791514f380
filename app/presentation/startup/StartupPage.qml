import QtQuick
import QtQuick.Controls
import Quillane

// The start page: a splash while the stored session is checked, then home or sign-in.
Page {
    id: page
    background: null

    StartupBloc {
        id: bloc
    }

    Component.onCompleted: bloc.checkAuthenticated()

    Column {
        anchors.centerIn: parent
        spacing: 24
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Quillane"
            font.pixelSize: 40
            color: "#e8e2d4"
        }
    }
}
