import QtQuick
import QtQuick.Layouts
import Quillane

// The evacuation's bar: the bordered back button, the title in the danger colour and the eyebrow
// with the family's name.
Item {
    id: bar
    property string familyName
    signal backTapped()
    implicitHeight: 64

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
        BorderedBackButton {
            objectName: "evacuationBack"
            size: 32
            iconSize: 16
            hasAction: true
            onActivated: bar.backTapped()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            AppText {
                objectName: "evacuationTitle"
                Layout.fillWidth: true
                rawText: L10n.current.evacuationTitle
                textStyle: Theme.styles.h2
                color: Theme.colors.danger
                maximumLineCount: 1
            }
            AppText {
                objectName: "evacuationEyebrow"
                Layout.fillWidth: true
                rawText: L10n.current.evacuationEyebrow(bar.familyName)
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textDim
            }
        }
    }
}
