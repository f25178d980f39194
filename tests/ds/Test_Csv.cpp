// load_csv: comma-separated files from the save area as grids of strings.
#include "Files/Support/LoadSave.h"
#include "tests/ds/Ds_TestSupport.h"

using namespace dstest;

namespace {

class CsvFiles : public DsFileTest {
protected:
    // The grid of a CSV text as rows "a,b|c,d" (cells the grid made itself show as 0); "-1" when
    // it loads no grid.
    std::string Load(const std::string& bytes) {
        EXPECT_TRUE(LoadSave_WriteFile("data.csv", bytes.data(), uint32_t(bytes.size())));
        const double id = Num("load_csv", "data.csv");
        if (id < 0) return std::to_string(int(id));
        std::string out;
        const int w = int(Num("ds_grid_width", id)), h = int(Num("ds_grid_height", id));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Val cell = Call("ds_grid_get", id, x, y);
                out += std::string(y && !x ? "|" : x ? "," : "") + (cell.kind() == VALUE_STRING ? cell.text() : "0");
            }
        Call("ds_grid_destroy", id);
        return out;
    }
};

}  // namespace

TEST_F(CsvFiles, TextsBecomeGridsOfStrings) {
    struct Case {
        std::string bytes;
        const char* grid;
    };
    const Case cases[] = {
        {"a,b\nc,d\n", "a,b|c,d"},
        {"a,b\r\nc,d\r\n", "a,b|c,d"},
        // Text after the last line break belongs to no line.
        {"a,b\nc,d", "a,b"},
        {"\"a\"\"b\",c\n", "a\"b,c"},
        {"\"1,5\",2\n", "1,5,2"},
        {"ab\"c\"d\n", "abc\"d"},
        // Line breaks inside a quoted cell stay in it.
        {"\"x\ny\",z\r\nw,\"p\r\nq\"\n", "x\ny,z|w,p\r\nq"},
        // Ragged rows: extra cells dropped, missing ones left as the grid made them.
        {"a,b,c\nd\ne,f,g,h\n", "a,b,c|d,0,0|e,f,g"},
        {"a\n\nb\n", "a||b"},
        {"a\n\rb\n", "a||b"},
        {"\n", ""},
        {"", "-1"},
        {"a,b", "-1"},
        {std::string("a\0b\nc\n", 6), "-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Load(c.bytes), c.grid) << c.bytes;
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(CsvFiles, MissingFilesAndNamesThatAreNotTextGiveMinusOne) {
    EXPECT_EQ(Num("load_csv", "nothing_here.csv"), -1);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(Num("load_csv", 5), -1);
    EXPECT_EQ(errors.Take(), "load_csv - parameter should be a filename");
}
