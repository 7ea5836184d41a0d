#!/usr/bin/env python3
"""Builds the Debian package of a build folder, unpacks it into a scratch
folder and checks what a user gets: the package's dependencies, the files in
their places, the installed window starting with its mapper scripts and the
catalogue of the session's language, and the command-line program loading
every installed script.

  installed_program_test.py CMAKE CPACK BUILD_DIR SOURCE_DIR

The package is made as `cpack` makes it, from the same install rules and
package settings, except that the tree is installed by `cmake --install`
first: `cpack` on its own would build every target of the build folder
before installing, which is not a test's business.
"""

import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

CMAKE, CPACK = sys.argv[1:3]
BUILD, SOURCE = (os.path.abspath(p) for p in sys.argv[3:5])
SIZES = (16, 32, 48, 64, 96, 128, 256)


def run(*command, env=None):
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(command)} ended with status {done.returncode}:\n{done.stdout}{done.stderr}")
    return done


def tab_text(catalogue, text):
    """A text of the main window (context TabDialog) as the catalogue
    translates it; the text itself for English (catalogue None)."""
    if catalogue is None:
        return text
    source = os.path.splitext(catalogue)[0] + ".ts"
    root = ET.parse(os.path.join(SOURCE, "ui", "translations", source)).getroot()
    for context in root.findall("context"):
        if context.find("name").text == "TabDialog":
            for message in context.findall("message"):
                if message.find("source").text == text:
                    return message.find("translation").text
    raise AssertionError(f"{catalogue} does not translate {text!r}")


class InstalledProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="holvin-package-")
        stage = os.path.join(cls.scratch.name, "stage")
        out = os.path.join(cls.scratch.name, "package")
        run(CMAKE, "--install", BUILD, "--prefix", "/usr", "--strip", env=dict(os.environ, DESTDIR=stage))
        run(CPACK, "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", out,
            "-D", "CPACK_INSTALL_CMAKE_PROJECTS=", "-D", f"CPACK_INSTALLED_DIRECTORIES={stage};.")
        debs = glob.glob(os.path.join(out, "holvin_*.deb"))
        assert len(debs) == 1, debs
        cls.deb = debs[0]
        cls.root = os.path.realpath(os.path.join(cls.scratch.name, "root"))
        run("dpkg-deb", "-x", cls.deb, cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def path(self, *parts):
        return os.path.join(self.root, "usr", *parts)

    def start(self, command, *arguments, **session):
        """Runs an installed command in a session of the given language."""
        env = {k: v for k, v in os.environ.items()
               if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
        env.update(session, QT_QPA_PLATFORM="offscreen")
        return run(self.path("bin", command), *arguments, env=env).stdout.splitlines()

    def test_dependencies(self):
        fields = run("dpkg-deb", "-f", self.deb, "Package", "Depends").stdout
        self.assertRegex(fields, r"(?m)^Package: holvin$")
        depends = {d.split()[0] for d in re.search(r"(?m)^Depends: (.*)$", fields).group(1).split(", ")}
        for package in ("libc6", "libqt5core5a", "libqt5gui5", "libqt5widgets5", "fonts-wqy-microhei"):
            self.assertIn(package, depends)

    def test_files_in_their_places(self):
        link = self.path("bin", "holvin")
        self.assertEqual(os.readlink(link), "../lib/holvin/holvin")  # relative: works wherever unpacked
        self.assertTrue(os.access(self.path("lib", "holvin", "holvin"), os.X_OK))
        shipped = sorted(os.path.basename(p) for p in glob.glob(os.path.join(SOURCE, "mapper", "*.nut")))
        self.assertTrue(shipped)
        self.assertEqual(sorted(os.listdir(self.path("lib", "holvin", "mapper"))), shipped)
        for name in ("hv3_chs.qm", "hv3_jpn.qm"):
            self.assertTrue(os.path.isfile(self.path("share", "holvin", "translations", name)), name)
        for size in SIZES:
            self.assertTrue(os.path.isfile(self.path("share", "icons", "hicolor", f"{size}x{size}", "apps",
                                                     "holvin.png")), size)
        self.assertTrue(os.path.isfile(self.path("share", "man", "man1", "holvin.1.gz")))
        self.assertTrue(os.path.isfile(self.path("share", "bash-completion", "completions", "holvin")))

    def test_copyright_names_the_licence_of_every_part_it_lists(self):
        with open(self.path("share", "doc", "holvin", "copyright"), encoding="utf-8") as f:
            text = f.read()
        paragraphs = [p for p in text.split("\n\n") if p.strip()]
        self.assertTrue(paragraphs[0].startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        fields = [dict(re.findall(r"(?m)^(\S[^:]*): ?(.*(?:\n .*)*)", p)) for p in paragraphs[1:]]
        licences = {f["License"].split("\n")[0] for f in fields if "Files" not in f}
        for field in (f for f in fields if "Files" in f):
            with self.subTest(files=field["Files"]):
                for pattern in field["Files"].split():
                    self.assertTrue(glob.glob(os.path.join(SOURCE, pattern)), pattern)  # the part still exists
                for licence in field["License"].split("\n")[0].split(" and "):
                    self.assertIn(licence, licences)  # with its text
        self.assertTrue(os.path.isfile(self.path("share", "doc", "holvin", "changelog.gz")))

    def test_menu_entry_starts_the_installed_program(self):
        with open(self.path("share", "applications", "holvin.desktop"), encoding="utf-8") as f:
            entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertTrue(os.path.islink(self.path("bin", entry["Exec"].split()[0])))
        self.assertEqual(entry["Icon"], "holvin")
        # The command as the menu runs it, found through PATH, opens the window.
        env = dict(os.environ, PATH=self.path("bin"), QT_QPA_PLATFORM="offscreen", LANG="C")
        env.pop("LANGUAGE", None), env.pop("LC_ALL", None)
        command = shutil.which(entry["Exec"].split()[0], path=env["PATH"])
        lines = run(command, *entry["Exec"].split()[1:], "--check-start", env=env).stdout.splitlines()
        self.assertEqual(lines[1], "Pages: FC, Update, About")

    def test_readme_links_stay_inside_the_installed_documentation(self):
        docs = self.path("share", "doc", "holvin")
        with open(os.path.join(docs, "README.md"), encoding="utf-8") as f:
            targets = re.findall(r"\]\(([^)#:]+)\)", f.read())
        self.assertIn("docs/mapper-scripts.md", targets)
        for target in targets:
            self.assertTrue(os.path.exists(os.path.join(docs, target)), target)

    def test_every_command_answers_help(self):
        commands = sorted(os.listdir(self.path("bin")))
        self.assertIn("holvin", commands)
        for command in commands:
            with self.subTest(command=command):
                env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
                self.assertIn("--help", run(self.path("bin", command), "--help", env=env).stdout)

    def test_window_starts_with_its_scripts_and_the_sessions_catalogue(self):
        scripts = len([name for name in os.listdir(os.path.join(SOURCE, "mapper"))
                       if name.endswith(".nut") and name[:-4].isdigit()])
        scripts_line = f"Mapper scripts: {self.path('lib', 'holvin', 'mapper')} ({scripts} scripts)"
        catalogues = self.path("share", "holvin", "translations")
        cases = [  # session, catalogue (None: English)
            ({"LANG": "C"}, None),
            ({"LANG": "de_DE.UTF-8"}, None),  # a language that is not shipped
            ({"LANG": "ja_JP.UTF-8"}, "hv3_jpn.qm"),
            ({"LC_ALL": "zh_CN.UTF-8"}, "hv3_chs.qm"),
            ({"LANGUAGE": "en:ja", "LANG": "ja_JP.UTF-8"}, None),
        ]
        for session, catalogue in cases:
            with self.subTest(session=session):
                title, pages, mapper, translation = self.start("holvin", "--check-start", **session)
                self.assertEqual(mapper, scripts_line)
                expected = [tab_text(catalogue, text) for text in ("FC", "Update", "About")]
                self.assertEqual(pages, "Pages: " + ", ".join(expected))
                self.assertTrue(title.startswith(tab_text(catalogue, "Holvin 3.0 build - ")), title)
                if catalogue is None:
                    self.assertEqual(translation, "Translation: none (English)")
                else:
                    self.assertEqual(translation, f"Translation: {os.path.join(catalogues, catalogue)}")
                # The quick look without a window says the same.
                self.assertEqual(self.start("holvin", "--version", **session), [title, mapper, translation])

    def test_command_line_program_loads_every_installed_script(self):
        listing = json.loads("".join(self.start("holvin-cli", "scripts", "--json")))
        self.assertTrue(listing["ok"], listing)
        shipped = sorted(int(os.path.basename(p)[:-4]) for p in glob.glob(os.path.join(SOURCE, "mapper", "*.nut"))
                         if os.path.basename(p)[:-4].isdigit())
        self.assertEqual([s["mapper"] for s in listing["scripts"]], shipped)
        for script in listing["scripts"]:
            with self.subTest(mapper=script["mapper"]):
                self.assertTrue(script["loads"])
                self.assertIn("dump", script["operations"])
                self.assertEqual(os.path.dirname(script["path"]), self.path("lib", "holvin", "mapper"))

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
