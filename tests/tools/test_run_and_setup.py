"""Runs tools/setup and tools/run against stand-ins for the system's commands (dpkg-query, id,
sudo, apt-get, cmake and the app), and checks what they ask of them and what they say."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
BASH = shutil.which("bash")

# Each stand-in writes its command line to calls.log. dpkg-query reports every package installed
# but those in $MISSING; id -u says $FAKE_UID; apt-get exits with $APT_STATUS.
STAND_INS = {
    "dpkg-query": 'echo "dpkg-query $*" >> "$CALLS"\n'
                  'for p in $MISSING; do [ "$p" = "${@: -1}" ] && exit 1; done\n'
                  'printf "install ok installed"\n',
    "id": 'echo "${FAKE_UID:-1000}"\n',
    "sudo": 'echo "sudo $*" >> "$CALLS"\nexec "$@"\n',
    "apt-get": 'echo "apt-get $*" >> "$CALLS"\nexit "${APT_STATUS:-0}"\n',
    "cmake": 'echo "cmake $*" >> "$CALLS"\n',
}


class Commands:
    """A folder of stand-ins on an otherwise bare PATH (only bash, grep and dirname are real)."""

    def __init__(self, folder, without=()):
        self.bin = os.path.join(folder, "bin")
        self.calls = os.path.join(folder, "calls.log")
        os.makedirs(self.bin)
        for name, body in STAND_INS.items():
            if name not in without:
                self.add(name, body)
        for real in ("bash", "grep", "dirname"):
            os.symlink(shutil.which(real), os.path.join(self.bin, real))

    def add(self, name, body):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write("#!" + BASH + "\n" + body)
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)

    def run(self, script, *args, **env):
        environment = {"PATH": self.bin, "CALLS": self.calls, **env}
        return subprocess.run([BASH, os.path.join(REPO, "tools", script), *args],
                              capture_output=True, text=True, env=environment)

    def log(self):
        if not os.path.exists(self.calls):
            return []
        with open(self.calls) as f:
            return [line for line in f.read().splitlines() if not line.startswith("dpkg-query")]


class Setup(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def test_what_it_does_for_each_kind_of_user(self):
        cases = [
            # (name, missing, uid, has sudo, apt status, exit status, calls, said on stderr)
            ("all there", "", "1000", False, 0, 0, [], []),
            ("root installs", "sox espeak-ng", "0", False, 0, 0,
             ["apt-get update -q",
              "apt-get install -y -q --no-install-recommends sox espeak-ng"], []),
            ("sudo installs", "sox", "1000", True, 0, 0,
             ["sudo apt-get update -q", "apt-get update -q",
              "sudo apt-get install -y -q --no-install-recommends sox",
              "apt-get install -y -q --no-install-recommends sox"], []),
            ("no root, no sudo", "sox espeak-ng", "1000", False, 0, 1, [],
             ["neither root nor have sudo",
              "apt-get update && apt-get install --no-install-recommends sox espeak-ng"]),
            ("install fails", "sox", "0", False, 100, 1, ["apt-get update -q"],
             ["could not install sox", "apt-get install --no-install-recommends sox"]),
        ]
        for name, missing, uid, has_sudo, apt, status, calls, said in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                commands = Commands(folder, without=() if has_sudo else ("sudo",))
                result = commands.run("setup", MISSING=missing, FAKE_UID=uid,
                                      APT_STATUS=str(apt))
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(commands.log(), calls)
                for words in said:
                    self.assertIn(words, result.stderr)

    def test_without_dpkg_it_names_every_package(self):
        commands = Commands(self.folder.name, without=("dpkg-query",))
        result = commands.run("setup")
        self.assertEqual(result.returncode, 1)
        self.assertIn("not a Debian system", result.stderr)
        for package in ("libsdl2-dev", "espeak-ng", "cmake"):
            self.assertIn(package, result.stderr)


class Run(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.commands = Commands(self.folder.name)
        self.build = os.path.join(self.folder.name, "build")
        os.makedirs(self.build)
        # The app stand-in says how it was started.
        app = os.path.join(self.build, "merrylarks")
        with open(app, "w") as f:
            f.write("#!" + BASH + '\necho "merrylarks $*" >> "$CALLS"\n')
        os.chmod(app, 0o755)

    def tearDown(self):
        self.folder.cleanup()

    def test_builds_only_the_app_and_its_content(self):
        result = self.commands.run("run", "--screen", "1280x720", BUILD_DIR=self.build,
                                   DISPLAY=":0")
        self.assertEqual(result.returncode, 0, result.stderr)
        calls = self.commands.log()
        builds = [call for call in calls if call.startswith("cmake --build")]
        self.assertEqual(len(builds), 1, calls)
        self.assertTrue(builds[0].endswith("--target merrylarks content"), builds[0])
        self.assertEqual(calls[-1], "merrylarks --screen 1280x720")

    def test_without_a_display_it_runs_a_fresh_tour(self):
        result = self.commands.run("run", BUILD_DIR=self.build)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.commands.log()[-1],
                         "merrylarks --tour " + os.path.join(self.build, "tour"))


if __name__ == "__main__":
    unittest.main()
