import QtQuick
import QtQuick.Layouts
import Quillane

// A family's storage: compact (a thin bar and the percentage) for cards and switcher rows, full (the
// usage in GB, the premium badge, the percentage and a bar) for the family detail. The bar turns to
// the danger colour from 90 % on, decided on the unrounded fraction.
Item {
    id: quota
    property real usedBytes: 0
    property real quotaBytes: 0
    property bool compact: true
    property bool showPremium: false

    readonly property real fraction: FamilyFormat.storageFraction(usedBytes, quotaBytes)
    readonly property bool warning: FamilyFormat.storageWarning(usedBytes, quotaBytes)
    readonly property int percent: FamilyFormat.storagePercent(usedBytes, quotaBytes)
    readonly property string percentText: L10n.current.storageQuotaPercent(percent)

    objectName: "storageQuota"
    implicitWidth: 200
    implicitHeight: compact ? compactRow.implicitHeight : fullColumn.implicitHeight

    // Inline components do not see the ids of their file: the figures are handed in.
    component Bar: Rectangle {
        property real barHeight: 3
        property real fraction: 0
        property bool warning: false
        height: barHeight
        radius: Theme.clampRadius(Theme.radius.control, width, height)
        color: Theme.dark ? "#1FFFFFFF" : "#14000000"
        Rectangle {
            objectName: "storageQuotaValue"
            width: parent.width * parent.fraction
            height: parent.height
            radius: parent.radius
            color: parent.warning ? Theme.colors.danger : Theme.colors.gold
        }
    }

    RowLayout {
        id: compactRow
        visible: quota.compact
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8
        Bar {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            barHeight: 3
            fraction: quota.fraction
            warning: quota.warning
        }
        AppText {
            objectName: "storageQuotaPercent"
            textStyle: Theme.styles.code
            rawText: quota.percentText
            color: Theme.colors.textDim
        }
    }

    ColumnLayout {
        id: fullColumn
        visible: !quota.compact
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AppText {
                objectName: "storageQuotaUsage"
                textStyle: Theme.styles.bodySm
                rawText: L10n.current.storageQuotaUsage(Validators.gigabytes(quota.usedBytes),
                                                        Validators.gigabytes(quota.quotaBytes))
                color: Theme.colors.text
            }
            PremiumBadgeWidget { visible: quota.showPremium }
            Item { Layout.fillWidth: true }
            AppText {
                textStyle: Theme.styles.code
                rawText: quota.percentText
                color: quota.warning ? Theme.colors.danger : Theme.colors.textDim
            }
        }
        Bar {
            Layout.fillWidth: true
            barHeight: 4
            fraction: quota.fraction
            warning: quota.warning
        }
    }
}
