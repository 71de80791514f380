import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The desktop list of the user's families: the header with join and create, then the grid of
// cards (⌊(W − 48) ÷ 360⌋ columns, 1 to 4, 16 px apart). A failed reload keeps the cards it showed
// and tells why in a notice.
Item {
    id: view
    signal openRequested(var family)
    signal joinRequested()
    signal createRequested()

    objectName: "familiesListDesktopView"
    readonly property alias bloc: listBloc

    FamiliesListBloc { id: listBloc }
    Component.onCompleted: listBloc.load()
    Connections {
        target: listBloc
        function onStateChanged() {
            if (listBloc.state.isFailure)
                FamilyNotices.show(listBloc.state.errorMessage)
        }
    }

    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        height: 84
        VectorIcon {
            id: logo
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
        }
        Column {
            anchors.left: logo.right
            anchors.leftMargin: 14
            anchors.right: actions.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            AppText {
                textStyle: Theme.styles.h2
                rawText: L10n.current.familiesListTitle
                color: Theme.colors.text
            }
            AppText {
                objectName: "familiesListCount"
                visible: listBloc.state.countKnown
                textStyle: Theme.styles.eyebrow
                upperCase: true
                rawText: L10n.current.familiesListCount(listBloc.state.familyCount)
                color: Theme.colors.textDim
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            FamilyOutlineButtonWidget {
                objectName: "familiesListJoin"
                buttonHeight: 34
                label: L10n.current.familyWelcomeJoin
                iconAsset: "assets/vectors/icons/ic_clan_link.svg"
                onActivated: view.joinRequested()
            }
            GoldCtaButton {
                objectName: "familiesListCreate"
                CoachMark.key: CoachMarkKeys.familiesCreateKey
                buttonHeight: 34
                label: L10n.current.familiesListNewFamily
                leadingAsset: "assets/vectors/icons/plus.svg"
                onActivated: view.createRequested()
            }
            CoachMarkHelpButtonWidget {
                objectName: "familiesListHelpButton"
                size: 34
                targets: function() {
                    return [{ key: CoachMarkKeys.familiesCreateKey, title: L10n.current.coachFamiliesTitle,
                              body: L10n.current.coachFamiliesDesc }]
                }
            }
        }
    }
    Rectangle {
        id: divider
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: Theme.colors.line
    }

    LoadIndicateWidget {
        anchors.centerIn: grid
        size: 50
        visible: listBloc.state.isBusy
    }
    // The list could not be read: no "0 families", the entry's failure and Retry.
    FamiliesLoadErrorWidget {
        objectName: "familiesListLoadError"
        anchors.centerIn: grid
        visible: listBloc.state.showsLoadError
        onRetryRequested: listBloc.load()
    }
    Flickable {
        id: grid
        objectName: "familiesGrid"
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !listBloc.state.isBusy && !listBloc.state.showsLoadError
        readonly property int columns: FamilyFormat.gridColumns(width)
        readonly property real cardWidth: FamilyFormat.gridCardWidth(width)
        contentHeight: cards.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded }
        Flow {
            id: cards
            x: 24
            y: 8
            width: grid.width - 48
            spacing: 16
            Repeater {
                model: listBloc.state.families
                Item {
                    width: grid.cardWidth
                    height: card.implicitHeight
                    FamilyCardWidget {
                        id: card
                        width: parent.width
                        family: modelData
                        onTapped: view.openRequested(modelData)
                    }
                }
            }
        }
    }
}
