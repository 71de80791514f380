import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The location editor: the title with the photo's or album's name, the map beside the manual
// section, and the coordinates with cancel and save. It closes with the saved location after a
// successful save; a failed one keeps every choice. While a save is in flight nothing dismisses it
// (close, cancel, the barrier, Escape), so the opener always hears of what the server stored.
Popup {
    id: dialog
    objectName: "locationEditorDialog"
    required property LocationEditorBloc bloc
    property string displayName
    property var result: undefined
    signal finished(var value)

    function dismiss() {
        if (!bloc.saving)
            close()
    }
    function closeWith(value) {
        result = value
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(760, (parent ? parent.width : 808) - 48)
    height: Math.min(480, (parent ? parent.height : 528) - 48)
    modal: true
    focus: true
    padding: 0
    closePolicy: bloc.saving ? Popup.NoAutoClose : Popup.CloseOnPressOutside | Popup.CloseOnEscape
    onClosed: finished(result)
    Overlay.modal: Rectangle { color: Theme.barrier }
    background: Rectangle {
        color: Theme.colors.surface
        radius: Theme.radius.media
        border.color: Theme.colors.line
        border.width: 1
    }

    Connections {
        target: dialog.bloc
        function onStatusChanged() {
            if (dialog.bloc.status === "saved") {
                dialog.bloc.showNotice(L10n.current.locationEditorSaveSuccess)
                dialog.closeWith(dialog.bloc.resultValue())
            } else if (dialog.bloc.status === "error") {
                dialog.bloc.showNotice(L10n.current.locationEditorSaveError)
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 16
            Layout.topMargin: 16
            Layout.bottomMargin: 14
            spacing: 14
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                AppText {
                    Layout.fillWidth: true
                    rawText: L10n.current.locationEditorTitle
                    textStyle: Theme.styles.h3
                }
                AppText {
                    objectName: "locationEditorDisplayName"
                    Layout.fillWidth: true
                    rawText: dialog.displayName
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textFaint
                    maximumLineCount: 1
                }
            }
            BorderedBackButton {
                objectName: "locationEditorClose"
                size: 36
                iconAsset: "assets/vectors/icons/close.svg"
                hasAction: true
                onActivated: dialog.dismiss()
            }
        }
        AppDivider { Layout.fillWidth: true }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            LocationEditorMapWidget {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                pinLat: dialog.bloc.pinLat
                pinLon: dialog.bloc.pinLon
                hasInitialLocation: dialog.bloc.hasInitialLocation
                coordinatesText: dialog.bloc.coordinatesText
                hintText: L10n.current.locationEditorMapHint
                onMoved: (latitude, longitude) => dialog.bloc.mapMoved(latitude, longitude)
            }
            Rectangle {
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                color: Theme.colors.line
            }
            Flickable {
                objectName: "locationEditorSidePanel"
                Layout.fillHeight: true
                Layout.preferredWidth: 300
                contentWidth: width
                contentHeight: manual.implicitHeight + 40
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded }
                LocationEditorManualSectionWidget {
                    id: manual
                    x: 20
                    y: 20
                    width: parent.width - 40
                    bloc: dialog.bloc
                }
            }
        }
        AppDivider { Layout.fillWidth: true }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 12
            AppText {
                rawText: L10n.current.locationEditorCoordinatesLabel
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textFaint
            }
            AppText {
                objectName: "locationEditorFooterCoordinates"
                rawText: dialog.bloc.coordinatesText
                textStyle: Theme.styles.code
            }
            Item { Layout.fillWidth: true }
            AbstractButton {
                id: cancel
                objectName: "locationEditorCancel"
                implicitHeight: 40
                implicitWidth: cancelText.implicitWidth + 32
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                onClicked: dialog.dismiss()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Rectangle {
                    radius: Theme.clampRadius(Theme.radius.button, width, height)
                    color: cancel.hovered ? Theme.colors.surfaceHi : "transparent"
                }
                contentItem: AppText {
                    id: cancelText
                    rawText: L10n.current.locationEditorCancel
                    upperCase: true
                    textStyle: Theme.styles.buttonGold
                    color: Theme.colors.textDim
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
            LocationEditorSaveButton {
                objectName: "locationEditorSave"
                active: dialog.bloc.canSave
                saving: dialog.bloc.saving
                onActivated: dialog.bloc.save()
            }
        }
    }
}
