import QtQuick
import Quillane

// The user's families: the count, New clan and Join, then the loader while the list is read, else a
// card per family in the list's order (a failed reload keeps the cards held before).
Column {
    id: families
    property FamiliesListBloc bloc: null
    readonly property int count: bloc ? bloc.state.familyCount : 0
    signal createRequested()
    signal joinRequested()
    signal openRequested(real familyId)
    objectName: "profileFamilies"
    spacing: 12

    // The buttons move under the count when both do not fit on one line.
    Flow {
        width: parent.width
        spacing: 8
        Item {
            width: Math.max(eyebrow.implicitWidth + 12, families.width - buttons.width - 8 > eyebrow.implicitWidth + 12 ? families.width - buttons.width - 8 : 0)
            height: 32
            AppText {
                id: eyebrow
                objectName: "familiesEyebrow"
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.familiesListTitle + " · " + families.count
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textDim
            }
        }
        Row {
            id: buttons
            spacing: 8
            ProfileOutlinedButton {
                objectName: "familiesNewClan"
                label: L10n.current.familiesListNewFamily
                iconAsset: "assets/vectors/icons/plus.svg"
                onActivated: families.createRequested()
            }
            ProfileOutlinedButton {
                objectName: "familiesJoin"
                label: L10n.current.profileFamiliesJoin
                iconAsset: "assets/vectors/icons/ic_clan_link.svg"
                onActivated: families.joinRequested()
            }
        }
    }
    Item {
        width: parent.width
        height: 80
        visible: !families.bloc || families.bloc.state.isBusy
        LoadIndicateWidget {
            objectName: "familiesLoading"
            anchors.centerIn: parent
            size: 50
        }
    }
    Column {
        objectName: "profileFamilyCards"
        width: parent.width
        spacing: 12
        visible: families.bloc !== null && !families.bloc.state.isBusy
        Repeater {
            model: families.bloc ? families.bloc.state.families : []
            FamilyCardWidget {
                width: families.width
                family: modelData
                onTapped: families.openRequested(modelData.id)
            }
        }
    }
}
