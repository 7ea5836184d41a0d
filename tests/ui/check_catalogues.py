#!/usr/bin/env python3
"""Checks that the Chinese and Japanese catalogues translate every text that
the window marks for translation, in its class's context.

  check_catalogues.py LUPDATE SOURCE_ROOT

lupdate collects the texts of ui/ (strict: each must have a finished, non-empty
translation in both catalogues) and of the workers in operations/, firmware/
and scripting/ (reported when missing, without failing: their texts belong to
other parts and may change at any time), except the workers' lines that every
run shows, which are checked strictly as well."""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


# Worker lines that every cartridge or firmware run logs.
EVERY_RUN = {("FamicomThread", "Reader in use: "), ("UpdateThread", "Reader in use: ")}


def text_of(element):
    """The element's text with lupdate's <byte value="xd"/> turned back into characters."""
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            value = child.get("value")
            parts.append(chr(int(value[1:], 16) if value.startswith("x") else int(value)))
        parts.append(child.tail or "")
    return "".join(parts)


def messages(path):
    found = {}
    for context in ET.parse(path).getroot().findall("context"):
        name = context.find("name").text
        for message in context.findall("message"):
            translation = message.find("translation")
            found[(name, text_of(message.find("source")))] = (
                text_of(translation) if translation is not None else "",
                translation.get("type") if translation is not None else "unfinished",
            )
    return found


def collected(lupdate, root, folders):
    folders = [os.path.join(root, f) for f in folders if os.path.isdir(os.path.join(root, f))]
    if not folders:
        return {}
    with tempfile.TemporaryDirectory() as scratch:
        ts = os.path.join(scratch, "collected.ts")
        subprocess.run([lupdate, "-silent", "-no-obsolete", *folders, "-ts", ts], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return messages(ts)


def main():
    lupdate, root = sys.argv[1], sys.argv[2]
    catalogues = {name: messages(os.path.join(root, "ui", "translations", name))
                  for name in ("hv3_chs.ts", "hv3_jpn.ts")}
    failures = 0
    for strict, folders in ((True, ["ui"]), (False, ["operations", "firmware", "scripting"])):
        found = collected(lupdate, root, folders)
        if not strict:
            for key in sorted(EVERY_RUN - set(found)):
                print(f"FAIL {key[0]} {key[1]!r} is no longer a text of the workers")
                failures += 1
        for key in sorted(found):
            for name, catalogue in catalogues.items():
                translation, kind = catalogue.get(key, ("", "missing"))
                if translation and kind not in ("unfinished", "missing", "obsolete", "vanished"):
                    continue
                line = f"{name}: {key[0]} {key[1]!r} has no finished translation"
                if strict or key in EVERY_RUN:
                    print("FAIL " + line)
                    failures += 1
                else:
                    print("note " + line)
    print(f"{failures} text(s) of the window without translation")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
