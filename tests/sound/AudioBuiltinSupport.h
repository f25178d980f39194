// The sound group's built-ins called by name through the built-in table, as compiled code calls
// them, on the loopback device of AudioTestSupport.h.
#pragma once

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Function_Sound.h"
#include "Files/Sound/Audio_Buffer.h"
#include "Files/Sound/Sound_CdAudio.h"
#include "Files/Sound/Sound_Legacy.h"
#include "Files/Sound/Sound_Mci.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/sound/AudioTestSupport.h"

namespace audiotest {

inline void RegisterSoundAndBuffers() {
    Sound_RegisterFunctions();
    Buffer_RegisterFunctions();
}

class AudioBuiltinFixture : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Sound_ResetDebugOverlay();
    }
    void TearDown() override {
        Mci_SetCdResponder(nullptr);
        Mci_SetCommandLog(nullptr);
        Sound_LegacyReset();
        AudioFixture::TearDown();
        Buffer_DeleteAll();
        Ds_ResetAll();
        Sound_ResetDebugOverlay();
    }

    double Num(const fntest::Val& v) { return v.real(); }

    test::ScriptErrorCapture errors;
    fntest::ScopedBuiltins builtins{{"audio_play_sound", RegisterSoundAndBuffers}};
};

}  // namespace audiotest
