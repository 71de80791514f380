import QtQuick
import Quillane

// Marks a premium family; changes nothing else.
FamilyPillWidget {
    objectName: "premiumBadge"
    label: L10n.current.premiumBadge
    icon: "assets/vectors/icons/star.svg"
    foreground: Theme.colors.gold
    background: Theme.colors.goldFade
    borderColor: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.35)
}
