#!/usr/bin/env python3
"""Writes the text tables under assets/Localization from the sources in tools/text/tables.

A source holds every entry once with its four languages side by side, so no language can lose a
key. An entry is a "[key]" line followed by one line per language: "en = text", "de = ...",
"ru = ...", "ua = ...". "\\n" in a text is a line break. Notepad entries write the title and the
body as "title || body". Lines starting with "#" are comments.

    tools/text/build_tables.py            # writes every table
    tools/text/build_tables.py --check    # exits 1 when a written table differs from its source
"""
import pathlib
import sys
from xml.sax.saxutils import quoteattr

from textgen import LANGUAGES, ROOT, Outputs

SOURCES = pathlib.Path(__file__).resolve().parent / "tables"
# source name -> (asset base name, element holding the entries, entry shape)
TABLES = {
    "ui.txt": ("UI", None, "value"),
    "items.txt": ("Items", "inv", "value"),
    "names.txt": ("Names", None, "value"),
    "help.txt": ("Help", None, "value"),
    "saves.txt": ("Saves", None, "value"),
    "notepad.txt": ("Notepad", None, "phase"),
}


def read_source(path):
    entries, key = [], None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        where = f"{path.name}:{number}"
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1]
            if any(k == key for k, _ in entries):
                sys.exit(f"{where}: [{key}] is repeated")
            entries.append((key, {}))
            continue
        language, sep, text = line.partition("=")
        language = language.strip()
        if not sep or key is None or language not in LANGUAGES:
            sys.exit(f"{where}: expected '[key]' or 'en|de|ru|ua = text'")
        texts = entries[-1][1]
        if language in texts:
            sys.exit(f"{where}: {language} given twice for [{key}]")
        texts[language] = text.strip().replace("\\n", "\n")
    for key, texts in entries:
        missing = [l for l in LANGUAGES if l not in texts]
        if missing:
            sys.exit(f"{path.name}: [{key}] has no {', '.join(missing)}")
    return entries


def attr(text):
    return quoteattr(text).replace("\n", "&#10;")


def render(entries, language, holder, shape):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<section>"]
    indent = "  "
    if holder:
        lines.append(f"  <{holder}>")
        indent = "    "
    for key, texts in entries:
        text = texts[language]
        if shape == "phase":
            head, sep, body = text.partition("||")
            if not sep:
                sys.exit(f"notepad [{key}] ({language}) needs 'title || body'")
            lines.append(f"{indent}<{key} head={attr(head.strip())} content={attr(body.strip())}/>")
        else:
            lines.append(f"{indent}<{key} value={attr(text)}/>")
    if holder:
        lines.append(f"  </{holder}>")
    lines.append("</section>")
    return "\n".join(lines) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    outputs = Outputs(check)
    for source, (base, holder, shape) in TABLES.items():
        entries = read_source(SOURCES / source)
        for language, alias in LANGUAGES.items():
            out = ROOT / "assets" / "Localization" / f"{base}{alias}.xml"
            text = render(entries, language, holder, shape)
            outputs.put(out, text)
    return outputs.status()


if __name__ == "__main__":
    sys.exit(main())
