import QtQuick
import QtQuick.Controls
import Quillane

// The first-run screen ("/appearance-onboarding"): a theme and a language, each in effect as soon as
// it is chosen, and "Continue", which opens the start page. No back control, no skip.
Page {
    id: page
    property string routeName
    property AppearanceOnboardingBloc bloc: AppearanceOnboardingBloc { }
    objectName: "appearanceOnboardingPage"
    background: null

    Component.onCompleted: bloc.load()

    Flickable {
        id: scroller
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.height + 80
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: AppScrollBar { }

        Column {
            id: column
            width: Math.min(scroller.width - 48, 520)
            x: (scroller.width - width) / 2
            y: 40
            spacing: 0

            AppText {
                rawText: L10n.current.appearanceOnboardingEyebrow
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
            Item { width: 1; height: 10 }
            AppText {
                objectName: "appearanceOnboardingTitle"
                width: parent.width
                rawText: L10n.current.settingsSectionAppearance
                textStyle: Theme.styles.h1
                color: Theme.colors.text
            }
            Item { width: 1; height: 32 }
            AppText {
                rawText: L10n.current.settingsTheme
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textDim
            }
            Item { width: 1; height: 12 }
            Row {
                id: themes
                width: parent.width
                spacing: 12
                Repeater {
                    model: ["light", "dark", "system"]
                    OnboardingThemeCardWidget {
                        required property string modelData
                        readonly property var variant: ThemeSettings.variants.find(v => v.id === modelData)
                        objectName: "onboardingTheme_" + modelData
                        width: (themes.width - 24) / 3
                        themeId: modelData
                        label: L10n.current.text(variant.labelKey)
                        icon: variant.icon
                        selected: page.bloc.selectedThemeId === modelData
                        onTapped: page.bloc.selectTheme(modelData)
                    }
                }
            }
            Item { width: 1; height: 32 }
            AppText {
                rawText: L10n.current.settingsLanguage
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textDim
            }
            Item { width: 1; height: 12 }
            LanguageListCardWidget {
                objectName: "onboardingLanguages"
                width: parent.width
                model: page.bloc.languages
                onChosen: function(code) { page.bloc.selectLanguage(code) }
            }
            Item { width: 1; height: 32 }
            GoldCtaButton {
                objectName: "appearanceOnboardingContinue"
                width: parent.width
                label: L10n.current.appearanceOnboardingContinue
                onActivated: page.bloc.continueOn()
            }
        }
    }
}
