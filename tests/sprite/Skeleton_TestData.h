// A small skeleton for the skeleton tests and the fuzz seeds: its atlas text (a 16 x 8 page
// "hero.png" with a red and a blue 8 x 8 region) and its JSON description.
#pragma once

namespace skeletontest {

inline const char* const kAtlas =
    "hero.png\n"
    "size: 16,8\n"
    "format: RGBA8888\n"
    "filter: Nearest,Nearest\n"
    "repeat: none\n"
    "red\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 8, 8\n"
    "  orig: 8, 8\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "blue\n"
    "  rotate: false\n"
    "  xy: 8, 0\n"
    "  size: 8, 8\n"
    "  orig: 8, 8\n"
    "  offset: 0, 0\n"
    "  index: -1\n";

// The root at the skeleton's position; the arm 10 to its right. Slots: a red square on the root,
// a blue square 4 along the arm, a red mesh triangle below left, a 10 x 10 box around the root.
inline const char* const kSkeleton = R"({
  "skeleton": {"width": 40, "height": 40},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "length": 20, "x": 10}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "red"},
    {"name": "hand", "bone": "arm", "attachment": "blue"},
    {"name": "mesh", "bone": "root", "attachment": "tri"},
    {"name": "hit", "bone": "root", "attachment": "box"}
  ],
  "skins": {
    "default": {
      "body": {"red": {"width": 8, "height": 8}},
      "hand": {"blue": {"x": 4, "width": 8, "height": 8}},
      "mesh": {"tri": {"type": "mesh", "path": "red", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                       "vertices": [-20, -12, -12, -12, -20, -20], "hull": 3}},
      "hit": {"box": {"type": "boundingbox", "vertexCount": 4, "vertices": [-5, -5, 5, -5, 5, 5, -5, 5]}}
    },
    "alt": {
      "body": {"red": {"path": "blue", "width": 8, "height": 8}}
    }
  },
  "events": {"step": {"int": 3, "float": 1.5, "string": "hi"}},
  "animations": {
    "spin": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
      "events": [{"time": 0.5, "name": "step"}]
    },
    "move": {
      "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 10, "y": 0}]}}
    }
  }
})";

}  // namespace skeletontest
