// Time measured in frames of a target speed. One global source drives the game; layers keep
// sources of their own.
#pragma once

#include <cstdint>

class CTimeSource {
public:
    CTimeSource() { Reset(); }
    void SetFPS(double fps);
    void Reset();
    void Advance();
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }
    double GetTargetFPS() const { return m_targetFPS; }
    int64_t GetElapsed() const { return m_elapsed; }
    int64_t GetLast() const { return m_last; }
    int64_t GetFrameTime() const { return m_frameTime; }

private:
    int64_t m_elapsed = 0;
    int64_t m_last = 0;
    bool m_paused = false;
    double m_targetFPS = 0.0;
    int64_t m_frameTime = 0;
};

// The target when above 0; else 1,000,000 / frame time when a frame was measured; else 30.
double game_speed_fps(const CTimeSource* source);
// The game's time source.
CTimeSource& TimeSource_Game();
