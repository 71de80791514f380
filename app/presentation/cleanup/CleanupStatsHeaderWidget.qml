import QtQuick
import Quillane

// What is left to review, and what the trash answers free (nothing once no candidates remain).
Row {
    id: header
    property var stats: null
    property bool overlayStyle: false
    objectName: "cleanupStatsHeader"
    spacing: 12

    readonly property real cardWidth: (width - spacing) / 2
    readonly property real freed: stats && stats.candidatesCount >= 1 ? stats.potentialFreeBytes : 0

    CleanupStatCardWidget {
        objectName: "cleanupJunkCard"
        width: header.cardWidth
        height: Math.max(implicitHeight, freeCard.implicitHeight)
        overlayStyle: header.overlayStyle
        label: L10n.current.cleanupJunkLabel
        value: Validators.bytes(header.stats ? header.stats.candidatesBytes : 0)
        caption: L10n.current.cleanupJunkFilesCount(header.stats ? header.stats.candidatesCount : 0)
    }
    CleanupStatCardWidget {
        id: freeCard
        objectName: "cleanupFreeCard"
        width: header.cardWidth
        height: Math.max(implicitHeight, header.children[0].implicitHeight)
        overlayStyle: header.overlayStyle
        label: L10n.current.cleanupFreeLabel
        value: Validators.bytes(header.freed)
        valueColor: Theme.colors.success
        caption: L10n.current.cleanupQuotaLine(Validators.gigabytes(header.stats ? header.stats.quotaUsed : 0),
                                               Validators.gigabytes(header.stats ? header.stats.quotaTotal : 0))
    }
}
