// Recorded input played back on a running game room: the room is started first, then the
// recording plays frame by frame with the seed fixed, and the state the test hashes after every
// frame is chained.
#pragma once

#include <string>
#include <vector>

#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_State.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/run/Replay_TestSupport.h"

namespace gametest {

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

}  // namespace gametest
