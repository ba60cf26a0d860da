#!/usr/bin/env python3
"""Keeps translations/Kestrova_zh_CN.ts complete.

  check   [--lupdate PATH]  list entries that are untranslated or no longer in the sources
                            (runs lupdate on a temporary copy; exit 1 when any)
  pending [--lupdate PATH]  print the untranslated entries as JSON, ready to fill in
  apply FILE.json           write the "translation" of each entry of FILE into the catalogue

Refreshing the catalogue itself: cmake --build build --target update_translations
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, "translations", "Kestrova_zh_CN.ts")
HEADER = '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'


def find_lupdate(given):
    for candidate in (given, shutil.which("lupdate"), "/usr/lib/qt6/bin/lupdate"):
        if candidate and os.path.exists(candidate):
            return candidate
    sys.exit("lupdate not found (install qt6-l10n-tools or pass --lupdate)")


def refreshed_copy(lupdate, folder):
    """The catalogue after lupdate against the current sources, obsolete entries kept."""
    copy = os.path.join(folder, "Kestrova_zh_CN.ts")
    shutil.copyfile(CATALOGUE, copy)
    subprocess.run([lupdate, os.path.join(ROOT, "src"), "-extensions", "cpp,h,ui", "-locations", "none",
                    "-silent", "-ts", copy], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return copy


def entries(path):
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type", "") if translation is not None else "unfinished"
            text = "".join(translation.itertext()) if translation is not None else ""
            yield name, message, kind, text


def describe(context, message):
    source = message.findtext("source")
    comment = message.findtext("comment")
    return {"context": context, "source": source, **({"comment": comment} if comment else {})}


def check(args):
    with tempfile.TemporaryDirectory() as folder:
        copy = refreshed_copy(find_lupdate(args.lupdate), folder)
        untranslated, obsolete = [], []
        for context, message, kind, text in entries(copy):
            if kind in ("vanished", "obsolete"):
                obsolete.append(describe(context, message))
            elif kind == "unfinished" or not text.strip():
                untranslated.append(describe(context, message))
    for title, items in (("untranslated", untranslated), ("obsolete", obsolete)):
        for item in items:
            print(f"{title}: [{item['context']}] {item['source']!r}")
    print(f"{len(untranslated)} untranslated, {len(obsolete)} obsolete")
    return 1 if untranslated or obsolete else 0


def pending(args):
    with tempfile.TemporaryDirectory() as folder:
        copy = refreshed_copy(find_lupdate(args.lupdate), folder)
        todo = [dict(describe(c, m), translation="") for c, m, kind, text in entries(copy)
                if kind not in ("vanished", "obsolete") and (kind == "unfinished" or not text.strip())]
    json.dump(todo, sys.stdout, ensure_ascii=False, indent=1)
    print()
    return 0


def apply(args):
    with open(args.file, encoding="utf-8") as f:
        wanted = {(e["context"], e["source"], e.get("comment")): e["translation"] for e in json.load(f) if e.get("translation")}
    tree = ET.parse(CATALOGUE)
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
            translation.text = wanted[key]
            done.add(key)
    missing = set(wanted) - done
    for key in sorted(missing, key=str):
        print(f"not in the catalogue (run update_translations first): {key}", file=sys.stderr)
    ET.indent(tree, space="    ")
    with open(CATALOGUE, "w", encoding="utf-8") as f:
        f.write(HEADER + ET.tostring(tree.getroot(), encoding="unicode") + "\n")
    print(f"applied {len(done)} translations")
    return 1 if missing else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("check", "pending"):
        p = sub.add_parser(name)
        p.add_argument("--lupdate")
    sub.add_parser("apply").add_argument("file")
    args = parser.parse_args()
    return {"check": check, "pending": pending, "apply": apply}[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
