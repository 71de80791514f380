import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Where chosen media go: the space, the family and the album. Closes with a moveMediaTarget (album id
// and name), or with nothing when dismissed. Open it with MoveMediaSheet.show (or, from C++, through
// the move and copy flows).
AppBottomSheet {
    id: sheet
    objectName: "moveMediaSheet"
    property double sourceAlbumId: 0
    property double itemCount: 0
    property string sourceAlbumName
    property bool copy: false
    property double sourceFamilyId: 0
    readonly property alias cubit: sheetCubit

    maxHeightFraction: 0.82

    MoveMediaSheetCubit {
        id: sheetCubit
        sourceAlbumId: sheet.sourceAlbumId
        itemCount: sheet.itemCount
        sourceAlbumName: sheet.sourceAlbumName
        copy: sheet.copy
        sourceFamilyId: sheet.sourceFamilyId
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
                objectName: "moveMediaTitle"
                Layout.fillWidth: true
                Layout.topMargin: 18
                rawText: sheet.copy ? L10n.current.copyMediaTitle : L10n.current.moveMediaTitle
                textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
            }
            AppText {
                objectName: "moveMediaSubtitle"
                Layout.fillWidth: true
                Layout.topMargin: 6
                rawText: L10n.current.moveMediaSubtitle(sheet.itemCount)
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
            MoveMediaSourceLineWidget {
                objectName: "moveMediaSourceLine"
                visible: sheet.sourceAlbumName !== ""
                Layout.fillWidth: true
                Layout.topMargin: 14
                albumName: sheet.sourceAlbumName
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

                LoadIndicateWidget {
                    objectName: "moveMediaFamiliesLoader"
                    visible: sheetCubit.familiesLoading
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    size: 50
                }
                AppText {
                    objectName: "moveMediaNoTargets"
                    visible: !sheetCubit.familiesLoading && !sheetCubit.hasContextCards
                    Layout.fillWidth: true
                    rawText: L10n.current.moveMediaNoAlbums
                    textStyle: Theme.styles.caption
                    color: Theme.colors.textFaint
                }
                RowLayout {
                    visible: !sheetCubit.familiesLoading && sheetCubit.hasContextCards
                    Layout.fillWidth: true
                    spacing: 12
                    MoveMediaContextCardWidget {
                        objectName: "moveMediaPersonalCard"
                        visible: sheetCubit.personalAllowed
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        icon: "assets/vectors/icons/lock.svg"
                        label: L10n.current.moveMediaContextPersonal
                        selected: !sheetCubit.familyMode
                        onTapped: sheetCubit.choosePersonal()
                    }
                    MoveMediaContextCardWidget {
                        objectName: "moveMediaFamilyCard"
                        visible: sheetCubit.movableFamilyCount > 0
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        icon: "assets/vectors/icons/ic_family.svg"
                        label: L10n.current.moveMediaContextFamily
                        selected: sheetCubit.familyMode
                        onTapped: sheetCubit.chooseFamilyCard()
                    }
                }
                AppText {
                    visible: !sheetCubit.familiesLoading && sheetCubit.showsFamilyRows
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    Layout.bottomMargin: 6
                    rawText: L10n.current.moveMediaChooseFamily
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textFaint
                }
                Repeater {
                    model: !sheetCubit.familiesLoading && sheetCubit.showsFamilyRows ? sheetCubit.movableFamilies : []
                    delegate: UploadToAlbumClanRowWidget {
                        required property var modelData
                        objectName: "moveMediaFamilyRow_" + modelData.id
                        Layout.fillWidth: true
                        family: modelData
                        selected: sheetCubit.selectedFamilyId === modelData.id
                        onTapped: sheetCubit.chooseFamily(modelData.id)
                    }
                }
                AppText {
                    visible: !sheetCubit.familiesLoading && sheetCubit.hasContextCards
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    Layout.bottomMargin: 6
                    rawText: L10n.current.moveMediaAlbumsHeader
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textFaint
                }
                Item {
                    readonly property bool shown: !sheetCubit.familiesLoading && sheetCubit.hasContextCards
                    visible: shown
                    Layout.fillWidth: true
                    implicitHeight: shown ? albumState.implicitHeight : 0
                    ColumnLayout {
                        id: albumState
                        width: parent.width
                        spacing: 0
                        AppText {
                            objectName: "moveMediaPickFamilyHint"
                            visible: sheetCubit.needsFamily
                            Layout.fillWidth: true
                            rawText: L10n.current.moveMediaPickFamilyHint
                            textStyle: Theme.styles.caption
                            color: Theme.colors.textFaint
                        }
                        LoadIndicateWidget {
                            objectName: "moveMediaAlbumsLoader"
                            visible: !sheetCubit.needsFamily && sheetCubit.albumsLoading
                            Layout.alignment: Qt.AlignHCenter
                            size: 50
                        }
                        AppText {
                            objectName: "moveMediaNoAlbums"
                            visible: !sheetCubit.needsFamily && !sheetCubit.albumsLoading && sheetCubit.shownAlbums.count === 0
                            Layout.fillWidth: true
                            rawText: L10n.current.moveMediaNoAlbums
                            textStyle: Theme.styles.caption
                            color: Theme.colors.textFaint
                        }
                        Repeater {
                            model: !sheetCubit.needsFamily && !sheetCubit.albumsLoading ? sheetCubit.shownAlbums : null
                            delegate: UploadToAlbumAlbumRowWidget {
                                required property var model
                                objectName: "moveMediaAlbumRow_" + model.albumId
                                Layout.fillWidth: true
                                album: model.album
                                selected: sheetCubit.hasSelectedAlbum && sheetCubit.selectedAlbumId === model.albumId
                                onTapped: sheetCubit.selectAlbum(model.albumId)
                            }
                        }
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
                objectName: "moveMediaCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.topMargin: 16
                Layout.bottomMargin: 24
                label: L10n.current.commonCancel
                onActivated: sheet.closeWith(undefined)
            }
            MoveMediaPrimaryButtonWidget {
                objectName: "moveMediaConfirm"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.topMargin: 16
                Layout.bottomMargin: 24
                label: sheet.copy ? L10n.current.copyMediaConfirm : L10n.current.moveMediaConfirm
                active: sheetCubit.canConfirm
                onActivated: sheet.confirm()
            }
        }
    }
}
