/*
 * Keeps a path as control points and turns them into a polyline whose points carry their running
 * distance from the start. The editing methods change the control points or a setting, then call
 * Compute, which rebuilds the polyline, the length and the time from nothing. GetPosition reads
 * only that derived data, so a new editing method must end with Compute too. Whole-path transforms
 * work about the centre that Centre finds, except Shift and Reverse.
 */
#include "Files/Path/Path_Class.h"

#include <algorithm>
#include <cmath>

namespace {

// GetPoint returns this by reference, so it must outlive the call.
const PathPoint kZeroPoint{0.0f, 0.0f, 0.0f};

PathPoint Midpoint(const PathPoint& a, const PathPoint& b) {
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.speed + b.speed) / 2.0f};
}

// Left squared to spare a root; compare it with a squared limit, as Piece does with 16 for 4
// pixels.
float SquaredDistance(const PathPoint& a, const PathPoint& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

}  // namespace

// The kind is stored as given, unlike in SetKind; Compute treats whatever is not kSmooth as
// straight. A negative count gives an empty path.
void CPath::LoadFromData(int32_t kind, bool closed, int32_t precision, const PathPoint* points, int32_t count) {
    m_kind = kind;
    m_closed = closed;
    // The same bounds as the setter: a deeper subdivision would only cost memory.
    m_precision = std::clamp(precision, 0, kPrecisionLimit);
    m_points.assign(points, points + std::max(count, 0));
    Compute();
}

void CPath::Assign(const CPath& other) {
    if (&other == this) return;
    m_kind = other.m_kind;
    m_closed = other.m_closed;
    m_precision = other.m_precision;
    m_points = other.m_points;
    Compute();
}

// Kind, closedness and precision survive; Compute on the empty list sets length and time to zero.
void CPath::Clear() {
    m_points.clear();
    m_points.shrink_to_fit();
    m_computed.clear();
    m_computed.shrink_to_fit();
    Compute();
}

int32_t CPath::AddPoint(float x, float y, float speed) {
    InsertPoint(GetNumber(), x, y, speed);
    return GetNumber() - 1;
}

void CPath::AppendPoints(const std::vector<PathPoint>& points) {
    m_points.insert(m_points.end(), points.begin(), points.end());
    Compute();
}

// An index equal to the number of points appends, which AddPoint relies on; one outside that range
// changes nothing.
void CPath::InsertPoint(int32_t index, float x, float y, float speed) {
    if (index < 0 || index > GetNumber()) return;
    // Room for the new point and five more, as the table always grew.
    if (m_points.size() == m_points.capacity()) m_points.reserve(m_points.size() + 6);
    m_points.insert(m_points.begin() + index, PathPoint{x, y, speed});
    Compute();
}

void CPath::ChangePoint(int32_t index, float x, float y, float speed) {
    if (index < 0 || index >= GetNumber()) return;
    m_points[size_t(index)] = PathPoint{x, y, speed};
    Compute();
}

void CPath::DeletePoint(int32_t index) {
    if (index < 0 || index >= GetNumber()) return;
    m_points.erase(m_points.begin() + index);
    Compute();
}

void CPath::Append(const CPath* other) {
    if (!other || other->m_points.empty()) return;
    // A copy first: a path may be appended to itself.
    const std::vector<PathPoint> added = other->m_points;
    m_points.insert(m_points.end(), added.begin(), added.end());
    Compute();
}

void CPath::Reverse() {
    if (m_points.size() < 2) return;
    std::reverse(m_points.begin(), m_points.end());
    Compute();
}

void CPath::Shift(float dx, float dy) {
    for (PathPoint& p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    Compute();
}

// The middle of the bounding box, not the mean of the points: x values 0, 10 and 10 give 5. With
// no points the starting limits cancel out and the result is (0, 0).
void CPath::Centre(float* cx, float* cy) const {
    float left = 1e8f, right = -1e8f, top = 1e8f, bottom = -1e8f;
    for (const PathPoint& p : m_points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    *cx = (left + right) / 2.0f;
    *cy = (top + bottom) / 2.0f;
}

void CPath::Mirror() {
    float cx, cy;
    Centre(&cx, &cy);
    for (PathPoint& p : m_points) p.x = -(p.x - cx) + cx;
    Compute();
}

void CPath::Flip() {
    float cx, cy;
    Centre(&cx, &cy);
    for (PathPoint& p : m_points) p.y = -(p.y - cy) + cy;
    Compute();
}

// With y growing downwards a positive angle turns counter-clockwise: at 90 degrees an offset of
// (10, 0) becomes (0, -10).
void CPath::Rotate(float degrees) {
    float cx, cy;
    Centre(&cx, &cy);
    const float a = degrees * 3.1415927f / 180.0f;
    const float c = float(std::cos(double(a))), s = float(std::sin(double(a)));
    for (PathPoint& p : m_points) {
        // Both offsets are taken before p.x is overwritten, since the new y needs the old x.
        const float x = p.x - cx, y = p.y - cy;
        p.x = c * x + s * y + cx;
        p.y = c * y - s * x + cy;
    }
    Compute();
}

void CPath::Rescale(float sx, float sy) {
    float cx, cy;
    Centre(&cx, &cy);
    for (PathPoint& p : m_points) {
        p.x = (p.x - cx) * sx + cx;
        p.y = (p.y - cy) * sy + cy;
    }
    Compute();
}

void CPath::SetKind(int32_t kind) {
    m_kind = (kind == kSmooth) ? kSmooth : kStraight;
    Compute();
}

void CPath::SetClosed(bool closed) {
    m_closed = closed;
    Compute();
}

void CPath::SetPrecision(int32_t precision) {
    m_precision = std::clamp(precision, 0, kPrecisionLimit);
    Compute();
}

// The reference points into the table, so an edit of the path can leave it dangling.
const PathPoint& CPath::GetPoint(int32_t index) const {
    return (index >= 0 && index < GetNumber()) ? m_points[size_t(index)] : kZeroPoint;
}

// Takes t as a fraction of the length, not of the time, and holds it to the ends. With distances
// 0, 10 and 30, t = 0.5 gives d = 15, a quarter of the way along the second segment.
PathPoint CPath::GetPosition(float t) const {
    const int32_t count = GetComputedCount();
    if (count == 0) return {0.0f, 0.0f, 100.0f};
    const PathComputedPoint& first = m_computed.front();
    if (count == 1 || m_length == 0.0f || t <= 0.0f) return {first.x, first.y, first.speed};
    if (t >= 1.0f) {
        const PathComputedPoint& last = m_computed.back();
        return {last.x, last.y, last.speed};
    }
    const float d = m_length * t;
    // The search stops at the last but one point, so that i + 1 stays a valid index.
    int32_t i = 0;
    while (i + 1 <= count - 2 && m_computed[size_t(i + 1)].distance <= d) ++i;
    const PathComputedPoint& a = m_computed[size_t(i)];
    const PathComputedPoint& b = m_computed[size_t(i + 1)];
    if (b.distance == a.distance) return {a.x, a.y, a.speed};
    const float f = (d - a.distance) / (b.distance - a.distance);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.speed + (b.speed - a.speed) * f};
}

// The distance is a placeholder until Compute fills it in.
void CPath::AddComputed(const PathPoint& p) { m_computed.push_back({p.x, p.y, p.speed, 0.0f}); }

void CPath::ComputeStraight() {
    for (const PathPoint& p : m_points) AddComputed(p);
    if (m_closed && !m_points.empty()) AddComputed(m_points.front());
}

// Halves a quadratic curve from a to c with control point b. Only the middle m is added, between
// the two recursive calls, so points come out in order along the curve; the ends are left to the
// caller. For (0, 0), (10, 0), (10, 10), m is (7.5, 2.5). Depth d adds at most 2^d - 1 points.
void CPath::Piece(int32_t depth, PathPoint a, PathPoint b, PathPoint c) {
    if (depth == 0) return;
    const PathPoint m{(a.x + 2.0f * b.x + c.x) / 4.0f, (a.y + 2.0f * b.y + c.y) / 4.0f,
                      (a.speed + 2.0f * b.speed + c.speed) / 4.0f};
    // A control point within 4 pixels of an end needs no finer pieces on that side.
    if (SquaredDistance(a, b) > 16.0f) Piece(depth - 1, a, Midpoint(a, b), m);
    AddComputed(m);
    if (SquaredDistance(b, c) > 16.0f) Piece(depth - 1, m, Midpoint(b, c), c);
}

// Each curve runs between the midpoints on either side of a control point, so neighbouring curves
// join without a corner.
void CPath::ComputeSmooth() {
    const int32_t n = GetNumber();
    if (n == 0) return;
    if (!m_closed) AddComputed(m_points.front());
    // An open path of 4 points bends around points 1 and 2 and adds its two ends as they are; a
    // closed one bends around 1, 2, 3 and, through the modulo, 0.
    const int32_t last = m_closed ? n : n - 2;
    for (int32_t i = 1; i <= last; ++i) {
        const PathPoint& prev = m_points[size_t((i - 1) % n)];
        const PathPoint& cur = m_points[size_t(i % n)];
        const PathPoint& next = m_points[size_t((i + 1) % n)];
        Piece(m_precision, Midpoint(prev, cur), cur, Midpoint(cur, next));
    }
    if (m_closed) {
        // At precision 0 Piece adds nothing, so a closed path can be empty here.
        if (!m_computed.empty()) m_computed.push_back(m_computed.front());
    } else {
        AddComputed(m_points.back());
    }
}

void CPath::Compute() {
    m_computed.clear();
    if (m_kind == kSmooth)
        ComputeSmooth();
    else
        ComputeStraight();
    // Reset before the early return, so that an empty path has no length or time left over.
    m_length = 0.0f;
    m_time = 0.0f;
    if (m_computed.empty()) return;
    m_computed.front().distance = 0.0f;
    for (size_t i = 1; i < m_computed.size(); ++i) {
        const PathComputedPoint& previous = m_computed[i - 1];
        PathComputedPoint& point = m_computed[i];
        const float dx = point.x - previous.x, dy = point.y - previous.y;
        const float s = float(std::sqrt(double(dx) * dx + double(dy) * dy));
        m_length += s;
        point.distance = m_length;
        // Speed 100 covers one unit of length per unit of time: 60 units between speeds 100 and
        // 300 average 200 and take 30.
        const float average = (previous.speed + point.speed) / 2.0f;
        // Standing still between two points takes for ever.
        m_time += average == 0.0f ? INFINITY : s / (average / 100.0f);
    }
}
