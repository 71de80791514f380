import QtQuick
import QtQuick.Controls
import Quillane

// The guided tour: eleven illustrated steps in a pager that follows swipes and the buttons. Skip and
// Done close it (it pops itself); it stores nothing.
Page {
    id: page
    property string routeName
    // The steps follow the language: built from the current catalogue on every change.
    readonly property var steps: TutorialSteps.build(L10n.current)
    readonly property alias cubit: tourCubit
    readonly property alias pager: pager
    // How often the pager was animated to a step (the buttons' moves; a swipe needs none).
    property int pagerAnimations: 0
    objectName: "tutorialPage"
    background: Rectangle { color: Theme.pageBackground }

    function close() {
        if (StackView.view && StackView.view.depth > 1 && StackView.view.currentItem === page)
            StackView.view.pop()
    }

    TutorialCubit {
        id: tourCubit
        count: page.steps.length
    }
    // Buttons move the index first; the pager then follows, unless it is already on that page.
    Connections {
        target: tourCubit
        function onStateChanged() {
            if (pager.width <= 0)
                return
            if (Math.round(pager.contentX / pager.width) === tourCubit.index)
                return
            pagerMove.stop()
            pagerMove.to = tourCubit.index * pager.width
            page.pagerAnimations += 1
            pagerMove.start()
        }
    }
    NumberAnimation {
        id: pagerMove
        target: pager
        property: "contentX"
        duration: 240
        easing.type: Easing.OutCubic
    }

    Item {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        height: 36
        AppText {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            rawText: L10n.current.tutorialEyebrow
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.gold
        }
        Item {
            objectName: "tutorialSkip"
            visible: !tourCubit.isLast
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: skipText.implicitWidth + 16
            height: 32
            AppText {
                id: skipText
                anchors.centerIn: parent
                rawText: L10n.current.tutorialSkip
                upperCase: true
                textStyle: Theme.styles.trailing
                color: Theme.colors.textDim
            }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.close() }
        }
    }
    ListView {
        id: pager
        objectName: "tutorialPager"
        anchors.top: header.bottom
        anchors.bottom: indicator.top
        anchors.bottomMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        flickDeceleration: 4000
        maximumFlickVelocity: 4000
        clip: true
        model: page.steps
        // A new width (the window resized) keeps the current step in place.
        onWidthChanged: if (!pagerMove.running && !moving) contentX = tourCubit.index * width
        // A swipe moves the pager first; the page in the centre becomes the current step.
        onContentXChanged: {
            if (!(dragging || flicking) || width <= 0)
                return
            const centred = Math.max(0, Math.min(count - 1, Math.round(contentX / width)))
            if (centred !== tourCubit.index)
                tourCubit.goTo(centred)
        }
        delegate: Item {
            required property var modelData
            required property int index
            width: pager.width
            height: pager.height
            Flickable {
                anchors.fill: parent
                contentWidth: width
                contentHeight: Math.max(height, stepColumn.height + 32)
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height
                clip: true
                Column {
                    id: stepColumn
                    width: Math.min(420, parent.width - 48)
                    x: (parent.width - width) / 2
                    y: Math.max(16, (parent.height - height) / 2)
                    spacing: 20
                    TutorialIllustrationWidget {
                        width: parent.width
                        height: implicitHeight
                        icon: modelData.icon
                    }
                    AppText {
                        objectName: "tutorialStepTitle_" + index
                        width: parent.width
                        rawText: modelData.title
                        textStyle: Theme.styles.h1
                        color: Theme.colors.text
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }
                    AppText {
                        width: parent.width
                        rawText: modelData.body
                        textStyle: Theme.styles.body
                        color: Theme.colors.textDim
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        elide: Text.ElideNone
                    }
                }
            }
        }
    }
    Row {
        id: indicator
        objectName: "tutorialIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: controls.top
        anchors.bottomMargin: 24
        spacing: 6
        Repeater {
            model: tourCubit.count
            Rectangle {
                required property int index
                readonly property bool current: index === tourCubit.index
                width: current ? 20 : 6
                height: 6
                radius: 3
                color: current ? Theme.colors.gold : Theme.colors.textFaint
                Behavior on width { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
                Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutQuad } }
            }
        }
    }
    Item {
        id: controls
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        width: Math.min(420, parent.width - 48)
        height: 48
        Item {
            id: backButton
            objectName: "tutorialBack"
            visible: tourCubit.index > 0
            width: visible ? backText.implicitWidth + 32 : 0
            height: parent.height
            AppText {
                id: backText
                anchors.centerIn: parent
                rawText: L10n.current.photoEditorBack
                upperCase: true
                textStyle: Theme.styles.buttonSecondary
                color: Theme.colors.textDim
            }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: tourCubit.back() }
        }
        GoldCtaButton {
            objectName: "tutorialNext"
            anchors.left: backButton.right
            anchors.leftMargin: backButton.visible ? 8 : 0
            anchors.right: parent.right
            height: parent.height
            label: tourCubit.isLast ? L10n.current.tutorialDone : L10n.current.peopleMergeNext
            onActivated: tourCubit.isLast ? page.close() : tourCubit.next()
        }
    }
}
