// The registration of the built-in functions, group by group, in the order that fixes their
// indices, and of the built-in variables. A group registers the built-ins of the modules that are
// part of the build; each module that arrives later adds its registration call to its group here.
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

// The built-in variables of instances, of the game and rooms, and of the platform.
void BuiltinVariables_Register();
