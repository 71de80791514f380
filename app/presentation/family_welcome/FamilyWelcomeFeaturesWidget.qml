import QtQuick
import QtQuick.Layouts
import Quillane

// The three features of the narrow welcome, one row each.
ColumnLayout {
    spacing: 14
    FamilyWelcomeFeatureRowWidget {
        Layout.fillWidth: true
        icon: "assets/vectors/icons/star.svg"
        text: L10n.current.familyWelcomeFeatureOwner
    }
    FamilyWelcomeFeatureRowWidget {
        Layout.fillWidth: true
        icon: "assets/vectors/icons/ic_database.svg"
        text: L10n.current.familyWelcomeFeatureStorage
    }
    FamilyWelcomeFeatureRowWidget {
        Layout.fillWidth: true
        icon: "assets/vectors/icons/map_pin.svg"
        text: L10n.current.familyWelcomeFeatureRoles
    }
}
