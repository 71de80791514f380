import QtQuick
import QtQuick.Layouts
import Quillane

// The families could not be read: the text and, 12 points below, Retry. The entry and the lists show
// it in place of what they could not load.
ColumnLayout {
    id: face
    signal retryRequested()
    spacing: 12
    AppText {
        Layout.alignment: Qt.AlignHCenter
        textStyle: Theme.styles.body
        rawText: L10n.current.familiesLoadError
        color: Theme.colors.text
    }
    FamilyOutlineButtonWidget {
        objectName: "familiesRetry"
        Layout.alignment: Qt.AlignHCenter
        label: L10n.current.familiesRetry
        onActivated: face.retryRequested()
    }
}
