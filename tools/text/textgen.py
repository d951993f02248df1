"""What the table and dialog builders share: the languages, and writing an output or, with
--check, noting that it no longer matches its source."""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]

LANGUAGES = {"en": "En", "de": "De", "ru": "Ru", "ua": "Ua"}


class Outputs:
    def __init__(self, check):
        self.check = check
        self.stale = []

    def put(self, out, text):
        if self.check:
            if not out.exists() or out.read_text(encoding="utf-8") != text:
                self.stale.append(str(out.relative_to(ROOT)))
        else:
            out.parent.mkdir(parents=True, exist_ok=True)
            out.write_text(text, encoding="utf-8")

    def status(self):
        """The exit status: 1, with the list printed, when --check found stale outputs."""
        if self.stale:
            print("out of date:", *self.stale, sep="\n  ")
            return 1
        return 0
