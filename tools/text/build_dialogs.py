#!/usr/bin/env python3
"""Writes the dialog files assets/Dialogs{En,De,Ru,Ua}/<name>.xml from tools/text/dialogs/<name>.txt.

One source holds a character's whole dialog with its four languages side by side, so the four files
always have the same phases, phrases, links and actions. The layout:

    == any note about the phase            a new phase (phases count from 0, in order)
    1.1                                    a phrase: its id ...
      en: Who goes there?                  ... its line in each language
      de: Wer da?
      ru: Кто идёт?
      ua: Хто йде?
      > 1.2                                an answer leading to phrase 1.2, with its title
        en: A friend.
        de: ...
    go !7 MovingPlantedFromJail            a phrase with an action ("act") and its payload
    bye !5                                 an action without a payload

Lines starting with "#" are comments.

    tools/text/build_dialogs.py            # writes every dialog file
    tools/text/build_dialogs.py --check    # exits 1 when a written file differs from its source
"""
import pathlib
import sys
from xml.sax.saxutils import quoteattr

from textgen import LANGUAGES, ROOT, Outputs

SOURCES = pathlib.Path(__file__).resolve().parent / "dialogs"


def fail(where, message):
    sys.exit(f"{where}: {message}")


def read_source(path):
    phases = []
    phrase = answer = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        where = f"{path.name}:{number}"
        if not raw.strip() or raw.lstrip().startswith("#"):
            continue
        indent = len(raw) - len(raw.lstrip(" "))
        line = raw.strip()
        if line.startswith("=="):
            phases.append([])
            phrase = answer = None
        elif indent == 0:
            if not phases:
                fail(where, "a phrase before the first '==' phase line")
            head, _, payload = line.partition(" ")
            act = None
            payload = payload.strip()
            if payload.startswith("!"):
                act, _, payload = payload[1:].partition(" ")
                payload = payload.strip()
            elif payload:
                fail(where, "after a phrase id only '!act payload' may follow")
            phrase = {"id": head, "act": act, "payload": payload, "text": {}, "answers": [], "where": where}
            phases[-1].append(phrase)
            answer = None
        elif line.startswith(">"):
            if phrase is None:
                fail(where, "an answer outside a phrase")
            answer = {"link": line[1:].strip(), "text": {}, "where": where}
            phrase["answers"].append(answer)
        else:
            language, sep, text = line.partition(":")
            if not sep or language not in LANGUAGES:
                fail(where, "expected 'en|de|ru|ua: text', '> link' or a phrase id")
            target = answer if (answer is not None and indent >= 4) else phrase
            if target is None:
                fail(where, "a text outside a phrase")
            if target is phrase:
                answer = None
            if language in target["text"]:
                fail(where, f"{language} given twice")
            target["text"][language] = text.strip().replace("\\n", "\n")
    for phase in phases:
        for p in phase:
            if p["act"] is None and sorted(p["text"]) != sorted(LANGUAGES):
                fail(p["where"], f"phrase {p['id']} needs a line in every language")
            if p["act"] is not None and p["text"]:
                fail(p["where"], f"phrase {p['id']} has an action: its text is the payload")
            for a in p["answers"]:
                if sorted(a["text"]) != sorted(LANGUAGES):
                    fail(a["where"], f"an answer of {p['id']} needs a title in every language")
    return phases


def attr(text):
    return quoteattr(text).replace("\n", "&#10;")


def render(phases, language):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<section>"]
    for phase in phases:
        lines.append("  <phase>")
        for p in phase:
            text = p["payload"] if p["act"] is not None else p["text"][language]
            act = f' act="{p["act"]}"' if p["act"] is not None else ""
            opening = f'    <phrase id={attr(p["id"])} text={attr(text)}{act}'
            if not p["answers"]:
                lines.append(opening + "/>")
                continue
            lines.append(opening + ">")
            for a in p["answers"]:
                lines.append(f'      <answer text={attr(a["text"][language])} link={attr(a["link"])}/>')
            lines.append("    </phrase>")
        lines.append("  </phase>")
    lines.append("</section>")
    return "\n".join(lines) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    outputs = Outputs(check)
    for source in sorted(SOURCES.glob("*.txt")):
        phases = read_source(source)
        for language, alias in LANGUAGES.items():
            out = ROOT / "assets" / f"Dialogs{alias}" / f"{source.stem}.xml"
            text = render(phases, language)
            outputs.put(out, text)
    return outputs.status()


if __name__ == "__main__":
    sys.exit(main())
