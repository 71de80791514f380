pragma Singleton
import QtQuick
import Quillane

// The current theme: palette, radii, fonts, text styles, gradients, shadows and page background.
// Everything follows the stored theme id; colours fade over 200 ms when it changes.
QtObject {
    id: theme

    readonly property string themeId: ThemeSettings.themeId
    readonly property string paletteName: ThemeSettings.effectiveTheme
    readonly property bool dark: paletteName === "dark"
    readonly property bool quillane: paletteName === "quillane"
    property int animationDuration: 200

    readonly property var palettes: ({
        "dark": {
            background: "#FF0E0F10", bgDeep: "#FF08090A", surface: "#FF16181A", surface2: "#FF1C1F22",
            surfaceHi: "#FF23262A", text: "#FFF0EDE8", textDim: "#FF8A8680", textFaint: "#FF4A4845",
            gold: "#FFE8A838", goldBright: "#FFF5C96A", goldDeep: "#FFC4841A", goldFade: "#2EE8A838",
            line: "#1AE8A838", lineSoft: "#0DFFFFFF", danger: "#FFC97A3A", dangerSoft: "#2EC97A3A",
            success: "#FF4E9A63", ctaText: "#FF1A1410"
        },
        "light": {
            background: "#FFF3EDE2", bgDeep: "#FFEBE4D4", surface: "#FFFBF7EE", surface2: "#FFEDE5D3",
            surfaceHi: "#FFFFFFFF", text: "#FF2A221A", textDim: "#FF7A6F5E", textFaint: "#FFB4A892",
            gold: "#FFA36915", goldBright: "#FFC08428", goldDeep: "#FF7C4D10", goldFade: "#1FA36915",
            line: "#2974521E", lineSoft: "#0F3C2814", danger: "#FFB35A1F", dangerSoft: "#2EB35A1F",
            success: "#FF3E7A4E", ctaText: "#FFFBF7EE"
        },
        "quillane": {
            background: "#FFFFF7EF", bgDeep: "#FFF3E7DB", surface: "#FFFFFDF9", surface2: "#FFFBF3EE",
            surfaceHi: "#FFFFFFFF", text: "#FF33243B", textDim: "#FF6B5D75", textFaint: "#FFB7ADC0",
            gold: "#FFFF6B8B", goldBright: "#FFFF8AA3", goldDeep: "#FFE8547A", goldFade: "#1FFF6B8B",
            line: "#FFEFE6DA", lineSoft: "#1433243B", danger: "#FFE0574F", dangerSoft: "#2EE0574F",
            success: "#FF57C08A", ctaText: "#FFFFFFFF"
        }
    })
    readonly property var current: palettes[paletteName] || palettes.light
    // The palette of notices: the light one under a dark scheme, else the dark one.
    readonly property var opposite: dark ? palettes.light : palettes.dark

    // AppColors: the palette in effect, animated.
    readonly property QtObject colors: QtObject {
        property color background: theme.current.background
        property color bgDeep: theme.current.bgDeep
        property color surface: theme.current.surface
        property color surface2: theme.current.surface2
        property color surfaceHi: theme.current.surfaceHi
        property color text: theme.current.text
        property color textDim: theme.current.textDim
        property color textFaint: theme.current.textFaint
        property color gold: theme.current.gold
        property color goldBright: theme.current.goldBright
        property color goldDeep: theme.current.goldDeep
        property color goldFade: theme.current.goldFade
        property color line: theme.current.line
        property color lineSoft: theme.current.lineSoft
        property color danger: theme.current.danger
        property color dangerSoft: theme.current.dangerSoft
        property color success: theme.current.success
        property color ctaText: theme.current.ctaText
        Behavior on background { ColorAnimation { duration: theme.animationDuration } }
        Behavior on bgDeep { ColorAnimation { duration: theme.animationDuration } }
        Behavior on surface { ColorAnimation { duration: theme.animationDuration } }
        Behavior on surface2 { ColorAnimation { duration: theme.animationDuration } }
        Behavior on surfaceHi { ColorAnimation { duration: theme.animationDuration } }
        Behavior on text { ColorAnimation { duration: theme.animationDuration } }
        Behavior on textDim { ColorAnimation { duration: theme.animationDuration } }
        Behavior on textFaint { ColorAnimation { duration: theme.animationDuration } }
        Behavior on gold { ColorAnimation { duration: theme.animationDuration } }
        Behavior on goldBright { ColorAnimation { duration: theme.animationDuration } }
        Behavior on goldDeep { ColorAnimation { duration: theme.animationDuration } }
        Behavior on goldFade { ColorAnimation { duration: theme.animationDuration } }
        Behavior on line { ColorAnimation { duration: theme.animationDuration } }
        Behavior on lineSoft { ColorAnimation { duration: theme.animationDuration } }
        Behavior on danger { ColorAnimation { duration: theme.animationDuration } }
        Behavior on dangerSoft { ColorAnimation { duration: theme.animationDuration } }
        Behavior on success { ColorAnimation { duration: theme.animationDuration } }
        Behavior on ctaText { ColorAnimation { duration: theme.animationDuration } }
    }

    // What theme pickers draw as swatches, by theme id.
    readonly property var previews: ({
        "light": { swatches: ["#FFFFFFFF", "#FFEDE5D3", "#FFEBE4D4"], background: "#FFEBE4D4", accent: "#FFA36915" },
        "dark": { swatches: ["#FF16181A", "#FF1C1F22", "#FF08090A"], background: "#FF08090A", accent: "#FFE8A838" },
        "quillane": { swatches: ["#FFFFFFFF", "#FFFBF3EE", "#FFF3E7DB"], background: "#FFF3E7DB", accent: "#FFFF6B8B" },
        "system": { swatches: ["#FF08090A", "#FF1C1F22", "#FFEDE5D3", "#FFFFFFFF"], background: "#FF08090A", accent: "#FFE8A838" }
    })

    // AppRadius
    readonly property QtObject radius: QtObject {
        readonly property real pill: theme.quillane ? 999 : 22
        readonly property real media: theme.quillane ? 16 : 4
        readonly property real control: theme.quillane ? 16 : 2
        readonly property real button: theme.quillane ? 999 : 2
    }
    // A radius that never exceeds half of the shorter side (999 means a full pill).
    function clampRadius(r, w, h) { return Math.min(r, Math.min(w, h) / 2) }

    // AppTypography
    readonly property string displayFont: quillane ? "Fredoka" : "Playfair Display"
    readonly property string bodyFont: "DM Sans"
    readonly property string monoFont: "DM Mono"
    readonly property string iconFont: "Material Icons"

    readonly property color errorColor: quillane ? "#FFE0574F" : "#FFBF3A2A"
    // Input fields use this in every theme.
    readonly property color inputErrorColor: "#FFBF3A2A"
    readonly property color secondary: quillane ? "#FFF5B942" : colors.gold
    readonly property color barrier: "#73000000"
    // Behind a modal sheet: stronger in the dark theme.
    readonly property color sheetBarrier: dark ? "#B808090A" : "#99000000"
    readonly property color dialogShadow: dark ? "#80000000" : "#2E503C1E"
    readonly property color scrim: dark ? "#80000000" : "#4D3C2814"

    // AppBackground: discs behind every page ({color, x, y alignment in -1..1, diameter}).
    readonly property var blobs: quillane ? [
        { color: "#5CA7E6DA", x: -0.95, y: 1.05, diameter: 380 },
        { color: "#50FFE08A", x: 1.1, y: -0.7, diameter: 440 },
        { color: "#47FFC9D5", x: 1.15, y: 0.55, diameter: 320 }
    ] : []
    readonly property color pageBackground: blobs.length > 0 ? "transparent" : colors.background

    // AppGradients (vertical, top to bottom), as [color, position] pairs.
    readonly property var primaryButtonStops: [[colors.goldBright, 0], [colors.gold, 0.5], [colors.goldDeep, 1]]
    readonly property var primaryButtonDisabledStops: [[colors.surfaceHi, 0], [colors.surface2, 0.5], [colors.surface, 1]]
    // The label of a disabled primary button: faded gold stays legible on the pale fill above.
    readonly property color primaryButtonDisabledText: Qt.rgba(colors.gold.r, colors.gold.g, colors.gold.b, 150 / 255)
    readonly property var dangerButtonStops: [[colors.danger, 0], [colors.danger, 0.55], [Qt.tint(colors.danger, "#59000000"), 1]]

    // AppShadows: {color, dx, dy, blur}
    readonly property var goldGlow: ({ color: colors.goldFade, dx: 0, dy: 4, blur: 14 })
    readonly property var dangerGlow: ({ color: colors.dangerSoft, dx: 0, dy: 4, blur: 14 })

    // Placeholder gradients of media thumbnails (top left to bottom right), eight per brightness.
    readonly property var placeholderGradients: dark ? [
        ["#FF1A1E26", "#FF2A3140", "#FF1A1E26"], ["#FF231C18", "#FF3A2E24", "#FF1E1814"],
        ["#FF1B2320", "#FF2C3A33", "#FF18201C"], ["#FF261C22", "#FF3D2B36", "#FF20181D"],
        ["#FF1E1E28", "#FF30304A", "#FF1A1A22"], ["#FF2A2218", "#FF453722", "#FF221C14"],
        ["#FF182226", "#FF263A40", "#FF151D20"], ["#FF221E1A", "#FF38302A", "#FF1C1916"]
    ] : [
        ["#FFD8CDB6", "#FFA8987A", "#FF857357"], ["#FFE3D2C2", "#FFB89C86", "#FF8F7462"],
        ["#FFD2D6C4", "#FF9DA68C", "#FF78826A"], ["#FFE0CCCF", "#FFB2969B", "#FF8C7076"],
        ["#FFD4D0DC", "#FFA29CB2", "#FF7D778E"], ["#FFE6D6B4", "#FFC0A678", "#FF967E52"],
        ["#FFC9D6D8", "#FF92A8AC", "#FF6D8488"], ["#FFDCD2C6", "#FFAE9E8C", "#FF887866"]
    ]
    function placeholderGradient(toneIndex) { return placeholderGradients[Math.abs(toneIndex) % 8] }

    // AppTextStyles: {family, size, weight, spacing, lineHeight (0 = toolkit default)}.
    function style(family, size, weight, spacing, lineHeight) {
        return { family: family, size: size, weight: weight, spacing: spacing, lineHeight: lineHeight }
    }
    readonly property QtObject styles: QtObject {
        readonly property var display: theme.style(theme.displayFont, 42, 500, 0.84, 1.1)
        readonly property var h1: theme.style(theme.displayFont, 28, 500, 1.12, 1.1)
        readonly property var heroTitle: theme.style(theme.displayFont, 26, 500, 0.52, 1.05)
        readonly property var h2: theme.style(theme.displayFont, 24, 500, 0.72, 1.1)
        readonly property var statNumber: theme.style(theme.displayFont, 22, 500, 0.44, 1.0)
        readonly property var h3: theme.style("DM Sans", 16, 600, 0.32, 1.2)
        readonly property var body: theme.style("DM Sans", 14, 400, 0, 1.5)
        readonly property var bodyMedium: theme.style("DM Sans", 14, 500, 0, 1.5)
        readonly property var rowTitle: theme.style("DM Sans", 13, 500, 0.13, 1.15)
        readonly property var button: theme.style("DM Sans", 13, 600, 2.86, 0)
        readonly property var bodySm: theme.style("DM Sans", 12, 400, 0.24, 1.5)
        readonly property var buttonSecondary: theme.style("DM Sans", 12, 400, 0.96, 0)
        readonly property var caption: theme.style("DM Sans", 11, 400, 0.44, 1.4)
        readonly property var mini: theme.style("DM Sans", 10, 400, 0.2, 1.4)
        readonly property var buttonCta: theme.style("DM Mono", 11, 600, 3.08, 0)
        readonly property var eyebrow: theme.style("DM Mono", 10, 400, 2.8, 1.0)
        readonly property var buttonGold: theme.style("DM Mono", 10, 600, 2.4, 0)
        readonly property var trailing: theme.style("DM Mono", 10, 500, 1.8, 0)
        readonly property var code: theme.style("DM Mono", 10, 400, 0.5, 1.4)
        readonly property var rowSubtitle: theme.style("DM Mono", 9, 400, 1.44, 0)
        readonly property var statUnit: theme.style("DM Mono", 9, 500, 1.62, 0)
        readonly property var sectionMeta: theme.style("DM Mono", 9, 400, 1.8, 0)
        readonly property var credit: theme.style("DM Mono", 8.5, 400, 2.55, 0)
        readonly property var statLabel: theme.style("DM Mono", 8.5, 400, 1.87, 0)
    }
    // A copy of a style with some fields replaced: Theme.styleWith(Theme.styles.h2, {size: 20}).
    function styleWith(base, changes) {
        var s = Object.assign({}, base)
        for (var k in changes) s[k] = changes[k]
        return s
    }
}
