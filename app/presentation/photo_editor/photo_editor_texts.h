#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The editor's own English texts (the catalogue holds the rest): paint modes and buttons, text
// options and the emoji picker's categories. Filter names live with the filters.
namespace PhotoEditorTexts {

// In the order of PaintMode.
inline QStringList paintModes() {
    return {QStringLiteral("Move and zoom"), QStringLiteral("Free style"),    QStringLiteral("Arrow"),
            QStringLiteral("Line"),          QStringLiteral("Rectangle"),     QStringLiteral("Circle"),
            QStringLiteral("Dashed line"),   QStringLiteral("Dash-dot line"), QStringLiteral("Hexagon"),
            QStringLiteral("Polygon"),       QStringLiteral("Pixelate"),      QStringLiteral("Blur"),
            QStringLiteral("Eraser")};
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
