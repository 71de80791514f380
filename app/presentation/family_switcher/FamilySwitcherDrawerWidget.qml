import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The side drawer of the phone layout: brand header, then the switcher with create and join. It loads
// its own switcher holder when it opens. Create opens the create sheet over the window, reloads the
// switcher however the sheet ended and opens a created family's page (the workspace stays); join
// opens the join page without a token.
Drawer {
    id: drawer
    width: 300
    height: parent ? parent.height : 600
    edge: Qt.LeftEdge

    property FamilySwitcherBloc switcher: null
    onAboutToShow: {
        if (!switcher)
            switcher = switcherComponent.createObject(drawer)
        switcher.load()
    }

    function createFamily() {
        drawer.close()
        AppSheets.show(CreateFamilySheet.sheet, drawer.parent, {}, function(family) {
            if (drawer.switcher)
                drawer.switcher.load()
            if (family)
                Navigation.open(FamiliesRoutes.familyDetail, family.id, function() {})
        })
    }
    function join() {
        drawer.close()
        Navigation.open(FamiliesRoutes.acceptInvite, undefined, function() {})
    }
    Component {
        id: switcherComponent
        FamilySwitcherBloc {}
    }

    background: Rectangle { color: Theme.colors.surface }

    Column {
        anchors.fill: parent
        Row {
            padding: 16
            spacing: 10
            VectorIcon {
                width: 22
                height: 22
                anchors.verticalCenter: parent.verticalCenter
                source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
            }
            Column {
                spacing: 2
                AppBrandWordmarkWidget { font.pixelSize: 18 }
                AppText {
                    textStyle: Theme.styles.eyebrow
                    upperCase: true
                    rawText: L10n.current.homeGalleryLabel
                    color: Theme.colors.textDim
                }
            }
        }
        AppDivider { width: parent.width }
        Flickable {
            width: parent.width
            height: parent.height - y
            contentHeight: drawerContent.implicitHeight + 24
            clip: true
            FamilySwitcherContentWidget {
                id: drawerContent
                x: 12
                y: 12
                width: drawer.width - 24
                switcherState: drawer.switcher ? drawer.switcher.state : undefined
                selectedFamilyId: WorkspaceCubit.state.hasFamily ? WorkspaceCubit.state.familyIdValue : null
                showActions: true
                onArchiveChosen: { WorkspaceCubit.selectPersonal(); drawer.close() }
                onFamilyChosen: (family) => { WorkspaceCubit.selectFamilyEntity(family); drawer.close() }
                onCreateChosen: drawer.createFamily()
                onJoinChosen: drawer.join()
            }
        }
    }
}
