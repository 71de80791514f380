#!/usr/bin/env python3
"""Validates the text catalogue sources (one JSON file per language) and writes the typed C++ catalogue.

Message syntax (a small subset of ICU MessageFormat):
  {name}                                       the argument's value
  {count, plural, =0{..} one{..} few{..} many{..} other{..}}
  {kind, select, a{..} b{..} other{..}}
Metadata of a key lives in "@key" of the English file:
  "args":        [{"name": "count", "type": "int"|"String", "ignored": true?}]  (order = C++ argument order)
  "alias":       "otherKey"   the key carries the other key's text in every language
  "fixed":       true         the English text is used in every language
  "exactPlural": true         the plural is chosen by exact counts only (=0, =1, other)
A language file may give "@key": {"alias": "otherKey"} to take another key's text in that language only.
A file with "@@placeholder": true is an untranslated copy: it must have every key and the same
placeholders, but the extra plural forms its language needs are not yet required.

Exit status 1 with one "error: ..." line per problem, each naming the language and the key.
"""

import argparse
import json
import os
import re
import sys

LANGUAGES = ["de", "en", "es", "fr", "it", "nl", "pl", "pt", "ru"]
TEMPLATE = "en"
CLASS_SUFFIX = {code: code.capitalize() for code in LANGUAGES}
PLURAL_CATEGORIES = {
    "de": ["one", "other"], "en": ["one", "other"], "nl": ["one", "other"],
    "es": ["one", "other"], "it": ["one", "other"], "fr": ["one", "other"], "pt": ["one", "other"],
    "pl": ["one", "few", "many", "other"], "ru": ["one", "few", "many", "other"],
}
ONE_COVERS_MORE = {"fr", "pt", "ru"}
ALL_CATEGORIES = {"zero", "one", "two", "few", "many", "other"}
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class MessageError(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Message parsing: a node list of str, ("arg", name), ("plural"|"select", name, {case: nodes}).

def parse_message(text):
    nodes, pos = _parse_nodes(text, 0, top=True)
    return nodes


def _parse_nodes(text, pos, top):
    nodes = []
    buf = []
    while pos < len(text):
        ch = text[pos]
        if ch == "{":
            if buf:
                nodes.append("".join(buf))
                buf = []
            node, pos = _parse_placeholder(text, pos + 1)
            nodes.append(node)
        elif ch == "}":
            if top:
                raise MessageError("unexpected '}' at offset %d" % pos)
            break
        else:
            buf.append(ch)
            pos += 1
    if buf:
        nodes.append("".join(buf))
    return nodes, pos


def _parse_placeholder(text, pos):
    end = pos
    while end < len(text) and text[end] not in ",}":
        end += 1
    if end >= len(text):
        raise MessageError("unclosed '{'")
    name = text[pos:end].strip()
    if not IDENT.match(name):
        raise MessageError("bad placeholder name %r" % name)
    if text[end] == "}":
        return ("arg", name), end + 1
    comma = text.find(",", end + 1)
    if comma < 0:
        raise MessageError("placeholder {%s, ...} lacks its kind" % name)
    kind = text[end + 1:comma].strip()
    if kind not in ("plural", "select"):
        raise MessageError("unknown placeholder kind %r in {%s, ...}" % (kind, name))
    pos = comma + 1
    cases = {}
    while True:
        while pos < len(text) and text[pos].isspace():
            pos += 1
        if pos >= len(text):
            raise MessageError("unclosed {%s, %s, ...}" % (name, kind))
        if text[pos] == "}":
            pos += 1
            break
        start = pos
        while pos < len(text) and text[pos] not in "{}" and not text[pos].isspace():
            pos += 1
        selector = text[start:pos]
        while pos < len(text) and text[pos].isspace():
            pos += 1
        if not selector or pos >= len(text) or text[pos] != "{":
            raise MessageError("case %r of {%s, %s, ...} lacks its text" % (selector, name, kind))
        body, pos = _parse_nodes(text, pos + 1, top=False)
        if pos >= len(text) or text[pos] != "}":
            raise MessageError("unclosed case %r of {%s, ...}" % (selector, name))
        pos += 1
        if selector in cases:
            raise MessageError("case %r given twice in {%s, ...}" % (selector, name))
        if kind == "plural" and selector not in ALL_CATEGORIES and not re.match(r"^=\d+$", selector):
            raise MessageError("unknown plural form %r in {%s, ...}" % (selector, name))
        cases[selector] = body
    if "other" not in cases:
        raise MessageError("{%s, %s, ...} lacks the 'other' case" % (name, kind))
    return (kind, name, cases), pos


def walk(nodes):
    """Every node, nested ones included."""
    for node in nodes:
        yield node
        if isinstance(node, tuple) and node[0] in ("plural", "select"):
            for body in node[2].values():
                yield from walk(body)


def used_names(nodes):
    return {n[1] for n in walk(nodes) if isinstance(n, tuple)}


def plurals(nodes):
    return [n for n in walk(nodes) if isinstance(n, tuple) and n[0] == "plural"]


# ---------------------------------------------------------------------------------------------
# Loading and validation

class Catalogue:
    def __init__(self):
        self.errors = []

    def error(self, lang, key, message):
        where = 'language "%s"' % lang
        if key:
            where += ', key "%s"' % key
        self.errors.append("error: %s.json: %s: %s" % (lang, where, message))


def load(path, lang, cat):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except FileNotFoundError:
        cat.error(lang, None, "file %s is missing" % path)
        return None
    except json.JSONDecodeError as e:
        cat.error(lang, None, "not valid JSON: %s" % e)
        return None
    if not isinstance(data, dict):
        cat.error(lang, None, "the file must hold one JSON object")
        return None
    locale = data.get("@@locale")
    if locale != lang:
        cat.error(lang, None, '"@@locale" is %r, expected %r' % (locale, lang))
    return data


def validate(input_dir):
    cat = Catalogue()
    files = {lang: load(os.path.join(input_dir, lang + ".json"), lang, cat) for lang in LANGUAGES}
    en = files[TEMPLATE]
    if en is None:
        return cat, None
    if en.get("@@placeholder"):
        cat.error(TEMPLATE, None, "the English file is the template and cannot be a placeholder")

    keys = [k for k in en if not k.startswith("@")]
    meta = {}
    for k in keys:
        if not IDENT.match(k):
            cat.error(TEMPLATE, k, "a key must be an identifier")
        m = en.get("@" + k, {})
        if not isinstance(m, dict):
            cat.error(TEMPLATE, k, '"@%s" must be an object' % k)
            m = {}
        meta[k] = m
    for k in en:
        if k.startswith("@") and not k.startswith("@@") and k[1:] not in en:
            cat.error(TEMPLATE, k[1:], "metadata without a text")

    # Signature of every key, from the template.
    sigs = {}
    for k in keys:
        args = meta[k].get("args", [])
        names = []
        for a in args:
            if not isinstance(a, dict) or not IDENT.match(str(a.get("name", ""))) or a.get("type") not in ("int", "String"):
                cat.error(TEMPLATE, k, "argument %r needs a name and a type int or String" % (a,))
                continue
            names.append(a["name"])
        if len(set(names)) != len(names):
            cat.error(TEMPLATE, k, "an argument name is given twice")
        sigs[k] = [a for a in args if isinstance(a, dict)]

    # Aliases: per language (the English alias is every language's default).
    def alias_of(lang, k):
        own = files[lang].get("@" + k, {}) if files.get(lang) else {}
        if isinstance(own, dict) and "alias" in own:
            return own["alias"]
        return meta[k].get("alias")

    parsed = {}  # (lang, key) -> nodes
    resolved = {lang: {} for lang in LANGUAGES}

    def check_message(lang, k, text, placeholder_file):
        if not isinstance(text, str):
            cat.error(lang, k, "the text must be a string")
            return None
        try:
            nodes = parse_message(text)
        except MessageError as e:
            cat.error(lang, k, str(e))
            return None
        args = {a["name"]: a for a in sigs[k]}
        for name in sorted(used_names(nodes) - set(args)):
            cat.error(lang, k, "unknown placeholder {%s}; arguments are: %s" % (name, ", ".join(args) or "none"))
        for a in sigs[k]:
            used = a["name"] in used_names(nodes)
            if a.get("ignored") and used:
                cat.error(lang, k, "placeholder {%s} is declared as ignored" % a["name"])
            if not a.get("ignored") and not used:
                cat.error(lang, k, "placeholder {%s} is missing" % a["name"])
        en_nodes = parsed.get((TEMPLATE, k))
        en_exact = set()
        if en_nodes is not None:
            for p in plurals(en_nodes):
                en_exact |= {c for c in p[2] if c.startswith("=")}
        for n in walk(nodes):
            if not isinstance(n, tuple) or n[0] == "arg":
                continue
            if n[1] in args and (args[n[1]]["type"] == "int") != (n[0] == "plural"):
                cat.error(lang, k, "{%s, %s, ...} does not fit the argument's type %s" % (n[1], n[0], args[n[1]]["type"]))
            if n[0] != "plural":
                continue
            forms = set(n[2])
            if meta[k].get("exactPlural"):
                need = {"=0", "=1", "other"} if en_nodes is None else en_exact | {"other"}
                for f in sorted(need - forms):
                    cat.error(lang, k, "plural form '%s' is missing" % f)
                for f in sorted(forms - need):
                    cat.error(lang, k, "plural form '%s' is not allowed: the plural is chosen by exact counts" % f)
                continue
            for f in sorted(en_exact - forms):
                cat.error(lang, k, "plural form '%s' is missing (the English text has it)" % f)
            need = ["one", "other"] if placeholder_file else PLURAL_CATEGORIES[lang]
            for f in need:
                if f not in forms:
                    cat.error(lang, k, "plural form '%s' is missing (%s needs %s)" % (f, lang, ", ".join(PLURAL_CATEGORIES[lang])))
            # Where "one" also serves other counts (French and Portuguese 0, Russian 21, 31, ...), the one
            # form must show the count rather than a fixed "1".
            if lang in ONE_COVERS_MORE and "one" in forms and n[1] not in used_names(n[2]["one"]):
                cat.error(lang, k, "plural form 'one' must show {%s}: in %s it also serves counts other than 1"
                          % (n[1], lang))
            for f in sorted(forms):
                if not f.startswith("=") and f not in PLURAL_CATEGORIES[lang]:
                    cat.error(lang, k, "plural form '%s' is never used in %s" % (f, lang))
        return nodes

    # English first: it is the template for the others.
    for k in keys:
        nodes = check_message(TEMPLATE, k, en[k], False)
        if nodes is not None:
            parsed[(TEMPLATE, k)] = nodes

    for lang in LANGUAGES:
        data = files[lang]
        if data is None:
            continue
        placeholder = bool(data.get("@@placeholder"))
        if lang == TEMPLATE:
            continue
        for k in data:
            if k.startswith("@@"):
                if k not in ("@@locale", "@@placeholder"):
                    cat.error(lang, None, "unknown file attribute %s" % k)
                continue
            base = k[1:] if k.startswith("@") else k
            if base not in meta:
                cat.error(lang, base, "key is not in en.json")
                continue
            if k.startswith("@"):
                m = data[k]
                if not isinstance(m, dict) or set(m) - {"alias"}:
                    cat.error(lang, base, "a language file may only give an alias in its metadata")
                continue
            if meta[base].get("fixed"):
                cat.error(lang, base, "the text is the same in every language; remove it from this file")
            elif alias_of(lang, base):
                cat.error(lang, base, 'the key carries the text of "%s"; remove it from this file' % alias_of(lang, base))
        for k in keys:
            if meta[k].get("fixed") or alias_of(lang, k):
                continue
            if k not in data:
                cat.error(lang, k, "key is missing")
                continue
            nodes = check_message(lang, k, data[k], placeholder)
            if nodes is not None:
                parsed[(lang, k)] = nodes

    # Resolve aliases and fixed texts into every language's table.
    for lang in LANGUAGES:
        if files[lang] is None:
            continue
        for k in keys:
            seen = [k]
            cur = k
            while True:
                target = alias_of(lang, cur)
                if not target:
                    break
                if target not in meta:
                    cat.error(lang, cur, 'alias "%s" names no key' % target)
                    cur = None
                    break
                if target in seen:
                    cat.error(lang, k, "aliases form a cycle: %s" % " -> ".join(seen + [target]))
                    cur = None
                    break
                if [(a["name"], a["type"]) for a in sigs[target]] != [(a["name"], a["type"]) for a in sigs[cur]] or \
                        [bool(a.get("ignored")) for a in sigs[target]] != [bool(a.get("ignored")) for a in sigs[cur]]:
                    cat.error(lang, cur, 'alias "%s" takes other arguments' % target)
                    cur = None
                    break
                seen.append(target)
                cur = target
            if cur is None:
                continue
            source = TEMPLATE if meta[cur].get("fixed") else lang
            text = en[cur] if source == TEMPLATE else files[lang].get(cur)
            if text is None or (source, cur) not in parsed:
                continue
            resolved[lang][k] = text
    return cat, (keys, sigs, resolved)


# ---------------------------------------------------------------------------------------------
# C++ output

def cpp_string(text):
    out = []
    for ch in text:
        o = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "?":
            out.append("\\?")
        elif 0x20 <= o < 0x7F:
            out.append(ch)
        elif o <= 0xFFFF:
            out.append("\\u%04x" % o)
        else:
            out.append("\\U%08x" % o)
    return 'u"' + "".join(out) + '"'


CPP_RESERVED = {"delete", "new", "default", "private", "public", "class", "this", "operator", "template", "typename",
                "auto", "register", "switch", "case", "return", "export", "import", "union", "signals", "slots",
                "emit", "true", "false", "for", "if", "else", "while", "do", "break", "continue", "goto", "friend"}


def cpp_name(key):
    """C++ (and QML) member name of a key: a key that is a C++ keyword gets a trailing underscore."""
    return key + "_" if key in CPP_RESERVED else key


def cpp_type(a):
    return "int" if a["type"] == "int" else "const QString&"


def write_file(path, content):
    # Always written: the build reruns the generator only when a source changed.
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


HEADER_TOP = """// Generated from app/l10n/*.json by app/l10n/gen_l10n.py. Do not edit.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <stdexcept>

// Raised by AppLocalizations::lookup for a language outside the catalogue's nine.
class UnsupportedLocaleError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The text catalogue of one language: one getter per fixed text, one method per text with values.
// Immutable; a change of language swaps the whole object.
class AppLocalizations : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString localeName READ localeName CONSTANT)
"""


def generate(output_dir, keys, sigs, resolved):
    os.makedirs(output_dir, exist_ok=True)
    fixed = [k for k in keys if not sigs[k]]
    methods = [k for k in keys if sigs[k]]
    index = {k: i for i, k in enumerate(keys)}

    h = [HEADER_TOP]
    for k in fixed:
        h.append("    Q_PROPERTY(QString %s READ %s CONSTANT)\n" % (cpp_name(k), cpp_name(k)))
    h.append("""
public:
    // The nine languages, in the order the application offers them; the first is the fallback.
    static const QStringList& supportedLanguages();
    // True when the language part of the code (script and country ignored) is one of the nine.
    static bool isSupported(const QString& code);
    // The language part of a locale code, lower case, deprecated codes replaced ("iw" -> "he").
    static QString languageOf(const QString& code);
    // The code's language, script and country joined by "_", the language as languageOf gives it.
    static QString canonicalLocaleName(const QString& code);
    // A new catalogue for the code's language; UnsupportedLocaleError for any other language.
    static std::shared_ptr<AppLocalizations> lookup(const QString& code);
    // A new catalogue for the code's language, German when the language is not one of the nine.
    static std::shared_ptr<AppLocalizations> forLanguageCode(const QString& code);

    QString localeName() const { return m_localeName; }
    // The fixed text of a key by name (error mappers look texts up by key); empty for unknown keys
    // and for keys that take values.
    Q_INVOKABLE QString text(const QString& key) const;
    // True when the key names a fixed text.
    Q_INVOKABLE bool hasText(const QString& key) const;

""")
    for k in fixed:
        h.append("    QString %s() const;\n" % cpp_name(k))
    h.append("\n")
    for k in methods:
        params = ", ".join("%s %s" % (cpp_type(a), a["name"]) for a in sigs[k])
        h.append("    Q_INVOKABLE QString %s(%s) const;\n" % (cpp_name(k), params))
    h.append("""
protected:
    AppLocalizations(const QString& localeName, const QString* texts, QObject* parent = nullptr);

private:
    QString m_localeName;
    const QString* m_texts;
};
""")
    for lang in LANGUAGES:
        cls = "AppLocalizations" + CLASS_SUFFIX[lang]
        h.append("""
class %s final : public AppLocalizations {
public:
    explicit %s(QObject* parent = nullptr);
};
""" % (cls, cls))
    write_file(os.path.join(output_dir, "app_localizations.h"), "".join(h))

    c = ["""// Generated from app/l10n/*.json by app/l10n/gen_l10n.py. Do not edit.
#include "l10n/app_localizations.h"

#include "l10n/message_format.h"

#include <QHash>

namespace {
constexpr int kKeyCount = %d;

const QHash<QString, int>& fixedTextIndex() {
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        h.reserve(%d);
""" % (len(keys), len(fixed))]
    for k in fixed:
        c.append('        h.insert(QStringLiteral("%s"), %d);\n' % (k, index[k]))
    c.append("""        return h;
    }();
    return index;
}
} // namespace

""")
    for lang in LANGUAGES:
        c.append("const QString* l10nTexts%s();\n" % CLASS_SUFFIX[lang])
    c.append("""
AppLocalizations::AppLocalizations(const QString& localeName, const QString* texts, QObject* parent)
    : QObject(parent), m_localeName(localeName), m_texts(texts) {}

QString AppLocalizations::text(const QString& key) const {
    const auto it = fixedTextIndex().constFind(key);
    return it == fixedTextIndex().constEnd() ? QString() : m_texts[*it];
}

bool AppLocalizations::hasText(const QString& key) const { return fixedTextIndex().contains(key); }

""")
    for lang in LANGUAGES:
        cls = "AppLocalizations" + CLASS_SUFFIX[lang]
        c.append('%s::%s(QObject* parent) : AppLocalizations(QStringLiteral("%s"), l10nTexts%s(), parent) {}\n'
                 % (cls, cls, lang, CLASS_SUFFIX[lang]))
    c.append("""
std::shared_ptr<AppLocalizations> AppLocalizations::lookup(const QString& code) {
    const QString language = languageOf(code);
""")
    for lang in LANGUAGES:
        c.append('    if (language == u"%s")\n        return std::make_shared<AppLocalizations%s>();\n'
                 % (lang, CLASS_SUFFIX[lang]))
    c.append("""    throw UnsupportedLocaleError(l10n::unsupportedLocaleMessage(canonicalLocaleName(code)).toStdString());
}

""")
    for k in fixed:
        c.append("QString AppLocalizations::%s() const { return m_texts[%d]; }\n" % (cpp_name(k), index[k]))
    c.append("\n")
    for k in methods:
        params = ", ".join("%s %s" % (cpp_type(a), a["name"]) for a in sigs[k])
        used = [a for a in sigs[k] if not a.get("ignored")]
        if used:
            args = ", ".join('l10n::Arg(u"%s", %s)' % (a["name"], a["name"]) for a in used)
            body = "return l10n::format(m_texts[%d], m_localeName, {%s});" % (index[k], args)
        else:
            body = "return m_texts[%d];" % index[k]
            params = ", ".join("%s /*%s*/" % (cpp_type(a), a["name"]) for a in sigs[k])
        c.append("QString AppLocalizations::%s(%s) const {\n    %s\n}\n\n" % (cpp_name(k), params, body))
    c.append("static_assert(kKeyCount > 0);\n")
    write_file(os.path.join(output_dir, "app_localizations.cpp"), "".join(c))

    for lang in LANGUAGES:
        t = ["""// Generated from app/l10n/%s.json by app/l10n/gen_l10n.py. Do not edit.
#include <QString>

const QString* l10nTexts%s() {
    static const QString texts[] = {
""" % (lang, CLASS_SUFFIX[lang])]
        for k in keys:
            t.append("        QStringLiteral(%s), // %s\n" % (cpp_string(resolved[lang][k]), k))
        t.append("""    };
    return texts;
}
""")
        write_file(os.path.join(output_dir, "app_localizations_%s.cpp" % lang), "".join(t))


def output_files(output_dir):
    names = ["app_localizations.h", "app_localizations.cpp"] + ["app_localizations_%s.cpp" % l for l in LANGUAGES]
    return [os.path.join(output_dir, n) for n in names]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--input-dir", required=True)
    parser.add_argument("--output-dir", help="where to write the C++ files; omitted: validate only")
    parser.add_argument("--stats", action="store_true", help="print the numbers of keys")
    ns = parser.parse_args(argv)
    cat, result = validate(ns.input_dir)
    if cat.errors:
        for e in cat.errors:
            print(e, file=sys.stderr)
        print("text catalogue: %d error(s) in %s" % (len(cat.errors), ns.input_dir), file=sys.stderr)
        return 1
    keys, sigs, resolved = result
    if ns.stats:
        fixed = sum(1 for k in keys if not sigs[k])
        print("keys %d, fixed texts %d, methods %d" % (len(keys), fixed, len(keys) - fixed))
    if ns.output_dir:
        generate(ns.output_dir, keys, sigs, resolved)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
