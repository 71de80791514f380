import QtQuick
import Quillane

// The people could not be loaded; Retry loads them again. The failure's own message is not shown.
Item {
    id: view
    property PeopleBloc bloc: null
    objectName: "peopleError"
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 36
            color: Theme.colors.dangerSoft
            border.width: 1
            border.color: Theme.colors.danger
            VectorIcon {
                anchors.centerIn: parent
                width: 30
                height: 30
                source: "assets/vectors/icons/alert.svg"
                color: Theme.colors.danger
            }
        }
        AppText {
            objectName: "peopleErrorTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.peopleErrorTitle
            textStyle: Theme.styles.h2
            wrapMode: Text.Wrap
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.peopleErrorBody
            textStyle: Theme.styles.body
            color: Theme.colors.textDim
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 4 }
        Rectangle {
            objectName: "peopleRetryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: retryText.implicitWidth + 48
            height: 40
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: retryHover.hovered ? Theme.colors.goldFade : "transparent"
            border.width: 1
            border.color: Theme.colors.gold
            AppText {
                id: retryText
                anchors.centerIn: parent
                rawText: L10n.current.commonRetry
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: Theme.colors.gold
            }
            MouseArea {
                id: retryHover
                readonly property bool hovered: containsMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: if (view.bloc) view.bloc.refresh()
            }
        }
    }
}
