import QtQuick
import QtQuick.Layouts
import Quillane

// The family is being deleted: the days left to save its media and the way to the evacuation.
Rectangle {
    id: banner
    property int daysLeft: -1 // -1: the end is not known
    property bool desktop: true
    signal evacuateTapped()
    objectName: "familyDetailLiquidationBanner"
    implicitHeight: row.implicitHeight + 24
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: Theme.colors.dangerSoft
    border.width: 1
    border.color: Theme.colors.danger

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 16
        spacing: 12
        AppIcon { name: "warning"; size: 20; color: Theme.colors.danger }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            AppText {
                Layout.fillWidth: true
                rawText: L10n.current.familyDetailLiquidationTitle
                textStyle: Theme.styles.h3
                color: Theme.colors.danger
            }
            AppText {
                objectName: "familyDetailLiquidationCountdown"
                visible: banner.daysLeft >= 0
                Layout.fillWidth: true
                rawText: L10n.current.familyDetailLiquidationCountdown(Math.max(0, banner.daysLeft))
                upperCase: banner.desktop
                textStyle: banner.desktop ? Theme.styles.eyebrow : Theme.styles.bodySm
                color: Theme.colors.textDim
            }
        }
        FamilyOutlineButtonWidget {
            objectName: "familyDetailEvacuate"
            label: L10n.current.familyDetailEvacuate + "  →"
            danger: true
            onActivated: banner.evacuateTapped()
        }
    }
}
