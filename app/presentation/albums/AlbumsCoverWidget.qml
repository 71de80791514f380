import QtQuick
import Qt5Compat.GraphicalEffects
import Quillane

// An album's cover: a 2 × 2 grid of its first four thumbnails; a quadrant without one shows
// placeholder gradient (index + seed) & 7 of the current theme, also while loading and on failure.
Item {
    id: cover
    property var coverUrls: []
    property real edge: 44
    property int seed: 0

    implicitWidth: edge
    implicitHeight: edge
    width: edge
    height: edge

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: Theme.radius.media
        color: Theme.colors.line
        clip: true
        layer.enabled: Theme.radius.media > 0
        readonly property real gap: 1.5
        readonly property real cell: (width - gap) / 2

        Repeater {
            model: 4
            delegate: Item {
                id: quadrant
                required property int index
                readonly property string url: cover.coverUrls && index < cover.coverUrls.length ? String(cover.coverUrls[index]) : ""
                readonly property int tone: (index + cover.seed) & 7
                objectName: "quadrant" + index
                x: (index % 2) * (frame.cell + frame.gap)
                y: Math.floor(index / 2) * (frame.cell + frame.gap)
                width: frame.cell
                height: frame.cell

                Component {
                    id: gradient
                    LinearGradient {
                        objectName: "placeholder"
                        property int tone: quadrant.tone
                        start: Qt.point(0, 0)
                        end: Qt.point(width, height)
                        gradient: Gradient {
                            GradientStop { position: 0; color: Theme.placeholderGradient(quadrant.tone)[0] }
                            GradientStop { position: 0.5; color: Theme.placeholderGradient(quadrant.tone)[1] }
                            GradientStop { position: 1; color: Theme.placeholderGradient(quadrant.tone)[2] }
                        }
                    }
                }
                Item {
                    anchors.fill: parent
                    clip: true
                    Loader {
                        anchors.fill: parent
                        active: quadrant.url === ""
                        sourceComponent: gradient
                    }
                    CacheWidget {
                        anchors.fill: parent
                        visible: quadrant.url !== ""
                        url: quadrant.url
                        maxRetries: 0
                        placeholder: gradient
                        errorWidget: gradient
                        imageBuilder: Component {
                            Image {
                                property url file
                                source: file
                                sourceSize.width: 160
                                sourceSize.height: 160
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                                cache: false
                            }
                        }
                    }
                }
            }
        }
    }
}
