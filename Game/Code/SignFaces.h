// The choice of the two side faces of a pseudo-3D sign box that the camera sees. The four corner
// directions from the box's centre cut the circle into one sector per face; the face whose sector
// holds the camera's direction is drawn second, and one of its two neighbours before it, picked by
// a split of the sector. Each sector is tested in two forms, one for a sector that crosses 0
// degrees and one for a sector that does not; the forms exclude each other.
#pragma once

#include "Game/QVL/QVL_Scope.h"

namespace game {

enum class SignFace { LeftBottom, TopRight, LeftTop, BottomRight };

// Trace lines of one handler: per row its test, its split and its four draws (the pair drawn when
// the split holds, then the pair drawn otherwise; a row without a split uses the first pair).
struct SignFaceLines {
    int test[8], split[8], draw[8][4];
};

// draw(face, line) draws one face.
template <class Draw>
void DrawSignFaces(qvl::Scope& s, const qvl::Value& dirTop, const qvl::Value& dirRight, const qvl::Value& dirBottom,
                  const qvl::Value& dirLeft, const qvl::Value& cam, const SignFaceLines& lines, Draw draw) {
    using qvl::Value;
    using F = SignFace;
    auto pair = [&](int row, bool first, F a, F b) {
        draw(a, lines.draw[row][first ? 0 : 2]);
        draw(b, lines.draw[row][first ? 1 : 3]);
    };
    auto line = [&](int row) { s.Line(lines.test[row]); };
    auto split = [&](int row) { s.Line(lines.split[row]); };
    // Bottom-Right's sector.
    line(0);
    if (dirBottom > dirRight && (cam >= dirBottom || cam < dirRight)) pair(0, true, F::LeftBottom, F::BottomRight);
    line(1);
    if (dirBottom < dirRight && cam >= dirBottom && cam < dirRight) {
        split(1);
        if (cam < dirBottom + (dirRight - dirBottom) / 2) pair(1, true, F::LeftBottom, F::BottomRight);
        else pair(1, false, F::TopRight, F::BottomRight);
    }
    // Top-Right's: the crossing form splits at DirRight + (DirRight - DirTop) / 2, not at the middle.
    line(2);
    if (dirRight > dirTop && (cam >= dirRight || cam < dirTop)) {
        split(2);
        if (cam >= dirRight && cam < dirRight + (dirRight - dirTop) / 2) pair(2, true, F::BottomRight, F::TopRight);
        else pair(2, false, F::LeftTop, F::TopRight);
    } else {
        line(3);
        if (dirRight < dirTop && cam >= dirRight && cam < dirTop) {
            split(3);
            if (cam < dirRight + 90) pair(3, true, F::BottomRight, F::TopRight);
            else pair(3, false, F::LeftTop, F::TopRight);
        }
    }
    // Left-Top's.
    line(4);
    if (dirTop > dirLeft && (cam >= dirTop || cam < dirLeft)) {
        pair(4, true, F::LeftBottom, F::LeftTop);
    } else {
        line(5);
        if (dirTop < dirLeft && cam >= dirTop && cam < dirLeft) {
            split(5);
            if (cam < dirTop + (dirLeft - dirTop) / 2) pair(5, true, F::TopRight, F::LeftTop);
            else pair(5, false, F::LeftBottom, F::LeftTop);
        }
    }
    // Left-Bottom's.
    line(6);
    if (dirLeft > dirBottom && (cam >= dirLeft || cam < dirBottom)) {
        split(6);
        if (cam >= dirLeft && cam < dirLeft + 90) pair(6, true, F::LeftTop, F::LeftBottom);
        else pair(6, false, F::BottomRight, F::LeftBottom);
    } else {
        line(7);
        if (dirLeft < dirBottom && cam >= dirLeft && cam < dirBottom) {
            split(7);
            if (cam < dirLeft + (dirBottom - dirLeft) / 2) pair(7, true, F::LeftTop, F::LeftBottom);
            else pair(7, false, F::BottomRight, F::LeftBottom);
        }
    }
}

}  // namespace game
