// World sections: a room's instances listed in a text file with the section each stands in, so
// that a loader can create them a section at a time around the camera instead of all at room
// start. scr_Divide writes the file of the current room, scr_DivLoad reads it into the caller's
// arrays, and scr_Chunk creates the sections around the caller that are not loaded yet;
// obj_Divide runs the two and follows the camera. No room of the game uses them.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

constexpr double kAll = -3;
// The two-level arrays: element [i, j] is i x 32000 + j.
constexpr int32_t kRow = 32000;

// a div b: both truncated to whole numbers toward zero, and so is the quotient. No caller passes
// a divisor of 0.
Value IntDiv(const Value& a, const Value& b) {
    const int64_t n = int64_t(a.Real()), d = int64_t(b.Real());
    return Value(double(n / d));
}

// The room's file: the working folder, a backslash, the room's name and ".txt"; the file layer
// stores it in the save area.
Value SectionFilePath(Scope& s) {
    return s.self[b::working_directory] + Value("\\") + room_get_name(s, s.self[b::room]) + Value(".txt");
}

// The text before the next comma, then the text after it: the comma's place is kept in pos.
Value NextField(Scope& s) {
    Instance self = s.self;
    self[v::pos] = string_pos(s, ",", self[v::str]);
    const Value field = string_copy(s, self[v::str], 1, self[v::pos] - 1);
    self[v::str] = string_delete(s, self[v::str], 1, self[v::pos]);
    return field;
}

VarRef Flag(Instance self, const Value& column, const Value& row) {
    return self[v::gridloaded][Index(column) * kRow + Index(row)];
}

}  // namespace

QVL_FUNCTION(qvl_Script_scr_Divide) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[v::gridx] = Argument(argc, args, 0);
    self[v::gridy] = Argument(argc, args, 1);
    // 2.
    self[v::file] = file_text_open_write(s, SectionFilePath(s));
    // 3. Every instance of the room, the caller among them, at its start position.
    With(s, kAll, [](Scope& w) {
        Instance caller = w.other;
        Instance one = w.self;
        // 3.1.
        caller[v::sectionx] = IntDiv(one[b::xstart], caller[v::gridx]);
        caller[v::sectiony] = IntDiv(one[b::ystart], caller[v::gridy]);
        // 3.2.
        const Value file = caller[v::file];
        file_text_write_real(w, file, caller[v::sectionx]);
        file_text_write_string(w, file, ",");
        file_text_write_real(w, file, caller[v::sectiony]);
        file_text_write_string(w, file, ",");
        file_text_write_string(w, file, object_get_name(w, one[b::object_index]));
        file_text_write_string(w, file, ",");
        file_text_write_real(w, file, one[b::xstart]);
        file_text_write_string(w, file, ",");
        file_text_write_real(w, file, one[b::ystart]);
        file_text_writeln(w, file);
    });
    // 4.
    file_text_close(s, self[v::file]);
    return result;
}

QVL_FUNCTION(qvl_Script_scr_DivLoad) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value count = Argument(argc, args, 0);
    // 1.
    self[v::Lines] = count;
    self[v::gridx] = Argument(argc, args, 1);
    self[v::gridy] = Argument(argc, args, 2);
    // 2.
    self[v::file] = file_text_open_read(s, SectionFilePath(s));
    // 3.
    for (self[v::i] = 0; self[v::i] < count; self[v::i] += 1) {
        const int32_t i = Index(self[v::i]);
        // 3.1.
        self[v::str] = file_text_read_string(s, self[v::file]);
        file_text_readln(s, self[v::file]);
        // 3.2 to 3.5.
        self[v::sx][i] = real(s, NextField(s));
        self[v::sy][i] = real(s, NextField(s));
        self[v::obj][i] = asset_get_index(s, NextField(s));
        self[v::xs][i] = real(s, NextField(s));
        // 3.6. The rest of the line.
        self[v::ys][i] = real(s, self[v::str]);
    }
    // 4.
    file_text_close(s, self[v::file]);
    // 5. Every flag of the room's grid, the last column and row included.
    for (self[v::i1] = 0; self[v::i1] <= IntDiv(self[b::room_width], self[v::gridx]); self[v::i1] += 1)
        for (self[v::i2] = 0; self[v::i2] <= IntDiv(self[b::room_height], self[v::gridy]); self[v::i2] += 1)
            Flag(self, self[v::i1], self[v::i2]) = 0;
    return result;
}

QVL_FUNCTION(qvl_Script_scr_Chunk) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[v::lines] = Argument(argc, args, 0);
    self[v::gridx] = Argument(argc, args, 1);
    self[v::gridy] = Argument(argc, args, 2);
    // 2.
    self[v::cx] = IntDiv(self[b::x], self[v::gridx]);
    self[v::cy] = IntDiv(self[b::y], self[v::gridy]);
    // 3. The centre first, then the left column top to bottom, the centre column's top and
    // bottom, and the right column top to bottom; the neighbours kept inside the grid.
    static constexpr int kOrder[9][2] = {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    for (const auto& [dx, dy] : kOrder) {
        Value c = self[v::cx], r = self[v::cy];
        if (dx != 0 || dy != 0) {
            c = clamp(s, self[v::cx] + dx, 0, IntDiv(self[b::room_width], self[v::gridx]));
            r = clamp(s, self[v::cy] + dy, 0, IntDiv(self[b::room_height], self[v::gridy]));
        }
        // 4.
        if (!(Flag(self, c, r) == 0)) continue;
        // 4.1. The whole list, in file order.
        for (self[v::i] = 0; self[v::i] < self[v::lines]; self[v::i] += 1) {
            const int32_t i = Index(self[v::i]);
            if (self[v::sx][i] == c && self[v::sy][i] == r)
                instance_create(s, self[v::xs][i], self[v::ys][i], self[v::obj][i]);
        }
        // 4.2.
        Flag(self, c, r) = 1;
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Divide_Create_0) {
    QVL_SCOPE(s);
    CallScript(qvl_Script_scr_DivLoad, s, 5346, 5000, 5000);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Divide_Step_0) {
    QVL_SCOPE(s);
    // 1.
    CallScript(qvl_Script_scr_Chunk, s, 5346, 5000, 5000);
    // 2.
    if (instance_exists(s, obj::obj_Camera)) {
        s.self[b::x] = ObjectVar(obj::obj_Camera, b::x);
        s.self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    }
    return result;
}

}  // namespace game
