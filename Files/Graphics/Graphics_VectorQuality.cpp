/*
 * Keeps one pair of settings for vector sprites that the setters store and the getters return; the
 * reset restores the defaults and also runs with the graphics-level module reset.
 */
#include "Files/Graphics/Graphics_VectorQuality.h"
#include "Platform/ModuleState.h"

namespace {

struct VectorQuality {
    bool antialias = false;
    double level = 1.0;
};
VectorQuality g_quality;

}  // namespace

void VectorQuality_SetAntialias(bool on) { g_quality.antialias = on; }
bool VectorQuality_GetAntialias() { return g_quality.antialias; }

void VectorQuality_SetLevel(double level) {
    // Written so that NaN ends at 0 rather than passing through.
    g_quality.level = level > 1.0 ? 1.0 : (level >= 0.0 ? level : 0.0);
}

double VectorQuality_GetLevel() { return g_quality.level; }
void VectorQuality_Reset() { g_quality = VectorQuality{}; }

namespace {
// Initialising this constant is what registers the reset at start-up.
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, VectorQuality_Reset);
}  // namespace
