import QtQuick
import QtQuick.Layouts
import Quillane

// The families tab on narrow windows: the loader, the welcome page, the list page, or an error with
// a retry, each over the whole page.
Item {
    id: page
    objectName: "familiesEntryPage"
    readonly property alias entryBloc: bloc

    FamiliesEntryBloc { id: bloc }
    Component.onCompleted: bloc.load()
    Connections {
        target: bloc
        function onStateChanged() {
            if (bloc.state.isFailure)
                FamilyNotices.show(bloc.state.errorMessage)
        }
    }

    LoadIndicateWidget {
        anchors.centerIn: parent
        size: 50
        visible: bloc.state.isBusy
    }
    Loader {
        anchors.fill: parent
        active: bloc.state.isEmpty
        sourceComponent: FamilyWelcomePage { entryBloc: bloc }
    }
    Loader {
        anchors.fill: parent
        active: bloc.state.hasFamilies
        sourceComponent: FamiliesListPage {}
    }
    ColumnLayout {
        anchors.centerIn: parent
        visible: bloc.state.isFailure
        spacing: 12
        AppText {
            Layout.alignment: Qt.AlignHCenter
            textStyle: Theme.styles.body
            rawText: L10n.current.familiesLoadError
            color: Theme.colors.text
        }
        FamilyOutlineButtonWidget {
            Layout.alignment: Qt.AlignHCenter
            label: L10n.current.familiesRetry
            onActivated: bloc.load()
        }
    }
}
