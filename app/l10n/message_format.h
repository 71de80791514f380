#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

// Formatting of catalogue messages: "{name}" placeholders, "{n, plural, =0{..} one{..} other{..}}" and
// "{choice, select, a{..} other{..}}". The generator has checked every message, so a malformed part is
// copied through as it stands rather than reported.
namespace l10n {

enum class PluralCategory { Zero, One, Two, Few, Many, Other };

// The plural category of a whole count in a language of the catalogue (other languages: one/other).
PluralCategory pluralCategory(QStringView language, qint64 n);

struct Arg {
    Arg(QStringView name, const QString& value)
        : name(name)
        , text(value) {}
    Arg(QStringView name, int value)
        : name(name)
        , text(QString::number(value))
        , number(value)
        , numeric(true) {}

    QStringView name;
    QString text; // integers in plain decimal digits, no grouping
    qint64 number = 0;
    bool numeric = false;
};

QString format(const QString& pattern, QStringView language, std::initializer_list<Arg> args);

// The text of the error raised when a catalogue is asked for a language it does not have.
QString unsupportedLocaleMessage(const QString& code);

} // namespace l10n
