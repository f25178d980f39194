// A path: points with a speed at each, turned into a dense list of computed points (straight or
// smoothed) with the distance along the path at each, so that a position from 0 to 1 maps to a
// place on the path in proportion to its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PathPoint {
    float x, y, speed;
};

struct PathComputedPoint {
    float x, y, speed, distance;
};

class CPath {
public:
    // Kind 0 straight, 1 smooth.
    static constexpr int32_t kStraight = 0;
    static constexpr int32_t kSmooth = 1;
    static constexpr int32_t kPrecisionLimit = 8;

    // Fills the path from its PATH record (already checked to lie inside the data).
    void LoadFromData(int32_t kind, bool closed, int32_t precision, const PathPoint* points, int32_t count);
    void Assign(const CPath& other);
    void Clear();

    int32_t AddPoint(float x, float y, float speed);
    // Adds many points at the end with one recomputation (the motion planners' paths).
    void AppendPoints(const std::vector<PathPoint>& points);
    void InsertPoint(int32_t index, float x, float y, float speed);
    void ChangePoint(int32_t index, float x, float y, float speed);
    void DeletePoint(int32_t index);
    void Append(const CPath* other);
    void Reverse();
    void Shift(float dx, float dy);
    void Mirror();
    void Flip();
    void Rotate(float degrees);
    void Rescale(float sx, float sy);
    void SetKind(int32_t kind);
    void SetClosed(bool closed);
    void SetPrecision(int32_t precision);

    int32_t GetNumber() const { return int32_t(m_points.size()); }
    int32_t GetKind() const { return m_kind; }
    bool GetClosed() const { return m_closed; }
    int32_t GetPrecision() const { return m_precision; }
    float GetLength() const { return m_length; }
    float GetTime() const { return m_time; }
    // A shared point of zeros outside 0 to count - 1.
    const PathPoint& GetPoint(int32_t index) const;
    int32_t GetComputedCount() const { return int32_t(m_computed.size()); }
    const PathComputedPoint& GetComputed(int32_t index) const { return m_computed[size_t(index)]; }

    // The place at position t (0 start, 1 end) with its speed factor.
    PathPoint GetPosition(float t) const;
    float GetX(float t) const { return GetPosition(t).x; }
    float GetY(float t) const { return GetPosition(t).y; }
    float GetSpeed(float t) const { return GetPosition(t).speed; }

private:
    // Computed points, then length and time, after every change.
    void Compute();
    void ComputeStraight();
    void ComputeSmooth();
    void Piece(int32_t depth, PathPoint a, PathPoint b, PathPoint c);
    void AddComputed(const PathPoint& p);
    void Centre(float* cx, float* cy) const;

    std::vector<PathPoint> m_points;
    std::vector<PathComputedPoint> m_computed;
    int32_t m_kind = kStraight;
    bool m_closed = true;
    int32_t m_precision = 4;
    float m_length = 0.0f;
    float m_time = 0.0f;
};
