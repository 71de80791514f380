import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The list of the user's families on narrow windows: header, the join pill, one card per family and
// a floating create button. What a card, join or create opened reloads the list when it closes.
Item {
    id: page
    objectName: "familiesListPage"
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

    function reloadIfShown() {
        if (page && page.visible)
            listBloc.load()
    }
    function openFamily(id) {
        Navigation.open(FamiliesRoutes.familyDetail, id, function() { page.reloadIfShown() })
    }
    function join() {
        // The join page may be replaced by the joined family's page: the list reloads while covered.
        Navigation.open(FamiliesRoutes.acceptInvite, undefined, function() { if (page) listBloc.load() })
    }
    function create() {
        AppSheets.show(CreateFamilySheet.sheet, page, {}, function(family) {
            if (family !== undefined && page && page.visible)
                page.openFamily(family.id)
        })
    }

    ColumnLayout {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            VectorIcon {
                objectName: "familiesListPageLogo"
                CoachMark.key: CoachMarkKeys.familiesTitleKey
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                AppText {
                    textStyle: Theme.styles.h2
                    rawText: L10n.current.familiesListTitle
                    color: Theme.colors.text
                }
                AppText {
                    objectName: "familiesListPageCount"
                    visible: listBloc.state.countKnown
                    textStyle: Theme.styles.eyebrow
                    upperCase: true
                    rawText: L10n.current.familiesListCount(listBloc.state.familyCount)
                    color: Theme.colors.textDim
                }
            }
            Item { Layout.fillWidth: true }
            CoachMarkHelpButtonWidget {
                objectName: "familiesListPageHelpButton"
                size: 34
                targets: function() {
                    return [{ key: CoachMarkKeys.familiesTitleKey, title: L10n.current.coachFamiliesTitle,
                              body: L10n.current.coachFamiliesDesc, circular: true }]
                }
            }
        }
        FamilyOutlineButtonWidget {
            objectName: "familiesListPageJoin"
            Layout.alignment: Qt.AlignRight
            buttonHeight: 30
            label: L10n.current.familyWelcomeJoin
            iconAsset: "assets/vectors/icons/ic_clan_link.svg"
            onActivated: page.join()
        }
    }

    LoadIndicateWidget {
        anchors.centerIn: parent
        size: 50
        visible: listBloc.state.isBusy
    }
    FamiliesLoadErrorWidget {
        objectName: "familiesListLoadError"
        anchors.centerIn: parent
        visible: listBloc.state.showsLoadError
        onRetryRequested: listBloc.load()
    }
    ListView {
        id: list
        objectName: "familiesListPageList"
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        visible: !listBloc.state.isBusy && !listBloc.state.showsLoadError
        clip: true
        spacing: 12
        model: listBloc.state.families
        footer: Item { width: 1; height: 96 }
        delegate: FamilyCardWidget {
            width: list.width
            family: modelData
            onTapped: page.openFamily(modelData.id)
        }
    }

    GoldCtaButton {
        objectName: "familiesListPageCreate"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        buttonHeight: 44
        label: L10n.current.familiesListNewFamily
        leadingAsset: "assets/vectors/icons/plus.svg"
        onActivated: page.create()
    }
}
