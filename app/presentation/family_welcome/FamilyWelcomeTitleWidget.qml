import QtQuick
import QtQuick.Layouts
import Quillane

// The hairline, the eyebrow, the headline and the tagline of the welcome, centred.
ColumnLayout {
    spacing: 12
    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: parent.width / 2
        Layout.preferredHeight: 1
        readonly property color g: Theme.colors.gold
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.2; color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 153 / 255) }
            GradientStop { position: 0.5; color: Theme.colors.gold }
            GradientStop { position: 0.8; color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 153 / 255) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    AppText {
        Layout.alignment: Qt.AlignHCenter
        textStyle: Theme.styles.eyebrow
        upperCase: true
        rawText: L10n.current.familyWelcomeEyebrow
        color: Theme.colors.gold
    }
    AppText {
        objectName: "familyWelcomeHeadline"
        Layout.alignment: Qt.AlignHCenter
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        textStyle: Theme.styles.h1
        rawText: L10n.current.familyWelcomeHeadline
        color: Theme.colors.text
        wrapMode: Text.Wrap
    }
    AppText {
        Layout.alignment: Qt.AlignHCenter
        textStyle: Theme.styles.eyebrow
        upperCase: true
        rawText: L10n.current.familyWelcomeTagline
        color: Theme.colors.textDim
    }
}
