// The sound group's built-ins called by name through the built-in table, as compiled code calls
// them, on the loopback device of AudioTestSupport.h.
#pragma once

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Function.h"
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

// Calls the built-in's body directly, with its registered argument count, the numbers given (0
// for the rest) and the result preset to 12345 (the call path itself would clear it first); the
// result after the call.
inline double CallBodyOnPresetResult(const char* name, std::initializer_list<double> numbers) {
    const char* found = nullptr;
    BuiltinFunctionPtr function = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Code_Function_Get(fntest::IndexOf(name), &found, &function, &argc, &flag);
    ScriptValue args[16];
    for (ScriptValue& arg : args) Value_MakeReal(&arg, 0.0);
    int32_t i = 0;
    for (double n : numbers) Value_MakeReal(&args[i++], n);
    ScriptValue result;
    Value_MakeReal(&result, 12345.0);
    function(&result, nullptr, nullptr, argc, args);
    return result.real;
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
