#!/usr/bin/env python3
"""Fails when a shipped translation misses a text of the sources, is left
unfinished, lacks a plural form, or has other placeholders (%1, %n, ...)
than its source. Arguments: lupdate, the project's root, the English plural
file, then the translations."""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# The plural forms each shipped language needs (Qt's rules for it).
PLURAL_FORMS = {"de": 2, "en": 2, "es": 2, "fr": 2}


def placeholders(text):
    return sorted(re.findall(r"%L?[0-9n]", text or ""))


def problems(path, plural_only):
    root = ET.parse(path).getroot()
    language = root.get("language", "")
    forms = PLURAL_FORMS.get(language)
    if forms is None:
        yield f"{path}: language {language!r} has no plural rule here"
        return
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            where = f"{path}: {name}: {source!r}"
            translation = message.find("translation")
            numerus = message.get("numerus") == "yes"
            if plural_only and not numerus:
                yield f"{where}: not a plural text"
                continue
            if translation is None or translation.get("type") in ("unfinished", "obsolete", "vanished"):
                yield f"{where}: unfinished"
                continue
            texts = [f.text for f in translation.iter("numerusform")] if numerus else [translation.text]
            if numerus and len(texts) != forms:
                yield f"{where}: {len(texts)} plural forms, {language} has {forms}"
            for text in texts:
                if not text:
                    yield f"{where}: empty"
                elif placeholders(text) != placeholders(source):
                    yield f"{where}: placeholders of {text!r} differ"


def sources(path, numerus_only=False):
    root = ET.parse(path).getroot()
    return {(c.findtext("name"), m.findtext("source"))
            for c in root.iter("context") for m in c.iter("message")
            if not numerus_only or m.get("numerus") == "yes"}


def texts_in_sources(lupdate, root):
    """What lupdate finds in the sources now, read into a scratch file."""
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "sources.ts")
        subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none",
                        os.path.join(root, "src"), os.path.join(root, "res"), "-ts", path], check=True)
        return sources(path), sources(path, numerus_only=True)


def main(lupdate, root, english, translations):
    found = list(problems(english, plural_only=True))
    every, plurals = texts_in_sources(lupdate, root)
    for path in translations:
        found += list(problems(path, plural_only=False))
        found += [f"{path}: {name}: {source!r}: missing" for name, source in sorted(every - sources(path))]
    found += [f"{english}: {name}: {source!r}: missing" for name, source in sorted(plurals - sources(english))]
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]))
