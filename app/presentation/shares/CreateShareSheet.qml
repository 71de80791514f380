import QtQuick
import QtQuick.Controls
import Quillane

// The create-link sheet for one target (a shareTarget): the form, then the made link. It closes
// with the made link (a shareEntity) only through Done; any other way it gives nothing, also after
// a link was made. Open it with CreateShareSheetWidget.show (QML) or showQmlSheet (C++).
AppBottomSheet {
    id: sheet
    property var target
    readonly property alias cubit: cubitProvider.holder
    readonly property alias form: formView
    objectName: "createShareSheet"
    maxHeightFraction: 1.0

    StateHolderProvider { id: cubitProvider; type: "CreateShareCubit" }

    Connections {
        target: sheet.cubit
        function onStateChanged() {
            // A failure is told once, by its status and the kind of the target; the form stays filled in.
            if (!sheet.cubit.isFailure)
                return
            ShareLinks.showNotice(sheet.cubit.failureNotice(L10n.current))
            sheet.cubit.backToForm()
        }
    }
    // The password goes with the sheet.
    onClosed: formView.clearPassword()

    function create() {
        sheet.cubit.create(sheet.target, formView.password, formView.expiryChoice, formView.customDay,
                           formView.allowDownload)
    }
    function pickCustomDay() {
        const days = sheet.cubit.pickerDays(formView.customDay)
        AppPickers.pickDate(formView, {
            firstDate: days.firstDate,
            lastDate: days.lastDate,
            initialDate: days.initialDate
        }, function(day) {
            // Cancelled: the earlier choice stays.
            if (day === undefined || day === null)
                return
            formView.customDay = day
            formView.expiryChoice = 3
        })
    }

    Flickable {
        id: scroller
        objectName: "createShareScroller"
        width: parent.width
        height: Math.min(contentHeight, sheet.sheetMaxHeight)
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded; visible: scroller.contentHeight > scroller.height }
        Column {
            id: content
            x: 24
            width: scroller.width - 48
            topPadding: 10
            // No on-screen keyboard here: a fixed margin below the content.
            bottomPadding: 28
            spacing: 18
            AppSheetGrabber { anchors.horizontalCenter: parent.horizontalCenter }
            ShareCreateFormWidget {
                id: formView
                visible: !sheet.cubit.showsSuccess
                width: content.width
                target: sheet.target
                submitting: sheet.cubit.isSubmitting
                onCreateRequested: sheet.create()
                onCustomDayRequested: sheet.pickCustomDay()
            }
            ShareCreatedWidget {
                visible: sheet.cubit.showsSuccess
                width: content.width
                target: sheet.target
                shareUrl: sheet.cubit.share.shareUrl
                onCopyRequested: ShareLinks.copy(sheet.cubit.share.shareUrl)
                onDoneRequested: sheet.closeWith(sheet.cubit.share)
            }
        }
    }
}
