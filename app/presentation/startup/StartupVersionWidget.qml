import QtQuick
import Quillane

// "v 1.2.3" once the application information service has answered; empty before.
AppText {
    id: root
    objectName: "startupVersion"
    StartupVersionSource { id: source }
    readonly property string version: source.version
    rawText: version.length > 0 ? L10n.current.appVersion(version) : ""
    textStyle: Theme.styles.code
    color: Theme.colors.textFaint
    horizontalAlignment: Text.AlignHCenter
}
