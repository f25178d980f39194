/*
 * Keeps models in a table indexed by id and turns their command lists into drawings. Commands
 * arrive one at a time through AddCommand or all at once through Parse, and the save functions
 * write the same text that Parse reads. Draw looks for a recording made for the given texture; if
 * none can be used, it makes one the current recorder, replays the commands into it and clears the
 * current recorder before drawing. Clearing or loading a model drops its recordings along with its
 * commands.
 */
#include "Files/Graphics/Graphics_3D_Model.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitive3D.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Support/LoadSave.h"
#include "Platform/Double.h"
#include "Platform/MemoryManager.h"

namespace {

// The first line of the text form. Parse compares with the literal text "100", so the two must
// change together.
constexpr int32_t kModelFormat = 100;
// Larger texture values are not looked up as pages; Draw reuses their recordings without comparing
// identities, as it does for -1.
constexpr intptr_t kModelLastPage = 16384;

// The position is the model's id. A destroyed model leaves a null entry, so the other ids stay
// valid.
std::vector<std::unique_ptr<C3DModel>> g_models;

// Picks the union member by the kind's slot rule; reading the other one would show an integer's
// bits as a float.
double AsNumber(const ModelCommand& c, int32_t slot) {
    return ModelCommand_IsIntegerSlot(c.kind, slot) ? double(c.values[slot].i) : double(c.values[slot].f);
}

// What a page value held when a recording was made: null for no page.
const void* PageIdentity(intptr_t texture) {
    // The range is tested before the cast to 32 bits, so a large value cannot be cut down to a
    // valid page number.
    if (texture < 0 || texture > kModelLastPage || !Texture_Exists(int32_t(texture))) return nullptr;
    return texture_get(int32_t(texture));
}

// ---- reading the text form --------------------------------------------------------------

bool EndsLine(uint8_t c) { return c == '\r' || c == '\n' || c == 0; }

// The next line, after any run of line ends; false at the end of the data.
bool NextLine(const uint8_t* data, size_t size, size_t* at, std::string* line) {
    // Skipping whole runs of line ends makes "\r\n" count once and blank lines vanish:
    // "100\r\n\r\n2" yields "100" and then "2". A zero byte ends a line too.
    size_t p = *at;
    while (p < size && EndsLine(data[p])) ++p;
    if (p >= size) {
        *at = p;
        return false;
    }
    const size_t start = p;
    while (p < size && !EndsLine(data[p])) ++p;
    // The line end stays unread; the next call skips it.
    line->assign(reinterpret_cast<const char*>(data + start), p - start);
    *at = p;
    return true;
}

// A kind and ten numbers, separated by white space (more text after them is ignored).
bool ScanCommand(const std::string& line, ModelCommand* c) {
    const char* p = line.c_str();
    char* end = nullptr;
    // strtol reports overflow through errno and never clears it, so a value left by an earlier
    // call has to go first.
    errno = 0;
    const long kind = strtol(p, &end, 10);
    // An unmoved end pointer means there was no number; the bounds matter where long is wider than
    // 32 bits. Kinds outside the enum pass, and Draw skips them.
    if (end == p || errno != 0 || kind < INT32_MIN || kind > INT32_MAX) return false;
    c->kind = int32_t(kind);
    for (int32_t slot = 0; slot < 10; ++slot) {
        p = end;
        // Integer slots pass through a float as well, which is exact up to 16777216, so the colour
        // 16777215 survives.
        const float f = strtof(p, &end);
        if (end == p) return false;
        // Integer slots are written as numbers and truncated back.
        if (ModelCommand_IsIntegerSlot(c->kind, slot)) c->values[slot].i = Double_ToInt32(double(f));
        else c->values[slot].f = f;
    }
    return true;
}

// The blank that separates the numbers comes from numberFormat. A kModelVertex at 1, 2, 3 written
// with " %.4f" starts "2 1.0000 2.0000 3.0000" and goes on with seven times 0.0000, since all ten
// slots are written.
std::string FormatCommand(const ModelCommand& c, const char* numberFormat) {
    char line[2048];
    int length = snprintf(line, sizeof line, "%d", c.kind);
    // snprintf returns the length it wanted, which can exceed the space, so the length is tested
    // before the subtraction, which would otherwise wrap.
    for (int32_t slot = 0; slot < 10 && length >= 0 && size_t(length) < sizeof line; ++slot)
        length += snprintf(line + length, sizeof line - size_t(length), numberFormat, AsNumber(c, slot));
    std::string text(line);
    text += "\n";
    return text;
}

}  // namespace

// Saving, loading and Draw have to agree on these slots. A kModelVertexColour holds its position
// in slots 0 to 2, its colour as an integer in slot 3 and a float in slot 4, and Draw reads slot 3
// through .i.
bool ModelCommand_IsIntegerSlot(int32_t kind, int32_t slot) {
    switch (kind) {
        case kModelVertexColour: return slot == 3;
        case kModelVertexTextureColour: return slot == 5;
        case kModelVertexNormalColour: return slot == 6;
        case kModelVertexNormalTextureColour: return slot == 8;
        case kModelCylinder:
        case kModelCone: return slot == 8 || slot == 9;
        case kModelEllipsoid: return slot == 8;
        default: return false;
    }
}

// Takes the first null entry and grows the table only if there is none: with 0 and 2 in use, the
// new id is 1.
int32_t C3DModel::Create() {
    size_t id = 0;
    while (id < g_models.size() && g_models[id]) ++id;
    if (id == g_models.size()) g_models.emplace_back();
    g_models[id] = std::make_unique<C3DModel>();
    return int32_t(id);
}

// Null for a negative id, one past the table or a destroyed model; the other id-based functions
// rely on this check.
C3DModel* C3DModel::Get(int32_t id) {
    return id >= 0 && size_t(id) < g_models.size() ? g_models[size_t(id)].get() : nullptr;
}

// The entry is emptied but not removed, since removing it would renumber the later models.
void C3DModel::Destroy(int32_t id) {
    if (Get(id)) g_models[size_t(id)].reset();
}

// Unlike Destroy, this keeps the id in use.
void C3DModel::Clear(int32_t id) {
    if (C3DModel* model = Get(id)) model->Reset();
}

// Recordings hold the old commands' geometry, so they have to go too, or Draw would go on showing
// it.
void C3DModel::Reset() {
    m_commands.clear();
    m_recordings.clear();
}

// A texture that already has a recording does not show the new command, while a texture drawn for
// the first time afterwards does.
void C3DModel::AddCommand(int32_t id, int32_t kind, std::initializer_list<ModelValue> values) {
    C3DModel* model = Get(id);
    if (!model) return;
    // Zeroed first, so slots without a value read as 0 through either union member. Values past
    // the tenth are dropped.
    ModelCommand c{};
    c.kind = kind;
    int32_t slot = 0;
    for (const ModelValue& v : values)
        if (slot < 10) c.values[slot++] = v;
    // Recordings already made keep what they recorded.
    model->m_commands.push_back(c);
}

// Writes the format, the count and the commands in the order Parse expects. Numbers are padded to
// ten characters and keep four decimals, so 0.00001 is saved as 0.0000.
bool C3DModel::Save(int32_t id, const char* path) {
    const C3DModel* model = Get(id);
    if (!model || !path) return false;
    FILE* file = LoadSave_OpenSavePath(path, "w");
    if (!file) return false;
    fprintf(file, "%d\n", kModelFormat);
    fprintf(file, "%d\n", int32_t(model->m_commands.size()));
    for (const ModelCommand& c : model->m_commands) fputs(FormatCommand(c, " %10.4f").c_str(), file);
    fclose(file);
    return true;
}

// The same layout as Save but without the padding; strtof skips leading white space, so both forms
// load alike.
bool C3DModel::SaveBuffer(int32_t id, int32_t bufferId) {
    const C3DModel* model = Get(id);
    IBuffer* buffer = Buffer_Get(bufferId);
    if (!model || !buffer) return false;
    char line[2048];
    snprintf(line, sizeof line, "%d\n", kModelFormat);
    buffer->WriteString(line);
    snprintf(line, sizeof line, "%d\n", int32_t(model->m_commands.size()));
    buffer->WriteString(line);
    for (const ModelCommand& c : model->m_commands) buffer->WriteString(FormatCommand(c, " %.4f").c_str());
    buffer->Seek(0, 0);
    return true;
}

// The model is emptied before the file is read, so a failed load leaves it empty and not with its
// earlier commands.
bool C3DModel::Load(int32_t id, const char* path) {
    C3DModel* model = Get(id);
    if (!model) return false;
    model->Reset();
    uint32_t size = 0;
    uint8_t* data = path ? LoadSave_ReadFile(path, &size) : nullptr;
    if (!data) return false;
    const bool loaded = model->Parse(data, size);
    // Parse copies what it needs, so the file data can be freed whether or not it succeeded.
    MemoryManager_Free(data);
    return loaded;
}

bool C3DModel::LoadBuffer(int32_t id, int32_t bufferId) {
    C3DModel* model = Get(id);
    if (!model) return false;
    model->Reset();
    const IBuffer* buffer = Buffer_Get(bufferId);
    if (!buffer || !buffer->data) return false;
    // Parsing starts at the buffer's first byte, whatever its current position. A negative used
    // size counts as 0, which Parse refuses.
    return model->Parse(buffer->data, size_t(std::max(buffer->usedSize, 0)));
}

// The format line, the count and that many command lines. Data that is cut short, holds a count
// that is not a number, or a command line that is not a kind and ten numbers is refused whole:
// the model stays empty.
bool C3DModel::Parse(const uint8_t* data, size_t size) {
    size_t at = 0;
    std::string line;
    // An exact match: "0100" or a trailing blank is refused, and without the message the later
    // failures give.
    if (!NextLine(data, size, &at, &line) || line != "100") return false;
    if (!NextLine(data, size, &at, &line)) {
        Console_Main().Output("Model data refused: it has no command count\n");
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long count = strtol(line.c_str(), &end, 10);
    if (end == line.c_str() || errno != 0 || count < 0 || count > INT32_MAX) {
        Console_Main().Output("Model data refused: the command count \"%s\" is not a number\n", line.c_str());
        return false;
    }
    // Collected aside and moved into the model only after the last command has been read; this is
    // what keeps a refused model empty.
    std::vector<ModelCommand> commands;
    // The count is not used to reserve memory, so a huge count over short data ends at the first
    // missing line. Lines beyond the count are ignored.
    for (long k = 0; k < count; ++k) {
        if (!NextLine(data, size, &at, &line)) {
            Console_Main().Output("Model data refused: it ends after %ld of %ld commands\n", k, count);
            return false;
        }
        ModelCommand c{};
        if (!ScanCommand(line, &c)) {
            Console_Main().Output("Model data refused: command %ld is not a kind and ten numbers\n", k + 1);
            return false;
        }
        commands.push_back(c);
    }
    m_commands = std::move(commands);
    return true;
}

void C3DModel::Draw(int32_t id, float x, float y, float z, intptr_t texture) {
    C3DModel* model = Get(id);
    if (!model) return;
    // The lowest bit is cleared so that a real colour can never equal 1, the key of recordings
    // that do not depend on the draw colour. 0xFF000001 becomes 0xFF000000, so those two colours
    // share a key.
    const uint32_t drawColour = Draw_GetColourARGB() & ~1u;
    for (size_t r = 0; r < model->m_recordings.size(); ++r) {
        GraphicsRecorder& recording = *model->m_recordings[r];
        if (recording.textureKey != texture) continue;
        // A page texture must exist and still be the one seen when recording. The other values
        // have no page to compare, and PageIdentity gives null for them.
        const bool reuse = texture == -1 || texture > kModelLastPage ||
                           (PageIdentity(texture) && PageIdentity(texture) == recording.textureIdentity);
        if (!reuse) {
            // The page holds another texture now: record again.
            model->m_recordings.erase(model->m_recordings.begin() + std::ptrdiff_t(r));
            // The erase destroyed what the reference names and shifted the later entries, so the
            // loop has to end here.
            break;
        }
        if (recording.colourKey != 1 && recording.colourKey != drawColour) recording.Recolour(Draw_GetColourARGB());
        recording.Draw(x, y, z);
        return;
    }

    auto made = std::make_unique<GraphicsRecorder>();
    // The plain pointer stays good after the move, because the vector owns the recorder through a
    // unique_ptr and does not move the object itself.
    GraphicsRecorder* recording = made.get();
    recording->colourKey = drawColour;
    recording->textureKey = texture;
    recording->textureIdentity = PageIdentity(texture);
    model->m_recordings.push_back(std::move(made));
    GraphicsRecorder_SetCurrent(recording);

    bool tookDrawColour = false;
    for (const ModelCommand& c : model->m_commands) {
        const ModelValue* v = c.values;
        auto f = [v](int32_t slot) { return v[slot].f; };
        switch (c.kind) {
            case kModelPrimitiveBegin: {
                // With the default rounding mode halves go to the even number, so 2.5 becomes 2
                // and 3.5 becomes 4.
                const float kind = std::nearbyint(f(0));
                Primitive3D_Begin(Double_ToInt32(double(kind)), texture);
                break;
            }
            case kModelPrimitiveEnd: Primitive3D_End(); break;
            case kModelVertex: Primitive3D_Vertex(f(0), f(1), f(2)); break;
            case kModelVertexColour: Primitive3D_VertexColour(f(0), f(1), f(2), uint32_t(v[3].i), f(4)); break;
            case kModelVertexTexture: Primitive3D_VertexTexture(f(0), f(1), f(2), f(3), f(4)); break;
            case kModelVertexTextureColour:
                Primitive3D_VertexTextureColour(f(0), f(1), f(2), f(3), f(4), uint32_t(v[5].i), f(6));
                break;
            case kModelVertexNormal: Primitive3D_VertexNormal(f(0), f(1), f(2), f(3), f(4), f(5)); break;
            case kModelVertexNormalColour:
                Primitive3D_VertexNormalColour(f(0), f(1), f(2), f(3), f(4), f(5), uint32_t(v[6].i), f(7));
                break;
            case kModelVertexNormalTexture:
                Primitive3D_VertexNormalTexture(f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7));
                break;
            case kModelVertexNormalTextureColour:
                Primitive3D_VertexNormalTextureColour(f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), uint32_t(v[8].i),
                                                      f(9));
                break;
            case kModelBlock: Shape3D_DrawBlock(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7)); break;
            case kModelCylinder:
                Shape3D_DrawCylinder(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7), v[8].i != 0, v[9].i);
                break;
            case kModelCone:
                Shape3D_DrawCone(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7), v[8].i != 0, v[9].i);
                break;
            case kModelEllipsoid:
                Shape3D_DrawEllipsoid(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7), v[8].i);
                break;
            case kModelWall: Shape3D_DrawWall(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7)); break;
            case kModelFloor: Shape3D_DrawFloor(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7)); break;
            default: break;
        }
        // These kinds carry no colour of their own and take the draw colour. A model made only of
        // coloured vertices leaves the flag false, and its recording then serves any draw colour.
        switch (c.kind) {
            case kModelVertex:
            case kModelVertexTexture:
            case kModelVertexNormal:
            case kModelVertexNormalTexture:
            case kModelBlock:
            case kModelCylinder:
            case kModelCone:
            case kModelEllipsoid:
            case kModelWall:
            case kModelFloor: tookDrawColour = true; break;
            default: break;
        }
    }
    // Has to come before the recording is drawn, and later drawing would otherwise still find this
    // recorder set as the current one.
    GraphicsRecorder_SetCurrent(nullptr);
    if (!tookDrawColour) recording->colourKey = 1;
    recording->Draw(x, y, z);
}

// Only the device buffers go; the recordings stay in the model and still match in Draw.
void C3DModel::ReleaseBuffers() {
    for (auto& recording : m_recordings) recording->ReleaseBuffers();
}

void Model3D_ReleaseDeviceResources() {
    for (auto& model : g_models)
        if (model) model->ReleaseBuffers();
}

// The current recorder is cleared first, since it may point to a recording that goes with the
// models.
void Model3D_Reset() {
    GraphicsRecorder_SetCurrent(nullptr);
    g_models.clear();
}

namespace {
// Exists for the call itself, which registers the reset during static initialisation.
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, Model3D_Reset);
}  // namespace
