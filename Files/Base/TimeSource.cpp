/*
 * Measures frames either by the microsecond clock or, with a target speed set, as fixed steps.
 * Each Advance moves m_last on even while paused, so paused time never enters the elapsed total
 * later.
 */
#include "Files/Base/TimeSource.h"

#include "Files/Base/Timer.h"

void CTimeSource::SetFPS(double fps) {
    m_targetFPS = fps;
    Reset();
}

void CTimeSource::Reset() {
    m_elapsed = 0;
    m_frameTime = 0;
    m_paused = false;
    m_last = m_targetFPS > 0.0 ? Timer_GetMicroseconds() : 0;
}

void CTimeSource::Advance() {
    int64_t now;
    if (m_targetFPS > 0.0) {
        // A fixed step: the clock is not read.
        double step = 1000000.0 / m_targetFPS;
        // At 60 fps the step is 16666, its fraction dropped; the cap keeps a tiny target from
        // overflowing the cast.
        now = m_last + (step < 9.2e18 ? int64_t(step) : INT64_MAX / 2);
    } else {
        now = Timer_GetMicroseconds();
    }
    m_frameTime = now - m_last;
    if (!m_paused) m_elapsed += m_frameTime;
    m_last = now;
}

double game_speed_fps(const CTimeSource* source) {
    if (source->GetTargetFPS() > 0.0) return source->GetTargetFPS();
    if (source->GetFrameTime() > 0) return 1000000.0 / double(source->GetFrameTime());
    return 30.0;
}

CTimeSource& TimeSource_Game() {
    static CTimeSource source;
    return source;
}
