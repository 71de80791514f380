import QtQuick
import Quillane

// The family's life cycle with a dot: gold while it works, danger while it is being dissolved; a
// purged family shows nothing.
FamilyPillWidget {
    id: badge
    property string statusCode: "active"
    readonly property bool dissolving: statusCode === "liquidating" || statusCode === "purging"
    readonly property color tone: dissolving ? Theme.colors.danger : Theme.colors.gold

    objectName: "familyStatusBadge"
    visible: statusCode !== "purged"
    width: visible ? implicitWidth : 0
    height: visible ? implicitHeight : 0
    label: statusCode === "ownership_transfer_pending" ? L10n.current.familyStatusTransfer
         : statusCode === "liquidating" ? L10n.current.familyStatusLiquidating
         : statusCode === "purging" ? L10n.current.familyStatusPurging
         : L10n.current.familyStatusActive
    hasDot: true
    dotColor: tone
    foreground: tone
    background: dissolving ? Theme.colors.dangerSoft : Theme.colors.goldFade
    borderColor: Qt.rgba(tone.r, tone.g, tone.b, 0.35)
}
