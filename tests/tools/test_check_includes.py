"""Runs tools/check-includes on the small trees in fixtures/ and checks what it reports."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SCRIPT = os.path.join(REPO, "tools", "check-includes")
FIXTURES = os.path.join(HERE, "fixtures")
FAULT = re.compile(r"^(\S+:\d+): (.*)$")


def run(*args, cwd=None):
    return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True,
                          cwd=cwd or REPO)


def check(tree, *args):
    return run("--root", os.path.join(FIXTURES, tree), *args)


def faults(stderr):
    """{file:line: message} for the faults that start a line (not a cycle's indented steps)."""
    return {m.group(1): m.group(2) for m in map(FAULT.match, stderr.splitlines()) if m}


def cycles(stderr):
    """[(folders, {file:line of each step})] in the order reported."""
    found = []
    for line in stderr.splitlines():
        if line.startswith("folder cycle: "):
            found.append((line[len("folder cycle: "):].split(", "), set()))
        elif line.startswith("  ") and found:
            found[-1][1].add(line.split(": ")[0].strip())
    return found


class CleanTree(unittest.TestCase):
    def test_passes_with_one_line(self):
        # The tree holds every allowed kind of include plus ones that must not count: an angle
        # include and a commented-out one that would point up, and an unresolvable "SDL.h".
        result = check("clean")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout,
                         "include check: 11 files, no upward include, no folder cycle\n")
        self.assertEqual(result.stderr, "")

    def test_list_edges_prints_the_folder_graph(self):
        result = check("clean", "--list-edges")
        self.assertEqual(result.returncode, 0, result.stderr)
        edges = {line.split("  (")[0] for line in result.stdout.splitlines()[:-1]}
        self.assertEqual(edges, {
            ". -> app", ". -> backend/sdl",
            "app -> catalogue", "app -> toolkit",
            "app/scene -> app",  # only through "../Session.h", found beside the file
            "backend/sdl -> engine/core",
            "catalogue -> toolkit", "catalogue -> util/text",
            "engine/core -> engine/time",
            "toolkit -> engine/core",
            "util/text -> engine/time",
        })
        self.assertIn("app/scene -> app  (1 include, e.g. app/scene/StartScene.cpp:1)",
                      result.stdout)


class LayerFaults(unittest.TestCase):
    def test_each_upward_or_sideways_include_is_named_by_file_and_line(self):
        result = check("upward")
        self.assertEqual(result.returncode, 1)
        expected = {
            "engine/core/Scene.h:2": "toolkit/Widget.h: engine may not include toolkit",
            "toolkit/Label.h:3": "backend/headless/NullAudio.h: only main may include a backend",
            # spelled "../../toolkit/Label.h", found from the including file's folder
            "backend/sdl/Window.cpp:3": "toolkit/Label.h: backend may not include toolkit",
            "backend/sdl/Window.cpp:4": "backend/headless/NullAudio.h: a backend may include "
                                        "only its own folder backend/sdl/",
            "audio/Sound.cpp:2": "app/Session.h: subsystem may not include app",
            "app/Session.cpp:3": "backend/sdl/Window.h: only main may include a backend",
            "app/Session.cpp:4": "app/scene/StartScene.h: app may not include scene",
        }
        # Exactly these: main including a backend, a backend its own folder and the engine,
        # and subsystems including each other are all allowed.
        self.assertEqual(faults(result.stderr),
                         {loc: "upward include of " + why for loc, why in expected.items()})
        self.assertEqual(cycles(result.stderr), [])
        self.assertIn("7 upward includes", result.stderr.splitlines()[-1])
        self.assertEqual(result.stdout, "")

    def test_a_folder_in_no_layer_is_a_fault(self):
        # appendix/ must not pass for app/; the app including an unknown file adds no fault.
        result = check("unknown")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(faults(result.stderr), {
            "appendix/Notes.cpp:1": "not in a known layer (folder appendix/)",
            "experimental/Probe.h:1": "not in a known layer (folder experimental/)",
        })
        self.assertIn("2 files not in a known layer", result.stderr.splitlines()[-1])


class FolderCycles(unittest.TestCase):
    def test_each_cycle_names_its_folders_and_an_include_for_each_step(self):
        result = check("cycle")
        self.assertEqual(result.returncode, 1)
        # engine/render only points into the first cycle, so it is not part of it.
        self.assertEqual(cycles(result.stderr), [
            (["engine/core", "engine/time"], {"engine/core/Scene.h:3", "engine/time/Clock.h:1"}),
            (["util/a", "util/b", "util/c"],
             {"util/a/A.h:1", "util/b/B.h:1", "util/c/C.h:2"}),
        ])
        self.assertEqual(faults(result.stderr), {})
        self.assertIn("2 folder cycles", result.stderr.splitlines()[-1])


class Invocation(unittest.TestCase):
    def test_missing_root_is_an_error_of_its_own(self):
        result = check("no-such-tree")
        self.assertEqual(result.returncode, 2)
        self.assertIn("no-such-tree", result.stderr)

    def test_default_root_is_the_repos_src_wherever_it_is_run_from(self):
        src = os.path.join(REPO, "src")
        count = sum(name.endswith((".h", ".cpp")) for _, _, names in os.walk(src)
                    for name in names)
        with tempfile.TemporaryDirectory() as elsewhere:
            result = run(cwd=elsewhere)
        self.assertIn(result.returncode, (0, 1), result.stderr)
        summary = (result.stdout + result.stderr).strip().splitlines()[-1]
        self.assertIn(f" {count} files", summary)


if __name__ == "__main__":
    unittest.main()
