import QtQuick
import Quillane

// The library in six tiles: items, videos, starred, people, shared and the storage used.
Column {
    id: dossier
    property var profile: ({})
    property int columns: 3
    readonly property string language: L10n.languageCode
    readonly property bool inTerabytes: ProfileFormat.storageInTerabytes(profile.usedBytes || 0, profile.quotaBytes || 0)
    readonly property string storageUnit: (inTerabytes ? L10n.current.profileTerabytes : L10n.current.profileGigabytes)
                                          + ((profile.quotaBytes || 0) <= 0 ? " · " + L10n.current.profileStorageUnlimited : "")
    readonly property var tiles: [
        { icon: "image.svg", value: ProfileFormat.grouped(profile.totalFiles || 0, language), unit: "", label: L10n.current.profileStatItems },
        { icon: "video.svg", value: ProfileFormat.grouped(profile.videos || 0, language), unit: "", label: L10n.current.videos },
        { icon: "star.svg", value: ProfileFormat.grouped(profile.favorites || 0, language), unit: "", label: L10n.current.profileStatStarred },
        { icon: "face.svg", value: ProfileFormat.grouped(profile.people || 0, language), unit: "", label: L10n.current.profileStatPeople },
        { icon: "share.svg", value: ProfileFormat.grouped(profile.shares || 0, language), unit: "", label: L10n.current.profileStatShared },
        { icon: "database.svg", value: ProfileFormat.storageValue(profile.usedBytes || 0, profile.quotaBytes || 0), unit: storageUnit, label: L10n.current.profileStatStowen }
    ]
    objectName: "profileDossier"
    spacing: 12

    AppText {
        rawText: L10n.current.profileStowenDossier
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Grid {
        id: grid
        width: parent.width
        columns: dossier.columns
        spacing: 10
        readonly property real tileWidth: (width - spacing * (columns - 1)) / columns
        Repeater {
            model: dossier.tiles
            Rectangle {
                required property var modelData
                required property int index
                objectName: "dossierTile" + index
                width: grid.tileWidth
                height: 92
                radius: Theme.radius.media
                color: Theme.colors.surface
                border.width: 1
                border.color: Theme.colors.line
                VectorIcon {
                    x: 14
                    y: 14
                    width: 16
                    height: 16
                    source: "assets/vectors/icons/" + modelData.icon
                    color: Theme.colors.gold
                }
                Row {
                    x: 14
                    y: 40
                    width: parent.width - 28
                    spacing: 4
                    AppText {
                        id: valueText
                        objectName: "tileValue"
                        rawText: modelData.value
                        textStyle: Theme.styles.statNumber
                        color: Theme.colors.text
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        width: Math.min(implicitWidth, parent.width - (unitText.visible ? unitText.width + 4 : 0))
                    }
                    AppText {
                        id: unitText
                        objectName: "tileUnit"
                        visible: modelData.unit !== ""
                        anchors.baseline: valueText.baseline
                        rawText: modelData.unit
                        upperCase: true
                        textStyle: Theme.styles.statUnit
                        color: Theme.colors.textDim
                    }
                }
                AppText {
                    x: 14
                    y: 68
                    width: parent.width - 28
                    rawText: modelData.label
                    upperCase: true
                    textStyle: Theme.styles.statLabel
                    color: Theme.colors.textFaint
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                }
            }
        }
    }
}
