import QtQuick
import QtQuick.Layouts
import Quillane

// The storage step: personal store or one uploadable family, with the family's quota projection.
ColumnLayout {
    id: step
    required property UploadToAlbumSheetCubit cubit
    signal continueRequested()
    spacing: 0

    AppSheetGrabber { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
    AppText {
        objectName: "storageTitle"
        Layout.fillWidth: true
        Layout.topMargin: 18
        rawText: L10n.current.uploadStorageQuestion
        textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
    }
    AppText {
        objectName: "storageSubtitle"
        Layout.fillWidth: true
        Layout.topMargin: 6
        rawText: L10n.current.uploadToAlbumSubtitle(step.cubit.count) + " · " + L10n.current.uploadStepIndicator(1, 2)
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.gold
    }
    Item {
        Layout.fillWidth: true
        Layout.topMargin: 20
        implicitHeight: step.cubit.familiesLoading ? 112 : cards.implicitHeight
        LoadIndicateWidget {
            objectName: "familiesLoader"
            anchors.centerIn: parent
            size: 40
            visible: step.cubit.familiesLoading
        }
        RowLayout {
            id: cards
            anchors.left: parent.left
            anchors.right: parent.right
            visible: !step.cubit.familiesLoading
            spacing: 12
            UploadToAlbumStorageCardWidget {
                objectName: "personalCard"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                icon: "assets/vectors/albums/lock.svg"
                title: L10n.current.uploadStoragePersonal
                hint: L10n.current.uploadStoragePersonalHint
                selected: !step.cubit.isFamilyStorage
                onTapped: step.cubit.choosePersonal()
            }
            UploadToAlbumStorageCardWidget {
                objectName: "familyCard"
                visible: step.cubit.hasStorageStep
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                icon: "assets/vectors/albums/family.svg"
                title: L10n.current.uploadStorageFamily
                hint: L10n.current.uploadStorageFamilyHint
                selected: step.cubit.isFamilyStorage
                onTapped: step.cubit.chooseFamily()
            }
        }
    }
    AppText {
        visible: step.cubit.isFamilyStorage && step.cubit.uploadableFamilyCount > 1
        Layout.fillWidth: true
        Layout.topMargin: 20
        Layout.bottomMargin: 6
        rawText: L10n.current.uploadChooseClan
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Repeater {
        model: step.cubit.isFamilyStorage && step.cubit.uploadableFamilyCount > 1 ? step.cubit.uploadableFamilies : []
        delegate: UploadToAlbumClanRowWidget {
            required property var modelData
            objectName: "clanRow_" + modelData.id
            Layout.fillWidth: true
            family: modelData
            selected: step.cubit.selectedFamilyId === modelData.id
            onTapped: step.cubit.chooseFamilyRow(modelData.id)
        }
    }
    UploadToAlbumProjectionLineWidget {
        objectName: "projectionLine"
        visible: step.cubit.isFamilyStorage && step.cubit.hasSelectedFamily
        Layout.fillWidth: true
        Layout.topMargin: 14
        text: step.cubit.projectionText
        fits: step.cubit.projectionFits
    }
    UploadToAlbumButtonWidget {
        objectName: "continueButton"
        Layout.fillWidth: true
        Layout.topMargin: 22
        Layout.bottomMargin: 24
        label: step.cubit.storageButtonLabel
        active: step.cubit.canAdvanceFromStorage && !step.cubit.familiesLoading
        onActivated: step.continueRequested()
    }
}
