#!/usr/bin/env python3
"""Keeps the translation catalogues complete.

translations/Kestrova_zh_CN.ts translates every user text into Simplified Chinese.
translations/Kestrova_en.ts holds only the texts whose source is Chinese and gives
them in English, so an English user sees no Chinese, and the English plural forms of
the texts with a count (%n).

  check   [--lupdate PATH]  list entries that are untranslated or no longer in the sources
                            (runs lupdate on temporary copies; exit 1 when any)
  pending [--lupdate PATH]  print the untranslated entries as JSON, ready to fill in
                            (entries of the English catalogue carry "catalogue": "en")
  apply FILE.json           write the "translation" of each entry of FILE into its catalogue
  update  [--lupdate PATH]  refresh the English catalogue from the sources

Refreshing the catalogues: cmake --build build --target update_translations
(it runs "update" for the English one).
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUES = {
    "zh_CN": os.path.join(ROOT, "translations", "Kestrova_zh_CN.ts"),
    "en": os.path.join(ROOT, "translations", "Kestrova_en.ts"),
}
DEFAULT = "zh_CN"
HEADER = '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'
CHINESE = re.compile("[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]")


def find_lupdate(given):
    for candidate in (given, shutil.which("lupdate"), "/usr/lib/qt6/bin/lupdate"):
        if candidate and os.path.exists(candidate):
            return candidate
    sys.exit("lupdate not found (install qt6-l10n-tools or pass --lupdate)")


def write_catalogue(tree, path):
    ET.indent(tree, space="    ")
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER + ET.tostring(tree.getroot(), encoding="unicode") + "\n")


def keep_chinese_sources(path):
    """Drops every message whose source holds no Chinese text and no count (%n), and
    contexts left empty."""
    tree = ET.parse(path)
    root = tree.getroot()
    for context in list(root.iter("context")):
        for message in list(context.iter("message")):
            if not CHINESE.search(message.findtext("source") or "") and message.get("numerus") != "yes":
                context.remove(message)
        if context.find("message") is None:
            root.remove(context)
    write_catalogue(tree, path)


def run_lupdate(lupdate, path, language, keep_obsolete):
    if not os.path.exists(path):
        with open(path, "w", encoding="utf-8") as f:
            f.write(HEADER + f'<TS version="2.1" language="{language}"></TS>\n')
    options = ["-extensions", "cpp,h,ui", "-locations", "none", "-silent"]
    if not keep_obsolete:
        options.append("-no-obsolete")
    subprocess.run([lupdate, os.path.join(ROOT, "src"), *options, "-ts", path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if language == "en":
        keep_chinese_sources(path)


def refreshed_copy(lupdate, folder, language):
    """The catalogue after lupdate against the current sources, obsolete entries kept."""
    copy = os.path.join(folder, os.path.basename(CATALOGUES[language]))
    if os.path.exists(CATALOGUES[language]):
        shutil.copyfile(CATALOGUES[language], copy)
    run_lupdate(lupdate, copy, language, keep_obsolete=True)
    return copy


def entries(path):
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type", "") if translation is not None else "unfinished"
            text = "".join(translation.itertext()) if translation is not None else ""
            yield name, message, kind, text


def describe(context, message, language):
    source = message.findtext("source")
    comment = message.findtext("comment")
    item = {"context": context, "source": source, **({"comment": comment} if comment else {})}
    if message.get("numerus") == "yes":
        item["numerus"] = True  # the translation is a list: one form per plural form of the language
    if language != DEFAULT:
        item["catalogue"] = language
    return item


def check(args):
    lupdate = find_lupdate(args.lupdate)
    untranslated, obsolete = [], []
    with tempfile.TemporaryDirectory() as folder:
        for language in CATALOGUES:
            copy = refreshed_copy(lupdate, folder, language)
            for context, message, kind, text in entries(copy):
                if kind in ("vanished", "obsolete"):
                    obsolete.append((language, describe(context, message, language)))
                elif kind == "unfinished" or not text.strip():
                    untranslated.append((language, describe(context, message, language)))
    for title, items in (("untranslated", untranslated), ("obsolete", obsolete)):
        for language, item in items:
            print(f"{title} ({language}): [{item['context']}] {item['source']!r}")
    print(f"{len(untranslated)} untranslated, {len(obsolete)} obsolete")
    return 1 if untranslated or obsolete else 0


def pending(args):
    lupdate = find_lupdate(args.lupdate)
    todo = []
    with tempfile.TemporaryDirectory() as folder:
        for language in CATALOGUES:
            copy = refreshed_copy(lupdate, folder, language)
            todo += [dict(describe(c, m, language), translation=[] if m.get("numerus") == "yes" else "")
                     for c, m, kind, text in entries(copy)
                     if kind not in ("vanished", "obsolete") and (kind == "unfinished" or not text.strip())]
    json.dump(todo, sys.stdout, ensure_ascii=False, indent=1)
    print()
    return 0


def update(args):
    run_lupdate(find_lupdate(args.lupdate), CATALOGUES["en"], "en", keep_obsolete=False)
    return 0


def apply_to(path, wanted):
    tree = ET.parse(path)
    done = set()
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            key = (name, message.findtext("source"), message.findtext("comment"))
            if key not in wanted:
                continue
            translation = message.find("translation")
            if translation is None:
                translation = ET.SubElement(message, "translation")
            translation.attrib.pop("type", None)
            for form in list(translation):
                translation.remove(form)
            if isinstance(wanted[key], list):
                translation.text = None
                for text in wanted[key]:
                    ET.SubElement(translation, "numerusform").text = text
            else:
                translation.text = wanted[key]
            done.add(key)
    write_catalogue(tree, path)
    return done


def apply(args):
    with open(args.file, encoding="utf-8") as f:
        items = [e for e in json.load(f) if e.get("translation")]
    missing = set()
    applied = 0
    for language, path in CATALOGUES.items():
        wanted = {(e["context"], e["source"], e.get("comment")): e["translation"]
                  for e in items if e.get("catalogue", DEFAULT) == language}
        if not wanted:
            continue
        if language == "en":
            update(argparse.Namespace(lupdate=None))
        done = apply_to(path, wanted)
        if language != "en":  # back to lupdate's own layout, so the file does not churn
            run_lupdate(find_lupdate(None), path, language, keep_obsolete=True)
        applied += len(done)
        missing |= {(language, *key) for key in set(wanted) - done}
    for key in sorted(missing, key=str):
        print(f"not in the catalogue (run update_translations first): {key}", file=sys.stderr)
    print(f"applied {applied} translations")
    return 1 if missing else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("check", "pending", "update"):
        p = sub.add_parser(name)
        p.add_argument("--lupdate")
    sub.add_parser("apply").add_argument("file")
    args = parser.parse_args()
    return {"check": check, "pending": pending, "update": update, "apply": apply}[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
