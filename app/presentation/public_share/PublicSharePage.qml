import QtQuick
import QtQuick.Controls
import Quillane

// A public link as an outside visitor sees it, without the session. Argument: { publicId, title }.
// One face per state: the loader, the password gate, the items, the error page.
AppPage {
    id: page
    objectName: "publicSharePage"
    readonly property alias cubit: cubitProvider.holder
    StateHolderProvider { id: cubitProvider; type: "PublicShareCubit" }
    readonly property string linkTitle: argument && argument.title ? argument.title : ""

    property bool started: false
    onArgumentChanged: {
        if (started || !argument)
            return
        started = true
        cubit.load(argument.publicId || "")
    }

    // The system's back: Escape, the Back key or the mouse's back button, while a page lies below
    // (the gate has no back button of its own).
    readonly property bool backEnabled: canGoBack && StackView.status === StackView.Active
    Shortcut {
        sequences: [StandardKey.Back, "Escape"]
        enabled: page.backEnabled
        onActivated: page.back()
    }
    TapHandler {
        acceptedButtons: Qt.BackButton
        enabled: page.backEnabled
        onTapped: page.back()
    }

    Rectangle {
        anchors.fill: parent
        color: page.cubit.status === "loading" ? Theme.colors.bgDeep : Theme.colors.background
    }

    Item {
        id: body
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LoadIndicateWidget {
            objectName: "publicShareLoading"
            visible: page.cubit.status === "loading"
            anchors.centerIn: parent
        }
        Loader {
            anchors.fill: parent
            active: page.cubit.status === "gate"
            sourceComponent: PublicShareGateWidget { cubit: page.cubit }
        }
        Loader {
            anchors.fill: parent
            active: page.cubit.status === "loaded"
            sourceComponent: PublicShareGridWidget {
                cubit: page.cubit
                title: page.linkTitle
                canGoBack: page.canGoBack
                onBack: page.back()
            }
        }
        Loader {
            anchors.fill: parent
            active: page.cubit.status === "error"
            sourceComponent: PublicShareErrorWidget {
                statusCode: page.cubit.errorStatusCode
                onBack: page.back()
            }
        }
    }
}
