import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// One link of the list: the cover, the title (else its kind), the kind with its expiry, the chips
// (password, download, views) and the "more" button that opens the card menu.
Rectangle {
    id: card
    // A row of the links model: the shareEntity, its title and cover ("" for none).
    required property var share
    required property string title
    required property string coverUrl
    signal moreRequested()
    objectName: "shareCard"

    readonly property string kindLabel: share ? ShareLinks.kindLabel(share.kind, L10n.current) : ""
    implicitHeight: row.implicitHeight + 28
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: Theme.colors.surface
    border.color: Theme.colors.line
    border.width: 1

    Item {
        id: row
        x: 14
        y: 14
        width: card.width - 28
        implicitHeight: Math.max(thumb.height, texts.implicitHeight)
        ShareThumbnailWidget {
            id: thumb
            size: 48
            url: card.coverUrl
        }
        Column {
            id: texts
            anchors.left: thumb.right
            anchors.leftMargin: 12
            anchors.right: more.left
            anchors.rightMargin: 8
            spacing: 4
            AppText {
                objectName: "shareCardTitle"
                width: parent.width
                rawText: card.title !== "" ? card.title : card.kindLabel
                textStyle: Theme.styles.bodyMedium
                maximumLineCount: 1
            }
            AppText {
                objectName: "shareCardMeta"
                width: parent.width
                rawText: card.kindLabel + " · " + (!card.share || !card.share.hasExpiry ? L10n.current.shareExpiryNever
                                                                                       : L10n.current.shareExpiryUntil(card.share.expiryDate))
                upperCase: true
                textStyle: Theme.styles.rowSubtitle
                color: Theme.colors.textDim
                maximumLineCount: 1
            }
            Flow {
                width: parent.width
                spacing: 6
                topPadding: 2
                ShareChipWidget {
                    objectName: "shareCardPasswordChip"
                    visible: !!card.share && card.share.hasPassword
                    icon: "assets/vectors/icons/lock.svg"
                    label: L10n.current.sharePasswordChip
                }
                ShareChipWidget {
                    objectName: "shareCardDownloadChip"
                    visible: !!card.share && card.share.allowDownload
                    icon: "assets/vectors/icons/download.svg"
                    label: L10n.current.shareDownloadChip
                }
                ShareChipWidget {
                    objectName: "shareCardViewsChip"
                    icon: "assets/vectors/icons/eye.svg"
                    label: L10n.current.shareViewsCount(card.share ? card.share.viewCount : 0)
                }
            }
        }
        AbstractButton {
            id: more
            objectName: "shareCardMore"
            anchors.right: parent.right
            anchors.verticalCenter: thumb.verticalCenter
            implicitWidth: 34
            implicitHeight: 34
            focusPolicy: Qt.TabFocus
            hoverEnabled: true
            onClicked: card.moreRequested()
            background: Rectangle {
                radius: Theme.clampRadius(Theme.radius.control, width, height)
                color: more.hovered ? Theme.colors.surface2 : "transparent"
            }
            contentItem: Item {
                VectorIcon {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    source: "assets/vectors/icons/more_horizontal.svg"
                    color: Theme.colors.textDim
                }
            }
        }
    }
}
