import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Where whole albums go: the personal space (when they lie in a family) or another family. Closes
// with an albumsTransferTarget, or with nothing when dismissed. Open it with AlbumsTransferSheet.show.
AppBottomSheet {
    id: sheet
    objectName: "albumsTransferSheet"
    property double currentFamilyId: 0
    property bool copy: false
    property double albumCount: 0
    readonly property alias cubit: sheetCubit

    maxHeightFraction: 0.82
    blurRadius: 40 // about a Gaussian of sigma 10

    AlbumsTransferSheetCubit {
        id: sheetCubit
        currentFamilyId: sheet.currentFamilyId
        copy: sheet.copy
        albumCount: sheet.albumCount
    }
    Component.onCompleted: sheetCubit.open()

    function confirm() {
        const target = sheetCubit.confirmValue()
        if (target !== undefined)
            closeWith(target)
    }

    Item {
        width: parent.width
        height: header.implicitHeight + scroller.height + footer.implicitHeight

        ColumnLayout {
            id: header
            x: 24
            width: parent.width - 48
            spacing: 0
            AppSheetGrabber { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
            AppText {
                objectName: "albumsTransferTitle"
                Layout.fillWidth: true
                Layout.topMargin: 18
                rawText: sheet.copy ? L10n.current.albumsTransferCopyTitle : L10n.current.albumsTransferMoveTitle
                textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
            }
            AppText {
                Layout.fillWidth: true
                Layout.topMargin: 6
                rawText: L10n.current.albumsTransferSubtitle(sheet.albumCount)
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
            Item { Layout.preferredHeight: 16 }
        }

        Flickable {
            id: scroller
            anchors.top: header.bottom
            width: parent.width
            height: Math.max(0, Math.min(contentHeight, sheet.sheetMaxHeight - header.implicitHeight - footer.implicitHeight))
            contentHeight: content.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded; visible: scroller.contentHeight > scroller.height }

            ColumnLayout {
                id: content
                x: 24
                width: scroller.width - 48
                spacing: 0
                AppText {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 10
                    rawText: L10n.current.albumsTransferTargetHeader
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textFaint
                }
                LoadIndicateWidget {
                    objectName: "albumsTransferLoader"
                    visible: sheetCubit.loading
                    Layout.alignment: Qt.AlignHCenter
                    size: 50
                }
                AppText {
                    objectName: "albumsTransferNoTargets"
                    visible: !sheetCubit.loading && sheetCubit.hasNoTargets
                    Layout.fillWidth: true
                    rawText: L10n.current.albumsTransferNoTargets
                    textStyle: Theme.styles.caption
                    color: Theme.colors.textFaint
                }
                RowLayout {
                    visible: !sheetCubit.loading && !sheetCubit.hasNoTargets
                    Layout.fillWidth: true
                    spacing: 12
                    MoveMediaContextCardWidget {
                        objectName: "albumsTransferPersonalCard"
                        visible: sheetCubit.sourceIsFamily
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        icon: "assets/vectors/icons/lock.svg"
                        label: L10n.current.moveMediaContextPersonal
                        selected: !sheetCubit.familyContext
                        onTapped: sheetCubit.choosePersonal()
                    }
                    MoveMediaContextCardWidget {
                        objectName: "albumsTransferFamilyCard"
                        visible: sheetCubit.eligibleFamilyCount > 0
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        icon: "assets/vectors/icons/ic_family.svg"
                        label: L10n.current.moveMediaContextFamily
                        selected: sheetCubit.familyContext
                        onTapped: sheetCubit.chooseFamilyCard()
                    }
                }
                AppText {
                    visible: !sheetCubit.loading && sheetCubit.showsFamilyRows
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    Layout.bottomMargin: 6
                    rawText: L10n.current.moveMediaChooseFamily
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textFaint
                }
                Repeater {
                    model: !sheetCubit.loading && sheetCubit.showsFamilyRows ? sheetCubit.eligibleFamilies : []
                    delegate: UploadToAlbumClanRowWidget {
                        required property var modelData
                        objectName: "albumsTransferFamilyRow_" + modelData.id
                        Layout.fillWidth: true
                        family: modelData
                        selected: sheetCubit.selectedFamilyId === modelData.id
                        onTapped: sheetCubit.chooseFamily(modelData.id)
                    }
                }
                Item { Layout.preferredHeight: 8 }
            }
        }

        RowLayout {
            id: footer
            anchors.top: scroller.bottom
            x: 24
            width: parent.width - 48
            spacing: 12
            MoveMediaOutlineButtonWidget {
                objectName: "albumsTransferCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.topMargin: 16
                Layout.bottomMargin: 24
                label: L10n.current.commonCancel
                onActivated: sheet.closeWith(undefined)
            }
            MoveMediaPrimaryButtonWidget {
                objectName: "albumsTransferConfirm"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.topMargin: 16
                Layout.bottomMargin: 24
                label: sheet.copy ? L10n.current.commonCopy : L10n.current.commonMove
                active: sheetCubit.canConfirm
                onActivated: sheet.confirm()
            }
        }
    }
}
