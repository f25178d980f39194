#!/usr/bin/env python3
"""Tests of scripts/check_uncalled on small programs of its own, built as the runtime is."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_uncalled")
COMPILE = ["clang++", "-std=c++20", "-c", "-g", "-O1", "-ffunction-sections", "-fdata-sections",
           "-fsanitize=address,undefined"]

# main calls used() directly and through a table of functions, calls inlined_only() only where it
# is inlined, and never calls hook() (which inlines helper()) nor orphan().
PROGRAM = {
    "Files/Base/Base_Calls.h": "int used(int x);\nint hook(int x);\nint orphan(int x);\n",
    "Files/Base/Base_Calls.cpp": """#include "Files/Base/Base_Calls.h"
int used(int x) { return x + 1; }
int helper(int x) { return x * 2; }
int hook(int x) { return helper(x) + 3; }
int orphan(int x) { return x - 1; }
""",
    "Files/Run/Run_Main.cpp": """#include "Files/Base/Base_Calls.h"
int inlined_only(int x) { return x + 7; }
static int (*const table[])(int) = {used};
int main(int argc, char**) { return table[argc & 0](argc) + used(argc) + inlined_only(argc); }
""",
    # A file nothing refers to at all still counts.
    "Game/Game_Alone.cpp": "int alone(int x) { return x * x; }\n",
    "tests/Calls_Test.cpp": '#include "Files/Base/Base_Calls.h"\nint test_main() { return hook(1); }\n',
}


@unittest.skipUnless(shutil.which("clang++") and shutil.which("ld.lld") and shutil.which("readelf"),
                     "needs clang++, ld.lld and readelf")
class CheckUncalled(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.holder = tempfile.TemporaryDirectory()
        root = cls.root = cls.holder.name
        for name, text in PROGRAM.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        objects = {}
        for name in PROGRAM:
            if name.endswith(".cpp"):
                objects[name] = os.path.join(root, os.path.basename(name) + ".o")
                subprocess.run([*COMPILE, "-I", root, os.path.join(root, name), "-o", objects[name]],
                               check=True, cwd=root)
        os.makedirs(os.path.join(root, "build", "tests"))
        shutil.move(objects.pop("tests/Calls_Test.cpp"), os.path.join(root, "build", "tests"))
        cls.archive = os.path.join(root, "libruntime.a")
        subprocess.run(["ar", "rcs", cls.archive, objects["Files/Base/Base_Calls.cpp"],
                        objects["Game/Game_Alone.cpp"]], check=True)
        cls.entry = objects["Files/Run/Run_Main.cpp"]

    @classmethod
    def tearDownClass(cls):
        cls.holder.cleanup()

    def run_check(self, allowed, *extra):
        path = os.path.join(self.root, "hooks.txt")
        with open(path, "w") as f:
            f.write(allowed)
        return subprocess.run([sys.executable, CHECK, "--allow", path, "--root", self.root, *extra,
                               self.entry, self.archive], capture_output=True, text=True)

    def failures(self, result):
        return [line for line in result.stdout.splitlines() if ": " in line and "failure(s)" not in line]

    def test_listed_hooks_and_what_they_call_pass(self):
        result = self.run_check("# hooks\nhook the tests set it up\norphan kept for a test\nalone the tests read it\n")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(self.failures(result), [])
        self.assertIn("4 function(s) the runtime does not call, 3 listed as test hooks", result.stdout)

    def test_each_function_nothing_calls_fails_with_its_file(self):
        cases = [
            ("hook a hook\n", ["Files/Base/Base_Calls.cpp: orphan(int): nothing in the runtime calls it",
                               "Game/Game_Alone.cpp: alone(int): nothing in the runtime calls it"]),
            # Unlisted, the hook fails together with the function it alone calls.
            ("orphan kept\nalone kept\n", ["Files/Base/Base_Calls.cpp: helper(int): nothing in the runtime calls it",
                                            "Files/Base/Base_Calls.cpp: hook(int): nothing in the runtime calls it"]),
        ]
        for allowed, expected in cases:
            with self.subTest(allowed=allowed):
                result = self.run_check(allowed)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(self.failures(result), expected)

    def test_a_listed_function_the_runtime_calls_or_that_is_gone_fails(self):
        result = self.run_check("hook a\norphan b\nalone c\nused stale\nremoved_long_ago gone\n")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.failures(result), [
            f"{self.root}/hooks.txt:4: used: the runtime calls it, or it does not exist",
            f"{self.root}/hooks.txt:5: removed_long_ago: the runtime calls it, or it does not exist",
        ])

    def test_a_hook_without_its_reason_is_refused(self):
        result = self.run_check("hook\n")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("hooks.txt:1: expected '<function> <why only the tests call it>'", result.stderr)

    def test_counts_split_the_tests_callers_from_nothing(self):
        result = self.run_check("hook a\norphan b\nalone c\n", "--tests", os.path.join(self.root, "build", "tests"))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        # hook and helper are reached from the test; orphan and alone from nothing.
        self.assertIn("of them 2 called by the tests only, 2 by nothing", result.stdout)


if __name__ == "__main__":
    unittest.main()
