/*
 * Expands the placeholders of a message pattern into text. run() copies literal text and hands
 * each braced part to placeholder(), which inserts an argument or picks a plural or select case
 * and runs that case's body again, so cases may nest. The parts are views into the pattern, which
 * must therefore outlive the formatting.
 */
#include "l10n/message_format.h"

#include <QList>

namespace l10n {

PluralCategory pluralCategory(QStringView language, qint64 n) {
    // A negative count takes the category of its magnitude, so -1 counts as 1.
    if (n < 0)
        n = -n;
    const qint64 mod10 = n % 10;
    const qint64 mod100 = n % 100;
    if (language == u"pl") {
        if (n == 1)
            return PluralCategory::One;
        // The last digit decides, except for 12 to 14: 22 is Few, while 12 and 25 are Many.
        if (mod10 >= 2 && mod10 <= 4 && !(mod100 >= 12 && mod100 <= 14))
            return PluralCategory::Few;
        return PluralCategory::Many;
    }
    if (language == u"ru") {
        // 1, 21 and 101 are One, but 11 is Many; in Polish above, 21 is Many as well.
        if (mod10 == 1 && mod100 != 11)
            return PluralCategory::One;
        if (mod10 >= 2 && mod10 <= 4 && !(mod100 >= 12 && mod100 <= 14))
            return PluralCategory::Few;
        return PluralCategory::Many;
    }
    // Zero is excluded because 0 % 1000000 is also 0. In French 2000000 is Many and 2000001 is
    // Other.
    const bool millions = n != 0 && n % 1000000 == 0;
    if (language == u"fr" || language == u"pt") {
        if (n == 0 || n == 1)
            return PluralCategory::One;
        return millions ? PluralCategory::Many : PluralCategory::Other;
    }
    if (language == u"es" || language == u"it") {
        if (n == 1)
            return PluralCategory::One;
        return millions ? PluralCategory::Many : PluralCategory::Other;
    }
    return n == 1 ? PluralCategory::One : PluralCategory::Other;
}

namespace {

struct Case {
    QStringView selector;
    QStringView body;
};

class Formatter {
public:
    Formatter(QStringView language, std::initializer_list<Arg> args)
        : m_language(language)
        , m_args(args) {}

    void run(QStringView text, QString& out) const {
        qsizetype i = 0;
        while (i < text.size()) {
            const QChar ch = text[i];
            if (ch != u'{') {
                // Only an opening brace ends literal text, so a stray closing brace is copied like
                // a letter.
                const qsizetype next = text.indexOf(u'{', i);
                const qsizetype end = next < 0 ? text.size() : next;
                out += text.mid(i, end - i);
                i = end;
                continue;
            }
            const qsizetype close = matching(text, i);
            // Without a closing brace the rest of the pattern is copied unchanged.
            if (close < 0) {
                out += text.mid(i);
                return;
            }
            placeholder(text.mid(i + 1, close - i - 1), out);
            i = close + 1;
        }
    }

private:
    // Index of the brace that closes the one at `open`, or -1.
    static qsizetype matching(QStringView text, qsizetype open) {
        // Counting the depth skips nested pairs: in "{n, plural, one{{n} file}}" the match is the
        // last brace, not the one after the inner n.
        int depth = 0;
        for (qsizetype i = open; i < text.size(); ++i) {
            if (text[i] == u'{')
                ++depth;
            else if (text[i] == u'}' && --depth == 0)
                return i;
        }
        return -1;
    }

    const Arg* find(QStringView name) const {
        for (const Arg& a : m_args)
            if (a.name == name)
                return &a;
        return nullptr;
    }

    void placeholder(QStringView inner, QString& out) const {
        const qsizetype comma = inner.indexOf(u',');
        // Without a comma it is a plain placeholder; an unknown name inserts nothing.
        if (comma < 0) {
            if (const Arg* a = find(inner.trimmed()))
                out += a->text;
            return;
        }
        const QStringView name = inner.left(comma).trimmed();
        const qsizetype comma2 = inner.indexOf(u',', comma + 1);
        if (comma2 < 0)
            return;
        const QStringView kind = inner.mid(comma + 1, comma2 - comma - 1).trimmed();
        QList<Case> cases;
        QStringView rest = inner.mid(comma2 + 1);
        qsizetype i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && rest[i].isSpace())
                ++i;
            const qsizetype open = rest.indexOf(u'{', i);
            if (open < 0)
                break;
            const qsizetype close = matching(rest, open);
            if (close < 0)
                break;
            // From "one{{n} file} other{{n} files}" come the cases "one" with body "{n} file" and
            // "other" with body "{n} files".
            cases.append({rest.mid(i, open - i).trimmed(), rest.mid(open + 1, close - open - 1)});
            i = close + 1;
        }
        const Arg* arg = find(name);
        // Kinds other than "plural" are handled as select. With no matching case and no "other",
        // the chosen view is empty and run() writes nothing.
        const QStringView chosen = kind == u"plural" ? pluralCase(cases, arg) : selectCase(cases, arg);
        run(chosen, out);
    }

    static const Case* byName(const QList<Case>& cases, QStringView selector) {
        for (const Case& c : cases)
            if (c.selector == selector)
                return &c;
        return nullptr;
    }

    static QStringView otherOf(const QList<Case>& cases) {
        const Case* other = byName(cases, u"other");
        return other ? other->body : QStringView();
    }

    QStringView pluralCase(const QList<Case>& cases, const Arg* arg) const {
        // A missing argument counts as 0, and so does one built from a string, whose number keeps
        // its default.
        const qint64 n = arg ? arg->number : 0;
        // An exact case beats the category: for n = 1, "=1" is taken even when "one" is present.
        const QString exact = QStringLiteral("=%1").arg(n);
        if (const Case* c = byName(cases, exact))
            return c->body;
        // Takes the first listed case that the message has, then "other"; a Few count in a message
        // with just one and other gets the "other" body.
        auto pick = [&](std::initializer_list<const char16_t*> order) -> QStringView {
            for (const char16_t* name : order)
                if (const Case* c = byName(cases, QStringView(name)))
                    return c->body;
            return otherOf(cases);
        };
        switch (pluralCategory(m_language, n)) {
        case PluralCategory::Zero:
            return pick({u"zero"});
        case PluralCategory::One:
            return pick({u"one"});
        case PluralCategory::Two:
            return pick({u"two", u"few"});
        case PluralCategory::Few:
            return pick({u"few"});
        case PluralCategory::Many:
            return pick({u"many"});
        case PluralCategory::Other:
            break;
        }
        return otherOf(cases);
    }

    // The exact case, else the part after the last "." (an enum-like choice), else "other".
    static QStringView selectCase(const QList<Case>& cases, const Arg* arg) {
        // The local string is needed only for comparing; the returned body points into the pattern
        // and stays valid after it is gone.
        const QString choice = arg ? arg->text : QString();
        if (const Case* c = byName(cases, choice))
            return c->body;
        const qsizetype dot = choice.lastIndexOf(u'.');
        if (dot >= 0) {
            if (const Case* c = byName(cases, QStringView(choice).mid(dot + 1)))
                return c->body;
        }
        return otherOf(cases);
    }

    QStringView m_language;
    // The list does not own its elements, so a Formatter must not outlive the call that passed the
    // arguments; format() uses it as a temporary.
    std::initializer_list<Arg> m_args;
};

} // namespace

QString format(const QString& pattern, QStringView language, std::initializer_list<Arg> args) {
    QString out;
    out.reserve(pattern.size() + 16);
    Formatter(language, args).run(pattern, out);
    return out;
}

QString unsupportedLocaleMessage(const QString& code) {
    return QStringLiteral(
               "AppLocalizations.delegate failed to load unsupported locale \"%1\". This is likely an issue "
               "with the localizations generation tool. Please report the problem with a reproducible "
               "sample and the configuration of the catalogue generator.")
        .arg(code);
}

} // namespace l10n
