// SEAM: the registration of the built-in functions, group by group, in the order that fixes their
// indices. Each group's functions belong to the module of their area (maths and strings, graphics,
// files, data structures, sound, physics, ...); a group registers what of it is part of the
// build, and the later modules add their registration call to their group here.
#pragma once

enum class FunctionGroup {
    HighScore,
    Game,
    Math,
    Graphic,
    Action,
    File,
    Resource,
    Interaction,
    ThreeD,
    Particle,
    Misc,
    DataStructures,
    Sound,
    Physics,
    Gamepad,
    Buffers,
    Networking,
    Shaders,
    Tazu,
};

void FunctionGroup_Register(FunctionGroup group);
