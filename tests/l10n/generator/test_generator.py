#!/usr/bin/env python3
"""Runs the catalogue generator over valid and deliberately broken catalogues.

Each folder under fixtures/ but "valid" holds the files that replace those of the valid set.
Usage: test_generator.py <gen_l10n.py> <fixtures dir>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

GENERATOR, FIXTURES = sys.argv[1], sys.argv[2]
del sys.argv[1:]


def run(variant=None, unmark_placeholder=False):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "l10n")
        shutil.copytree(os.path.join(FIXTURES, "valid"), src)
        if variant:
            for name in os.listdir(os.path.join(FIXTURES, variant)):
                shutil.copy(os.path.join(FIXTURES, variant, name), os.path.join(src, name))
        if unmark_placeholder:
            path = os.path.join(src, "pl.json")
            with open(path, encoding="utf-8") as f:
                text = f.read().replace('"@@placeholder": true,', "")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        out = os.path.join(tmp, "out")
        proc = subprocess.run([sys.executable, GENERATOR, "--input-dir", src, "--output-dir", out],
                              capture_output=True, text=True)
        files = sorted(os.listdir(out)) if os.path.isdir(out) else []
        header = ""
        if "app_localizations.h" in files:
            with open(os.path.join(out, "app_localizations.h"), encoding="utf-8") as f:
                header = f.read()
        return proc.returncode, proc.stderr, files, header


class GeneratorTest(unittest.TestCase):
    def test_valid_catalogue_generates_the_class(self):
        code, err, files, header = run()
        self.assertEqual(code, 0, err)
        self.assertIn("app_localizations_ru.cpp", files)
        self.assertIn("QString title() const;", header)
        self.assertIn("Q_INVOKABLE QString files(int count) const;", header)
        self.assertIn("Q_INVOKABLE QString greeting(const QString& name) const;", header)

    def assertFails(self, variant, *fragments, **kw):
        code, err, files, _ = run(variant, **kw)
        self.assertEqual(code, 1, "the generator accepted the broken catalogue")
        self.assertEqual(files, [], "nothing is written for a broken catalogue")
        for fragment in fragments:
            self.assertIn(fragment, err)

    def test_missing_key(self):
        self.assertFails("missing_key", 'language "ru", key "greeting": key is missing')

    def test_wrong_placeholder(self):
        self.assertFails("wrong_placeholder", 'language "fr", key "greeting": unknown placeholder {nom}',
                         'language "fr", key "greeting": placeholder {name} is missing')

    def test_missing_plural_form(self):
        self.assertFails("missing_plural", 'language "pl", key "files": plural form \'few\' is missing')

    def test_alias_must_resolve(self):
        self.assertFails("bad_alias", 'language "de", key "cancel": alias "nowhere" names no key')

    def test_marked_placeholder_is_accepted(self):
        code, err, _, _ = run("placeholder_copy")
        self.assertEqual(code, 0, err)

    def test_unmarked_copy_of_english_is_refused(self):
        self.assertFails("placeholder_copy", 'language "pl", key "files": plural form \'few\' is missing',
                         'language "pl", key "files": plural form \'many\' is missing', unmark_placeholder=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
