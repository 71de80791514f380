import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The archive export: which space to pack, the part size, the order (asked first when an export
// exists) and the parts of the current export to download one at a time. backAction: the back
// button's action (the settings section closes it); without one the page leaves its route.
AppPage {
    id: page
    objectName: "archiveExportPage"
    property var backAction: null
    readonly property alias bloc: blocProvider.holder
    StateHolderProvider { id: blocProvider; type: "ArchiveExportBloc" }
    Binding { target: page.bloc; property: "dialogContext"; value: page }
    property int shownErrorTick: 0
    property int shownSavedTick: 0

    Component.onCompleted: bloc.load(L10n.current.archiveExportScopePersonal)
    Component.onDestruction: bloc.close()

    Connections {
        target: page.bloc
        function onStateChanged() {
            if (page.bloc.errorTick !== page.shownErrorTick) {
                page.shownErrorTick = page.bloc.errorTick
                page.bloc.showNotice(page.errorText())
            }
            if (page.bloc.savedTick !== page.shownSavedTick) {
                page.shownSavedTick = page.bloc.savedTick
                page.bloc.showNotice(L10n.current.archiveExportSaved)
            }
        }
    }

    function errorText() {
        switch (bloc.downloadFailure) {
        case "limitReached": return L10n.current.archiveExportDownloadLimitReached
        case "expired": return L10n.current.archiveExportExpired
        case "notReady": return L10n.current.archiveExportPartNotReady
        case "fileExists": return L10n.current.archiveExportFileExists
        case "": return bloc.errorMessage
        default: return L10n.current.archiveExportDownloadError
        }
    }
    function goBack() {
        if (backAction)
            backAction()
        else
            page.back()
    }
    // An export ordered before is replaced only after the user says so.
    function askStart() {
        if (!bloc.hasExport) {
            bloc.start()
            return
        }
        AppDialogs.show([{ label: L10n.current.createFamilyCancel, value: false },
                         { label: L10n.current.archiveExportReorderConfirm, value: true, primary: true, destructive: true }],
                        page, L10n.current.archiveExportReorderConfirmBody, L10n.current.archiveExportReorderConfirmTitle,
                        { eyebrow: L10n.current.archiveExportTitle },
                        function(value) { if (value === true) page.bloc.start() })
    }

    LoadIndicateWidget {
        objectName: "archiveExportLoader"
        anchors.centerIn: parent
        size: 50
        visible: page.bloc.status === "loading"
    }

    Flickable {
        id: scroller
        objectName: "archiveExportContent"
        anchors.fill: parent
        visible: page.bloc.status === "ready"
        contentHeight: column.implicitHeight + 8 + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { }

        ColumnLayout {
            id: column
            x: 22
            y: 8
            width: scroller.width - 44
            spacing: 18

            // Header
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 14
                BorderedBackButton {
                    objectName: "archiveExportBack"
                    Layout.alignment: Qt.AlignTop
                    size: 36
                    iconSize: 18
                    hasAction: true
                    onActivated: page.goBack()
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    AppText {
                        Layout.fillWidth: true
                        rawText: L10n.current.archiveExportEyebrow
                        upperCase: true
                        textStyle: Theme.styles.eyebrow
                        color: Theme.colors.gold
                    }
                    AppText {
                        objectName: "archiveExportTitle"
                        Layout.fillWidth: true
                        rawText: L10n.current.archiveExportTitle
                        textStyle: Theme.styles.h2
                    }
                    AppText {
                        Layout.fillWidth: true
                        rawText: L10n.current.archiveExportIntro
                        textStyle: Theme.styles.bodySm
                        color: Theme.colors.textDim
                        wrapMode: Text.WordWrap
                        elide: Text.ElideNone
                    }
                }
            }

            // Scopes
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10
                AppText {
                    rawText: L10n.current.archiveExportScopeLabel
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textDim
                }
                Flow {
                    objectName: "archiveExportScopes"
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: page.bloc.scopes
                        delegate: AppChip {
                            objectName: "archiveExportScope_" + index
                            label: model.label
                            // The chip shows the state holder's choice, not a toggle of its own.
                            checkable: false
                            checked: model.selected
                            onClicked: page.bloc.selectScopeAt(index)
                        }
                    }
                }
            }

            // Part sizes
            ColumnLayout {
                Layout.fillWidth: true
                visible: page.bloc.chunks.count > 0
                spacing: 10
                AppText {
                    rawText: L10n.current.archiveExportChunkLabel
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textDim
                }
                Flow {
                    objectName: "archiveExportChunks"
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: page.bloc.chunks
                        delegate: AppChip {
                            objectName: "archiveExportChunk_" + index
                            label: L10n.current.archiveExportChunkOption(model.text)
                            checkable: false
                            checked: model.selected
                            onClicked: page.bloc.selectChunk(model.bytes)
                        }
                    }
                }
            }

            AppButton {
                objectName: "archiveExportStart"
                Layout.alignment: Qt.AlignLeft
                implicitHeight: 44
                label: page.bloc.requesting ? L10n.current.archiveExportStarting : L10n.current.archiveExportStart
                enabled: page.bloc.canStart
                onActivated: page.askStart()
            }

            LoadIndicateWidget {
                objectName: "archiveExportPackageLoader"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                size: 40
                visible: page.bloc.packageLoading
            }

            // The parts of the current export
            ColumnLayout {
                objectName: "archiveExportList"
                Layout.fillWidth: true
                Layout.topMargin: 6
                visible: !page.bloc.packageLoading && page.bloc.hasExport
                spacing: 10
                AppText {
                    rawText: L10n.current.archiveExportListLabel
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textDim
                }
                AppText {
                    objectName: "archiveExportFailedNote"
                    Layout.fillWidth: true
                    visible: page.bloc.exportStatus === "failed"
                    rawText: L10n.current.archiveExportFailed
                    textStyle: Theme.styles.bodySm
                    color: Theme.colors.danger
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                }
                RowLayout {
                    objectName: "archiveExportProcessingNote"
                    Layout.fillWidth: true
                    visible: page.bloc.exportStatus === "pending" || page.bloc.exportStatus === "processing"
                    spacing: 10
                    LoadIndicateWidget { size: 18 }
                    AppText {
                        Layout.fillWidth: true
                        rawText: L10n.current.archiveExportProcessing
                        textStyle: Theme.styles.bodySm
                        color: Theme.colors.textDim
                        wrapMode: Text.WordWrap
                        elide: Text.ElideNone
                    }
                }
                Repeater {
                    model: page.bloc.parts
                    delegate: ArchiveExportPartCard {
                        required property double number
                        required property double fileCount
                        required property string sizeText
                        required property double downloadsLeft
                        required property double downloadLimit
                        required property string expiresText
                        required property bool downloading
                        required property double fraction
                        required property bool canDownload
                        objectName: "archiveExportPart_" + number
                        Layout.fillWidth: true
                        partNumber: number
                        metaText: [L10n.current.archiveExportPartMeta(fileCount, sizeText),
                                   L10n.current.archiveExportDownloadsLeft(downloadsLeft, downloadLimit)]
                                  .concat(expiresText !== "" ? [L10n.current.archiveExportExpires(expiresText)] : [])
                                  .join(" · ")
                        isDownloading: downloading
                        progress: fraction
                        downloadEnabled: canDownload
                        onDownloadRequested: page.bloc.downloadPart(number)
                    }
                }
            }
        }
    }
}
