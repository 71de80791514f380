import QtQuick
import Quillane

// Who the user is: dots in the accent colour behind the avatar square with its badge in corner
// brackets, the role line, name, e-mail, a help button over the avatar and the member-since year.
Rectangle {
    id: hero
    // ProfileBloc.profile
    property var profile: ({})
    objectName: "profileHero"
    implicitHeight: content.implicitHeight + 48
    radius: Theme.radius.media
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.line
    clip: true

    DotGridPainter {
        anchors.fill: parent
        color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.35)
    }

    Column {
        id: content
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 18
        Row {
            width: parent.width
            spacing: 18
            PortraitCornerBracketsWidget {
                id: avatarFrame
                width: 72
                height: 72
                CoachMark.key: CoachMarkKeys.profileAvatarKey
                GradientBox {
                    anchors.fill: parent
                    radius: Theme.radius.media
                    shadow: ({ color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.35), dx: 0, dy: 6, blur: 18 })
                }
                AppText {
                    objectName: "heroAvatarInitial"
                    anchors.centerIn: parent
                    rawText: hero.profile.avatarInitial || ""
                    textStyle: Theme.styleWith(Theme.styles.h1, { size: 30, lineHeight: 0 })
                    color: Theme.colors.ctaText
                }
                Rectangle {
                    width: 20
                    height: 20
                    radius: 10
                    x: parent.width - 14
                    y: parent.height - 14
                    color: Theme.colors.surface
                    border.width: 1
                    border.color: Theme.colors.gold
                    VectorIcon {
                        anchors.centerIn: parent
                        width: 11
                        height: 11
                        source: "assets/vectors/icons/check.svg"
                        color: Theme.colors.gold
                    }
                }
            }
            Column {
                width: parent.width - avatarFrame.width - help.width - 36
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                AppText {
                    objectName: "heroRole"
                    visible: (hero.profile.roleKey || "") !== ""
                    rawText: visible ? L10n.current[hero.profile.roleKey] : ""
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.gold
                }
                AppText {
                    objectName: "heroName"
                    width: parent.width
                    rawText: hero.profile.userName || ""
                    textStyle: Theme.styles.heroTitle
                    color: Theme.colors.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                AppText {
                    objectName: "heroEmail"
                    width: parent.width
                    rawText: hero.profile.email || ""
                    textStyle: Theme.styles.bodySm
                    color: Theme.colors.textDim
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            CoachMarkHelpButtonWidget {
                id: help
                objectName: "heroHelpButton"
                targets: function() {
                    return [{ key: CoachMarkKeys.profileAvatarKey, title: L10n.current.coachProfileTitle, body: L10n.current.coachProfileDesc }]
                }
            }
        }
        Row {
            objectName: "heroSince"
            visible: (hero.profile.memberSinceYear || "") !== ""
            spacing: 8
            VectorIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: "assets/vectors/icons/camera.svg"
                color: Theme.colors.textFaint
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.profileSince(hero.profile.memberSinceYear || "")
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textFaint
            }
        }
    }
}
