import QtQuick
import Quillane

// The family's storage after the upload; in the danger colour with a warning when it does not fit.
Column {
    id: line
    property string text
    property bool fits: true
    spacing: 4
    AppText {
        objectName: "projection"
        width: parent.width
        rawText: line.text
        textStyle: Theme.styles.bodySm
        color: line.fits ? Theme.colors.textDim : Theme.colors.danger
    }
    AppText {
        objectName: "quotaWarning"
        width: parent.width
        visible: !line.fits
        rawText: L10n.current.uploadQuotaExceeded
        textStyle: Theme.styles.bodySm
        color: Theme.colors.danger
    }
}
