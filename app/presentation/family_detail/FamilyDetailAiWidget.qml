import QtQuick
import QtQuick.Layouts
import Quillane

// The family's AI switch; a tap on the card or the switch asks for the opposite of what it shows.
ColumnLayout {
    id: ai
    property bool aiOn: true
    property bool desktop: true
    signal toggleRequested(bool enabled)
    objectName: "familyDetailAi"
    spacing: 8

    FamilyDetailSectionHeaderWidget {
        Layout.fillWidth: true
        desktop: ai.desktop
        title: L10n.current.aiSettingsSectionTitle
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 64
        radius: Theme.clampRadius(Theme.radius.control, width, height)
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.line
        TapHandler { onTapped: ai.toggleRequested(!ai.aiOn) }
        RowLayout {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 12
            AppIcon { name: "auto_awesome"; size: 20; color: Theme.colors.gold }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText { Layout.fillWidth: true; rawText: L10n.current.aiSettingsFamilyTitle; textStyle: Theme.styles.rowTitle }
                AppText { Layout.fillWidth: true; rawText: L10n.current.aiSettingsFamilySub; textStyle: Theme.styles.caption; color: Theme.colors.textDim }
            }
            // The card's tap covers the switch too: one request per tap.
            HgSwitch {
                objectName: "familyDetailAiSwitch"
                value: ai.aiOn
            }
        }
    }
}
