import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// Composes the gallery filter on a private copy: dates, weekdays, collections and tags. Only Apply
// hands the filter to the gallery (then the panel closes); Reset empties the copy and stays open.
// Open it with GalleryFilterPanel.show(context, bloc).
AppBottomSheet {
    id: sheet
    objectName: "galleryFilterPanel"
    property GlobalGalleryBloc bloc: null
    // The rights of the current space, asked afresh while the panel is drawn.
    property var permissions: WorkspaceCubit.permissions
    readonly property GalleryFilterPanelState panel: holder
    maxHeightFraction: 0.92
    maximumWidth: 640

    GalleryFilterPanelState { id: holder }
    Component.onCompleted: holder.loadFrom(bloc)

    function apply() {
        holder.applyTo(bloc)
        closeWith(true)
    }
    function pickRange() {
        // The holder's days come from C++: taken as local days.
        AppPickers.pickDateRange(sheet.parent, { firstDate: AppPickers.localDay(holder.firstPickable), lastDate: AppPickers.localDay(holder.lastPickable),
                                                 start: AppPickers.localDay(holder.pickerStart), end: AppPickers.localDay(holder.pickerEnd) },
                                 function(range) { if (range !== undefined) holder.chooseRange(range.start, range.end) })
    }

    component SectionTitle: AppText {
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
        upperCase: true
    }
    component Badge: Rectangle {
        property string text
        implicitWidth: badgeText.implicitWidth + 16
        implicitHeight: 22
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        color: Theme.colors.goldFade
        border.width: 1
        border.color: Theme.colors.gold
        AppText { id: badgeText; anchors.centerIn: parent; rawText: parent.text; textStyle: Theme.styles.eyebrow; color: Theme.colors.gold }
    }
    component Choice: AbstractButton {
        id: choice
        property string caption
        property bool lit: false
        implicitHeight: 40
        focusPolicy: Qt.TabFocus
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        background: Rectangle {
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: choice.lit ? Theme.colors.goldFade : Theme.colors.surface2
            border.width: 1
            border.color: choice.lit ? Theme.colors.gold : Theme.colors.line
        }
        contentItem: AppText {
            rawText: choice.caption
            textStyle: Theme.styles.bodySm
            color: choice.lit ? Theme.colors.gold : Theme.colors.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            leftPadding: 8
            rightPadding: 8
        }
    }
    component SwitchRow: Rectangle {
        id: switchRow
        property string icon
        property string title
        property string subtitle
        property bool value
        signal toggled(bool value)
        Layout.fillWidth: true
        implicitHeight: 60
        radius: Theme.clampRadius(Theme.radius.control, width, height)
        color: value ? Theme.colors.goldFade : "transparent"
        border.width: 1
        border.color: value ? Theme.colors.gold : Theme.colors.line
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 12
            AppIcon { name: switchRow.icon; size: 20; color: switchRow.value ? Theme.colors.gold : Theme.colors.textDim }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText { Layout.fillWidth: true; rawText: switchRow.title; textStyle: Theme.styles.bodyMedium; color: Theme.colors.text; elide: Text.ElideRight }
                AppText { Layout.fillWidth: true; rawText: switchRow.subtitle; textStyle: Theme.styles.eyebrow; color: Theme.colors.textDim; elide: Text.ElideRight }
            }
            HgSwitch { value: switchRow.value; onToggleRequested: v => switchRow.toggled(v) }
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 0

        AppSheetGrabber { objectName: "filterDragHandle"; Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
        // Header.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 12
            AppText { rawText: L10n.current.filterTitle; textStyle: Theme.styles.h2; color: Theme.colors.text }
            Badge {
                objectName: "filterActiveBadge"
                visible: holder.activeCount > 0
                text: L10n.current.filterActiveCount(holder.activeCount)
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                objectName: "filterClose"
                implicitWidth: 34
                implicitHeight: 34
                radius: Theme.clampRadius(Theme.radius.control, width, height)
                color: "transparent"
                border.width: 1
                border.color: Theme.colors.line
                VectorIcon { anchors.centerIn: parent; width: 16; height: 16; source: "assets/vectors/icons/close.svg"; color: Theme.colors.textDim }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: sheet.close() }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
        AppDivider { Layout.fillWidth: true }

        ScrollView {
            id: body
            objectName: "filterBody"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(sections.implicitHeight + 32, sheet.sheetMaxHeight - 180)
            contentWidth: availableWidth
            // The sections sit 16 px in from the top; the same space stays below the last one.
            contentHeight: sections.implicitHeight + 32
            clip: true
            ColumnLayout {
                id: sections
                x: 20
                y: 16
                width: body.availableWidth - 40
                spacing: 16

                // Dates.
                SectionTitle { rawText: L10n.current.filterDateAndTime }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 3
                    rowSpacing: 8
                    columnSpacing: 8
                    Repeater {
                        model: [L10n.current.filterToday, L10n.current.filterYesterday, L10n.current.filterLastWeek,
                                L10n.current.filterThisMonth, L10n.current.filterThisYear, L10n.current.filterAnytime]
                        Choice {
                            required property string modelData
                            required property int index
                            objectName: "quickFilter" + index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            caption: modelData
                            lit: holder.dateFilter === index
                            onClicked: holder.chooseQuickFilter(index)
                        }
                    }
                }
                AppText {
                    objectName: "filterRangeCaption"
                    rawText: L10n.current.filterCustomRange + (holder.hasCustomRange ? " · " + holder.rangeDays + " DAYS" : "")
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textDim
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: 2
                        Choice {
                            required property int index
                            objectName: index === 0 ? "filterFromField" : "filterToField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            lit: holder.dateFilter === 6
                            caption: (index === 0 ? L10n.current.filterFrom : L10n.current.filterTo) + "  "
                                  + (index === 0 ? holder.fromText : holder.toText)
                            onClicked: sheet.pickRange()
                        }
                    }
                }
                AppDivider { Layout.fillWidth: true }

                // Weekdays.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    SectionTitle { Layout.fillWidth: true; rawText: L10n.current.filterByWeekday }
                    AppChip { objectName: "weekdaysChip"; label: L10n.current.filterWeekdays; checked: holder.weekdaysChipOn; onClicked: holder.toggleWeekdaysChip() }
                    AppChip { objectName: "weekendsChip"; label: L10n.current.filterWeekends; checked: holder.weekendsChipOn; onClicked: holder.toggleWeekendsChip() }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Repeater {
                        model: [L10n.current.filterDayMon, L10n.current.filterDayTue, L10n.current.filterDayWed,
                                L10n.current.filterDayThu, L10n.current.filterDayFri, L10n.current.filterDaySat,
                                L10n.current.filterDaySun]
                        Item {
                            required property string modelData
                            required property int index
                            Layout.fillWidth: true
                            implicitHeight: 36
                            Rectangle {
                                readonly property bool on: holder.weekdays.indexOf(index + 1) >= 0
                                objectName: "weekday" + (index + 1)
                                anchors.centerIn: parent
                                width: 36
                                height: 36
                                radius: 18
                                color: on ? Theme.colors.gold : "transparent"
                                border.width: 1
                                border.color: on ? Theme.colors.gold : Theme.colors.line
                                AppText { anchors.centerIn: parent; rawText: modelData; textStyle: Theme.styles.bodyMedium; color: parent.on ? Theme.colors.ctaText : Theme.colors.text }
                                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: holder.toggleDay(index + 1) }
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                            }
                        }
                    }
                }
                AppDivider { Layout.fillWidth: true }

                // Collections.
                SectionTitle { rawText: L10n.current.filterCollections }
                SwitchRow {
                    objectName: "myCollectionRow"
                    icon: "person"
                    title: L10n.current.filterMyCollectionOnly
                    subtitle: holder.hasMyTotalFiles ? L10n.current.filterMyCollectionOnlySubtitle(holder.myTotalFiles) : ""
                    value: holder.myCollectionOnly
                    onToggled: v => holder.setMyCollectionOnly(v)
                }
                SwitchRow {
                    objectName: "favouritesRow"
                    icon: "favorite_border"
                    title: L10n.current.filterFavouritesOnly
                    subtitle: L10n.current.filterFavouritesOnlySubtitle(0)
                    value: holder.favouritesOnly
                    onToggled: v => holder.setFavouritesOnly(v)
                }
                SwitchRow {
                    objectName: "includeHiddenRow"
                    visible: sheet.permissions.canHide
                    icon: "lock"
                    title: L10n.current.filterIncludeHidden
                    subtitle: L10n.current.filterIncludeHiddenSubtitle(0)
                    value: holder.includeHidden
                    onToggled: v => holder.setIncludeHidden(v)
                }

                // Tags, only when the space has any.
                AppDivider { objectName: "filterAiDivider"; Layout.fillWidth: true; visible: aiSection.visible }
                ColumnLayout {
                    id: aiSection
                    objectName: "filterAiSection"
                    visible: holder.categories.length > 0
                    Layout.fillWidth: true
                    spacing: 12
                    RowLayout {
                        spacing: 8
                        SectionTitle { rawText: L10n.current.filterAiDetectedObjects }
                        Badge { visible: holder.chosenCategories > 0; text: L10n.current.filterActiveCount(holder.chosenCategories) }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: holder.categories
                            Rectangle {
                                id: chip
                                required property var modelData
                                readonly property bool on: holder.chosenCategories >= 0 && holder.isCategoryChosen(modelData.id)
                                objectName: "category" + modelData.id
                                width: chipRow.implicitWidth + 20
                                height: 32
                                radius: Theme.clampRadius(Theme.radius.button, width, height)
                                color: on ? Theme.colors.goldFade : Theme.colors.surface2
                                border.width: 1
                                border.color: on ? Theme.colors.gold : Theme.colors.line
                                Row {
                                    id: chipRow
                                    anchors.centerIn: parent
                                    spacing: 6
                                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: chip.modelData.icon; size: chip.modelData.isChild ? 16 : 18; color: chip.on ? Theme.colors.gold : Theme.colors.textDim }
                                    AppText { anchors.verticalCenter: parent.verticalCenter; rawText: chip.modelData.name; textStyle: Theme.styles.bodySm; color: chip.on ? Theme.colors.gold : Theme.colors.text }
                                    AppText { anchors.verticalCenter: parent.verticalCenter; rawText: chip.modelData.fileCount; textStyle: Theme.styles.caption; color: Theme.colors.textFaint }
                                }
                                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: holder.toggleCategory(chip.modelData.id) }
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                            }
                        }
                    }
                }
            }
        }

        AppDivider { Layout.fillWidth: true }
        // Footer.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            AbstractButton {
                id: resetButton
                objectName: "filterReset"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                implicitHeight: 48
                onClicked: holder.reset()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Rectangle {
                    radius: Theme.clampRadius(Theme.radius.button, width, height)
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.colors.line
                }
                contentItem: Row {
                    spacing: 8
                    leftPadding: (resetButton.width - implicitWidth) / 2
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "refresh"; size: 16; color: Theme.colors.textDim }
                    AppText { anchors.verticalCenter: parent.verticalCenter; rawText: L10n.current.filterReset; textStyle: Theme.styles.eyebrow; color: Theme.colors.text }
                }
            }
            GoldCtaButton {
                objectName: "filterApply"
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                label: L10n.current.filterApply
                onActivated: sheet.apply()
            }
        }
    }
}
