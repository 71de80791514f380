import QtQuick
import QtQuick.Layouts
import Quillane

// One album: its cover (rounded by the media radius), name and number of files, and a chevron; the
// whole row opens it.
Item {
    id: row
    property string albumName
    property string albumCountText
    property string coverPath
    property int coverTone: 0
    signal tapped()
    objectName: "albumListItem"
    implicitHeight: 76

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 14
        RoundedClip {
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            radius: Theme.radius.media
            LocalGalleryThumbnailWidget {
                anchors.fill: parent
                path: row.coverPath
                toneIndex: row.coverTone
                displaySize: 52
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            AppText {
                Layout.fillWidth: true
                textStyle: Theme.styles.h3
                rawText: row.albumName
                maximumLineCount: 1
            }
            AppText {
                textStyle: Theme.styles.code
                color: Theme.colors.textFaint
                rawText: row.albumCountText
            }
        }
        VectorIcon { Layout.preferredWidth: 20; Layout.preferredHeight: 20; source: "assets/vectors/icons/chevron_right.svg"; color: Theme.colors.textFaint }
    }
    Rectangle { anchors.bottom: parent.bottom; x: 16; width: parent.width - 32; height: 1; color: Theme.colors.lineSoft }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: row.tapped() }
}
