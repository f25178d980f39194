// Recorded input played back on a running game room: the room is started first, then the
// recording plays frame by frame with the seed fixed, and the state the test hashes after every
// frame is chained.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_State.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Class.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/run/Replay_TestSupport.h"

namespace gametest {

// The script read from its text (a failure of the test if it cannot be read).
inline replaytest::ReplayScript ParsedReplay(const char* text) {
    replaytest::ReplayScript script;
    std::string error;
    EXPECT_TRUE(replaytest::ParseReplay(text, &script, &error)) << error;
    return script;
}

// Every live instance of the room in its order: its id, object and place, after whatever visit
// adds of it.
template <class Visit>
void HashPlaces(replaytest::StateHash* hash, Visit visit) {
    for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) {
        if (i->marked) continue;
        visit(i);
        hash->Add(i->id);
        hash->Add(i->object_index);
        hash->Add(i->x);
        hash->Add(i->y);
    }
}

// step runs one frame; hashFrame adds the frame's state.
template <class Step, class HashFrame>
std::vector<uint64_t> PlayBack(const replaytest::ReplayScript& script, const std::string& recording, Step step,
                               HashFrame hashFrame) {
    fntest::Call("random_set_seed", double(script.seed));
    IO_Reset();
    IO_SetPlaybackFile(recording.c_str());
    IO_OpenRecordFile();
    replaytest::StateHash hash;
    std::vector<uint64_t> frames;
    for (int32_t frame = 0; frame < script.frames; ++frame) {
        step();
        hashFrame(&hash);
        frames.push_back(hash.Value());
    }
    IO_Reset();
    return frames;
}

// PlayBack with the pointer moved to each button message's point just before its frame: the
// recording keeps the buttons, not the pointer.
template <class Step, class HashFrame>
std::vector<uint64_t> PlayBackPointing(const replaytest::ReplayScript& script, const std::string& recording, Step step,
                                       HashFrame hashFrame) {
    int32_t frame = 0;
    auto pointAndStep = [&] {
        ++frame;
        for (const replaytest::InputMessage& m : script.messages)
            if (!m.key && m.frame == frame) Window_SetDevicePosition(0, m.x, m.y);
        step();
    };
    return PlayBack(script, recording, pointAndStep, hashFrame);
}

}  // namespace gametest
