import QtQuick
import QtQuick.Controls
import Quillane

// The root view: a frameless main window holding the one navigator on the themed background, in the
// stored theme and language, with the first route chosen by the main application state.
ApplicationWindow {
    id: root
    // Referring to the catalogue registers it for code without a view (error texts, notices).
    title: L10n.current ? "Quillane" : ""
    width: 1280
    height: 800
    minimumWidth: 960
    minimumHeight: 640
    visible: false
    flags: Qt.Window | Qt.FramelessWindowHint
    color: Theme.colors.background

    Component.onCompleted: {
        MainAppState.attachNoticePresenter(notices)
        MainAppState.start()
    }

    DismissKeyboard {
        anchors.fill: parent

        ThemedBackground {
            objectName: "themedBackground"
            anchors.fill: parent
            visible: MainAppState.loaded

            AppNavigator {
                id: navigator
                objectName: "appNavigator"
                anchors.fill: parent
            }
        }

        LoadIndicateWidget {
            objectName: "rootLoader"
            anchors.centerIn: parent
            size: 50
            visible: !MainAppState.loaded
        }
    }

    AppNoticeHost {
        id: notices
        objectName: "noticeHost"
    }

    // The frameless window keeps its edges for resizing.
    WindowResizeFrame {}

    // The toolkit's own texts follow the stored language too.
    Binding {
        target: Qt
        property: "uiLanguage"
        value: MainAppState.languageCode
        when: MainAppState.loaded
    }

    Connections {
        target: MainAppState
        function onStateChanged() {
            if (MainAppState.loaded && navigator.depth === 0)
                navigator.start(MainAppState.initialRoute)
        }
    }
}
