// Writes vector sprite data word by word from its binary layout, for the vector tests and the
// fuzz seeds: shapes of squares with solid, gradient and bitmap fills and lines, frames of
// layers, and masks.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace vectortest {

class Words {
public:
    Words& U(uint32_t v) {
        for (int s = 0; s < 32; s += 8) bytes.push_back(uint8_t(v >> s));
        return *this;
    }
    Words& I(int32_t v) { return U(uint32_t(v)); }
    Words& F(float f) {
        uint32_t v;
        memcpy(&v, &f, 4);
        return U(v);
    }
    // A colour word of bytes red, green, blue, alpha.
    Words& Colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        bytes.insert(bytes.end(), {r, g, b, a});
        return *this;
    }
    // m0..m5 and the three words that are not read.
    Words& Matrix(float m0, float m1, float m2, float m3, float m4, float m5) {
        F(m0).F(m1).F(m2).F(m3).F(m4).F(m5);
        return U(0).U(0).U(0);
    }
    Words& Raw(const std::vector<uint8_t>& data) {
        bytes.insert(bytes.end(), data.begin(), data.end());
        while (bytes.size() % 4) bytes.push_back(0);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// A square of `size` twips from the origin as one geometry record: four points, two triangles,
// and with a version of 5 or more the fringe counts (and fringes when asked).
inline void SquareRecord(Words& w, int32_t version, int32_t fill, int32_t line, float size, bool lineGeometry,
                         bool fringes = false) {
    const int32_t fillPoints = lineGeometry ? 0 : 4, fillTriangles = lineGeometry ? 0 : 2;
    const int32_t linePoints = lineGeometry ? 4 : 0, lineTriangles = lineGeometry ? 2 : 0;
    const int32_t fe = fringes && !lineGeometry ? 4 : 0, fo = fringes && !lineGeometry ? 4 : 0;
    w.U(0).I(fill).I(line).I(fillPoints).I(0).I(fillTriangles).I(linePoints).I(lineTriangles);
    if (version >= 5) w.I(fe).I(fo);
    if (version >= 6) w.I(0).I(0);
    auto points = [&] { w.F(0).F(0).F(size).F(0).F(size).F(size).F(0).F(size); };
    if (!lineGeometry) {
        points();
        w.U(0).U(1).U(2).U(0).U(2).U(3);
    } else {
        points();
        w.U(0).U(1).U(2).U(0).U(2).U(3);
    }
    if (fe) {
        w.U(0).U(1).U(1).U(2).U(2).U(3).U(3).U(0);
        w.F(-1).F(-1).F(1).F(-1).F(1).F(1).F(-1).F(1);
    }
}

// The header for a version (bit 31 with a version word from 5 on), with JPEG tables of n bytes.
inline void Header(Words& w, int32_t version, const std::vector<uint8_t>& jpegTables = {}) {
    if (version == 4) {
        w.U(uint32_t(jpegTables.size()));
    } else {
        w.U(0x80000000u | uint32_t(jpegTables.size())).I(version);
    }
    if (!jpegTables.empty()) w.Raw(jpegTables);
}

// Shape item: one subshape with the fills given as written by `fills`, one line colour, one record.
template <typename Fills, typename Record>
void Shape(Words& w, int32_t id, int32_t fillCount, Fills&& fills, int32_t lineCount, uint32_t lineRGBA,
           Record&& record) {
    w.I(1).I(id).F(0).F(0).F(0).F(0).I(1);
    w.I(fillCount).I(lineCount).I(1);
    fills();
    for (int32_t i = 0; i < lineCount; ++i)
        w.Colour(uint8_t(lineRGBA >> 24), uint8_t(lineRGBA >> 16), uint8_t(lineRGBA >> 8), uint8_t(lineRGBA));
    record();
}

// One layer of 25 words: placed at (tx, ty) twips with plain colour terms.
inline void Layer(Words& w, int32_t item, int32_t depth, int32_t clipDepth, float tx, float ty) {
    w.I(1).I(item).I(depth).I(clipDepth);
    w.I(256).I(256).I(256).I(256).I(0).I(0).I(0).I(0);
    w.F(0).F(0).F(0).F(0);
    w.Matrix(1, 0, tx, 0, 1, ty);
}

}  // namespace vectortest
