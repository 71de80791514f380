#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// The editor's own English texts, in one table (the catalogue holds the rest): the names of the paint
// shapes, the crop ratios, the text and paint options, the named filters, the emoji picker's
// categories and the selected layer's actions.
namespace PhotoEditorTexts {

// In the order of PaintMode.
inline QStringList paintModes() {
    return {QStringLiteral("Move and zoom"), QStringLiteral("Free style"),    QStringLiteral("Arrow"),
            QStringLiteral("Line"),          QStringLiteral("Rectangle"),     QStringLiteral("Circle"),
            QStringLiteral("Dashed line"),   QStringLiteral("Dash-dot line"), QStringLiteral("Hexagon"),
            QStringLiteral("Polygon"),       QStringLiteral("Pixelate"),      QStringLiteral("Blur"),
            QStringLiteral("Eraser")};
}

// In the order of CropRatio.
inline QStringList ratios() {
    return {QStringLiteral("Free"), QStringLiteral("Original"), QStringLiteral("1:1"), QStringLiteral("4:3"),
            QStringLiteral("3:4"),  QStringLiteral("16:9"),     QStringLiteral("9:16")};
}

// In the order of the filter table; the strip shows the catalogue's text for entry 0.
inline QStringList filters() {
    return {QStringLiteral("No filter"), QStringLiteral("Mono"),  QStringLiteral("Sepia"),
            QStringLiteral("Warm"),      QStringLiteral("Cool"),  QStringLiteral("Vivid"),
            QStringLiteral("Noir"),      QStringLiteral("Faded")};
}

// The options of the text and paint panels and the selected layer's actions, by the name the panels use.
inline QVariantMap options() {
    return {
        {QStringLiteral("color"), QStringLiteral("Color")},
        {QStringLiteral("size"), QStringLiteral("Size")},
        {QStringLiteral("width"), QStringLiteral("Width")},
        {QStringLiteral("alignLeft"), QStringLiteral("Align left")},
        {QStringLiteral("alignCenter"), QStringLiteral("Align center")},
        {QStringLiteral("alignRight"), QStringLiteral("Align right")},
        {QStringLiteral("polygonHint"),
         QStringLiteral("Click to add points; click the first point or double-click to close the shape.")},
        {QStringLiteral("rotateLeft"), QStringLiteral("Rotate left")},
        {QStringLiteral("rotateRight"), QStringLiteral("Rotate right")},
        {QStringLiteral("smaller"), QStringLiteral("Smaller")},
        {QStringLiteral("bigger"), QStringLiteral("Bigger")},
    };
}

struct EmojiCategory {
    QString name;
    QStringList emoji;
};

inline const std::vector<EmojiCategory>& emojiCategories() {
    static const std::vector<EmojiCategory> list = {
        {QStringLiteral("Smileys"), QString::fromUtf8("😀 😃 😄 😁 😆 😅 😂 🤣 😊 😇 🙂 😉 😍 🥰 😘 😎 🤩 🥳 😜 "
                                                      "🤔 😴 😢 😭 😡")
                                        .split(u' ')},
        {QStringLiteral("People"),
         QString::fromUtf8("👍 👎 👏 🙌 👋 🤝 🙏 💪 👀 👶 👧 👦 👩 👨 👵 👴")
             .split(u' ')},
        {QStringLiteral("Animals and nature"), QString::fromUtf8("🐶 🐱 🐭 🐰 🦊 🐻 🐼 🐨 🐯 🦁 🐮 🐷 🐸 🐵 🐦 🌸 🌻 🌲 "
                                                                 "🌈 ☀️ 🌙 ⭐")
                                                   .split(u' ')},
        {QStringLiteral("Food and drink"),
         QString::fromUtf8("🍎 🍊 🍋 🍉 🍇 🍓 🍒 🍕 🍔 🍟 🌭 🍰 🎂 🍩 ☕ 🍷")
             .split(u' ')},
        {QStringLiteral("Travel and places"),
         QString::fromUtf8(
             "🚗 🚕 🚌 🚲 ✈️ 🚀 ⛵ 🏖️ 🏔️ 🏕️ 🏠 🏰 🗼 🗽 🎡 🌋")
             .split(u' ')},
        {QStringLiteral("Activities"),
         QString::fromUtf8("⚽ 🏀 🏈 🎾 🏐 🎳 🎯 🎮 🎨 🎸 🎉 🎁 🏆 🥇")
             .split(u' ')},
        {QStringLiteral("Symbols"),
         QString::fromUtf8("❤️ 🧡 💛 💚 💙 💜 🖤 💔 ✨ 💯 ✅ ❌ ❗ ❓ 💤 🔥")
             .split(u' ')},
    };
    return list;
}

} // namespace PhotoEditorTexts
