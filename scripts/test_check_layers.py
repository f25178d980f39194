#!/usr/bin/env python3
"""Tests of scripts/check_layers on small trees of its own."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers")

LAYERS = """# lowest first
1 Platform  the bottom
2 Base      above it
3 Code      one level
3 Object    the same level
4 Run       the top of the runner
5 Win32     the host
"""


class CheckLayers(unittest.TestCase):
    def tree(self, files, layers=LAYERS):
        holder = tempfile.TemporaryDirectory()
        self.addCleanup(holder.cleanup)
        root = holder.name
        os.makedirs(os.path.join(root, "scripts"))
        with open(os.path.join(root, "scripts", "layers.txt"), "w") as f:
            f.write(layers)
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        return root

    def run_check(self, root, *extra):
        return subprocess.run([sys.executable, CHECK, "--root", root, *extra], capture_output=True, text=True)

    def test_downward_and_same_level_includes_pass(self):
        root = self.tree({
            "Files/Code/Code_A.cpp": '#include "Files/Object/Object_B.h"\n#include "Files/Base/Base_C.h"\n',
            "Files/Object/Object_B.h": '#include "Files/Code/Code_A.h"\n#include "Platform/P.h"\n',
            "Win32/Main.cpp": '#include "Files/Run/Run_D.h"\n#include <SDL2/SDL.h>\n',
        })
        result = self.run_check(root)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(result.stdout, "")

    def test_an_upward_include_fails_with_its_line_and_areas(self):
        root = self.tree({
            "Platform/Memory.cpp": '#include "Platform/Memory.h"\n\n#include "Files/Base/Console.h"\n',
            "Files/Object/Object_B.cpp": '// a comment\n  #  include "Files/Run/Run_D.h"\n',
        })
        result = self.run_check(root)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(), [
            'Files/Object/Object_B.cpp:2: #  include "Files/Run/Run_D.h": Object (level 3) includes Run (level 4)',
            'Platform/Memory.cpp:3: #include "Files/Base/Console.h": Platform (level 1) includes Base (level 2)',
            "2 include(s) from a lower area into a higher one",
        ])

    def test_report_mode_lists_but_passes(self):
        root = self.tree({"Files/Base/Base_C.cpp": '#include "Win32/Main.h"\n'})
        result = self.run_check(root, "--report")
        self.assertEqual(result.returncode, 0)
        self.assertIn("Base (level 2) includes Win32 (level 5)", result.stdout)

    def test_an_include_beside_the_source_counts_from_its_folder(self):
        root = self.tree({
            "Files/Code/Code_A.cpp": '#include "../Run/Run_D.h"\n#include "Code_A.h"\n',
            "Files/Run/Run_D.h": "",
            "Files/Code/Code_A.h": "",
        })
        result = self.run_check(root)
        self.assertEqual(result.returncode, 1)
        self.assertIn('Files/Code/Code_A.cpp:1: #include "../Run/Run_D.h": Code (level 3) includes Run (level 4)',
                      result.stdout)

    def test_an_area_missing_from_the_list_fails(self):
        root = self.tree({"Files/Sound/Sound_A.cpp": "", "Files/Code/Code_A.cpp": '#include "Files/Font/Font_A.h"\n'})
        result = self.run_check(root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("Files/Sound/Sound_A.cpp: area Sound is not in scripts/layers.txt", result.stdout)
        self.assertIn("area Font is not in scripts/layers.txt", result.stdout)

    def test_a_malformed_list_is_refused(self):
        for layers in ("Platform the bottom\n", "1 Platform a\n2 Platform b\n"):
            with self.subTest(layers=layers):
                result = self.run_check(self.tree({}, layers))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("layers.txt:", result.stderr)

    LIBRARIES = LAYERS + """library SDL  Win32,Run  SDL2/ SDL.h
library GL   Object     GL/ EGL/
"""

    def test_a_library_header_outside_its_areas_fails_with_its_line(self):
        root = self.tree({
            "Win32/Main.cpp": '#include <SDL2/SDL.h>\n',
            "Files/Run/Run_D.cpp": '#include "SDL.h"\n#include <cstdio>\n',
            "Files/Object/Object_B.h": '#include <GL/glcorearb.h>\n#include <EGL/egl.h>\n',
            "Files/Code/Code_A.cpp": '#include <stdio.h>\n#include "Files/Object/Object_B.h"\n  # include <SDL2/SDL_events.h>\n',
            "Platform/P.cpp": '#include <GL/gl.h>\n',
        }, self.LIBRARIES)
        result = self.run_check(root)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(), [
            "Files/Code/Code_A.cpp:3: # include <SDL2/SDL_events.h>: SDL header in Code (allowed in Win32, Run)",
            "Platform/P.cpp:1: #include <GL/gl.h>: GL header in Platform (allowed in Object)",
            "2 library header(s) outside the areas allowed them",
        ])

    def test_a_library_header_and_an_upward_include_are_counted_apart(self):
        root = self.tree({"Files/Base/Base_C.cpp": '#include "Win32/Main.h"\n#include <SDL.h>\n'}, self.LIBRARIES)
        result = self.run_check(root, "--report")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.splitlines()[-2:], [
            "1 include(s) from a lower area into a higher one",
            "1 library header(s) outside the areas allowed them",
        ])

    def test_a_library_allowed_one_file_of_an_area_is_refused_in_its_siblings(self):
        layers = LAYERS + "library AL  Object/Object_Backend.cpp,Win32  AL/\n"
        root = self.tree({
            "Files/Object/Object_Backend.cpp": '#include <AL/al.h>\n',
            "Files/Object/Object_B.cpp": '#include <AL/al.h>\n',
            "Files/Object/Deeper/Object_Backend.cpp": '#include <AL/alc.h>\n',
            "Win32/Sound.cpp": '#include <AL/al.h>\n',
        }, layers)
        result = self.run_check(root)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(), [
            "Files/Object/Deeper/Object_Backend.cpp:1: #include <AL/alc.h>: AL header in Object"
            " (allowed in Object/Object_Backend.cpp, Win32)",
            "Files/Object/Object_B.cpp:1: #include <AL/al.h>: AL header in Object"
            " (allowed in Object/Object_Backend.cpp, Win32)",
            "2 library header(s) outside the areas allowed them",
        ])

    def test_a_malformed_library_line_is_refused(self):
        for line in ("library SDL Win32\n", "library SDL Win32,Nowhere SDL2/\n", "library SDL Nowhere/A.cpp SDL2/\n"):
            with self.subTest(line=line):
                result = self.run_check(self.tree({}, LAYERS + line))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("layers.txt:8:", result.stderr)


if __name__ == "__main__":
    unittest.main()
