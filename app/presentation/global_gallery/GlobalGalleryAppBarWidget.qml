import QtQuick
import QtQuick.Layouts
import Quillane

// The narrow gallery page's top bar: the logo through the sync indicator (no side drawer on this
// desktop), "Gallery" with its totals, and help, search and filter. Nothing before the first
// loaded state.
Item {
    id: bar
    objectName: "galleryAppBar"
    property GlobalGalleryBloc bloc: null
    readonly property bool shown: bloc !== null && bloc.isLoaded
    implicitHeight: shown ? 60 : 0
    visible: shown

    component IconButton: Rectangle {
        id: button
        property string iconAsset
        property bool accent: false
        signal tapped()
        implicitWidth: 34
        implicitHeight: 34
        radius: Theme.clampRadius(Theme.radius.control, width, height)
        color: "transparent"
        border.width: 1
        border.color: accent ? Theme.colors.gold : Theme.colors.line
        VectorIcon { anchors.centerIn: parent; width: 16; height: 16; source: button.iconAsset; color: button.accent ? Theme.colors.gold : Theme.colors.textDim }
        TapHandler { onTapped: button.tapped() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8
        SyncBarIndicatorWidget {
            size: 28
            VectorIcon {
                anchors.centerIn: parent
                width: 28
                height: 28
                source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            AppText {
                Layout.fillWidth: true
                rawText: L10n.current.gallery
                textStyle: Theme.styleWith(Theme.styles.h1, { size: 20 })
                color: Theme.colors.text
                elide: Text.ElideRight
            }
            AppText {
                objectName: "galleryAppBarTotals"
                Layout.fillWidth: true
                // No figures while the totals are not known.
                visible: bar.bloc !== null && bar.bloc.hasTotals
                rawText: visible ? bar.bloc.totalFiles + " -  " + L10n.current.inYears(bar.bloc.totalYears) : ""
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
                elide: Text.ElideRight
            }
        }
        CoachMarkHelpButtonWidget {
            objectName: "galleryAppBarHelp"
            size: 34
            targets: function() {
                // No side drawer on this desktop: the menu target has no control and the tour skips it.
                return [
                    { key: CoachMarkKeys.menuButtonKey, title: L10n.current.coachGalleryMenuTitle, body: L10n.current.coachGalleryMenuDesc },
                    { key: CoachMarkKeys.searchButtonKey, title: L10n.current.coachGallerySearchTitle, body: L10n.current.coachGallerySearchDesc },
                    { key: CoachMarkKeys.filterButtonKey, title: L10n.current.coachGalleryFilterTitle, body: L10n.current.coachGalleryFilterDesc }
                ]
            }
        }
        IconButton {
            objectName: "galleryAppBarSearch"
            CoachMark.key: CoachMarkKeys.searchButtonKey
            iconAsset: "assets/vectors/icons/search.svg"
            onTapped: Navigation.open("/search", { familyId: bar.bloc.familyId })
        }
        IconButton {
            objectName: "galleryAppBarFilter"
            CoachMark.key: CoachMarkKeys.filterButtonKey
            iconAsset: "assets/vectors/icons/filter.svg"
            accent: bar.bloc !== null && !bar.bloc.filterIsEmpty
            onTapped: GalleryFilterPanel.show(bar, bar.bloc)
        }
    }
}
