// load_csv: a comma-separated file as a new grid of strings, one row per line, every cell a
// string. A double quote at the start of a cell opens a quoted section, in which commas and line
// breaks are part of the cell; a double quote followed by a comma or the end of the line closes
// it, and two double quotes elsewhere in a cell stand for one. Text after the last line break
// belongs to no line.
#include <string>
#include <vector>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

using CsvRow = std::vector<std::string>;

std::vector<CsvRow> ParseRows(const std::string& text) {
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string cell;
    bool quoted = false, cellStart = true, held = false;
    auto endCell = [&] {
        row.push_back(cell);
        cell.clear();
        cellStart = true;
    };
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (!quoted && (c == '\r' || c == '\n')) {
            // A line feed right after a carriage return is part of the same break.
            if (c == '\n' && i > 0 && text[i - 1] == '\r') continue;
            endCell();
            rows.push_back(std::move(row));
            row.clear();
            held = false;
            continue;
        }
        if (!quoted && c == ',') {
            endCell();
            continue;
        }
        if (c == '"') {
            const char next = i + 1 < n ? text[i + 1] : '\0';
            if (quoted && (next == ',' || next == '\r' || next == '\n' || next == '\0'))
                quoted = false;
            else if (cellStart)
                quoted = true;
            else if (held) {
                cell.push_back('"');
                held = false;
            } else
                held = true;
            cellStart = false;
            continue;
        }
        cell.push_back(c);
        cellStart = false;
    }
    return rows;
}

}  // namespace

int32_t Csv_Load(const char* name) {
    if (!name) return -1;
    uint32_t size = 0;
    uint8_t* data = LoadSave_ReadSaveFile(name, &size);
    if (!data) data = LoadSave_ReadBundleFile(name, &size);
    if (!data) return -1;
    std::string text(reinterpret_cast<const char*>(data), size);
    Mem_Free(data);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    const std::vector<CsvRow> rows = ParseRows(text);
    if (rows.empty()) return -1;
    const auto width = int32_t(rows[0].size());
    const int32_t id = DsGrid_Create(width, int32_t(rows.size()));
    CDS_Grid* grid = DsGrid_Table().Get(id);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size() && int32_t(x) < width; ++x) {
            ScriptValue cell;
            Value_MakeUndefined(&cell);
            Value_MakeString(&cell, rows[y][x].c_str());
            grid->SetCell(int32_t(x), int32_t(y), &cell);
            Value_Free(&cell);
        }
    }
    return id;
}

DS_BUILTIN(F_LoadCsv) {
    Value_SetReal(result, -1);
    if (argc < 1 || Value_Kind(&args[0]) != VALUE_STRING) {
        Error_ShowAction("load_csv - parameter should be a filename", false);
        return;
    }
    Value_SetReal(result, Csv_Load(Value_StringText(&args[0])));
}
