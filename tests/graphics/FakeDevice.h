// A back-end that records what the engine asks of the device, for tests of the state cache,
// the batch bookkeeping and the device lifetime (creation fallbacks, resets, pacing).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics_API/Graphics_Device.h"
#include "tests/graphics/GraphicsFixture.h"

// Tests drive the engine against a device that draws nothing and read back what was asked of it.
// Fake() holds one shared script that both steers and records: a test sets its failures and
// adapter values after SetUp and before Start, then inspects the calls and lists. FakeFactory
// yields a FakeSystem, whose CreateDevice yields a FakeDevice, and all of them reach the script
// through Fake() rather than through pointers of their own. SetUp replaces the script and installs
// the factory, so it has to run before anything is started.
struct FakeCall {
    std::string op;
    uint32_t a = 0, b = 0, c = 0;
};

struct FakeBackendScript {
    std::vector<FakeCall> calls;
    bool failSystem = false;
    // Consumed from the front, so {failure, failure} makes the first two CreateDevice calls fail
    // and the third succeed, because the list is empty by then.
    std::vector<GrResult> createResults;  // taken one per CreateDevice; OK when empty
    std::vector<GrResult> resetResults;   // taken one per Reset; OK when empty
    std::vector<GrPresentParams> createParams, resetParams;
    std::vector<uint32_t> createBehaviours;
    GrResult cooperativeLevel = GR_OK;
    int32_t maxSamples = 4;
    int32_t refreshRate = 60;
    std::string description = "Fake Adapter";
    bool rasterStatusWorks = false;
    bool failVertexBuffers = false;
    int32_t rasterPolls = 0;
    // Every declaration made (its elements without the end marker), light set and material.
    std::vector<std::vector<GrVertexElement>> declarations;
    std::vector<std::pair<uint32_t, GrLight>> lights;
    std::vector<GrMaterial> materials;

    // Values a call doesn't supply stay 0 in its FakeCall. An overload that matches on b therefore
    // also accepts calls that never set b when it is asked for 0.
    int Count(const std::string& op) const {
        int n = 0;
        for (const FakeCall& c : calls) n += c.op == op;
        return n;
    }
    int Count(const std::string& op, uint32_t a) const {
        int n = 0;
        for (const FakeCall& c : calls) n += c.op == op && c.a == a;
        return n;
    }
    int Count(const std::string& op, uint32_t a, uint32_t b) const {
        int n = 0;
        for (const FakeCall& c : calls) n += c.op == op && c.a == a && c.b == b;
        return n;
    }
    // The last value sent for a render state, or ~0 when none was.
    uint32_t LastRenderState(uint32_t state) const {
        // Walks from the newest call back, so the first match is the value in force. A state
        // really set to 0xFFFFFFFF can't be told from one never sent.
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->op == "rs" && it->a == state) return it->b;
        return ~0u;
    }
};

// The static inside an inline function is one object for the whole program, so the device code and
// every test source that includes this header see the same script. It outlives each device, which
// lets a test read the calls after shutdown.
inline FakeBackendScript& Fake() {
    static FakeBackendScript script;
    return script;
}

// Backed by zero-filled memory, so the engine can really write its vertices. One lock may be open
// at a time: a second Lock, or an Unlock without a Lock, returns GR_E_INVALIDCALL.
class FakeVertexBuffer final : public IGrVertexBuffer {
public:
    explicit FakeVertexBuffer(uint32_t length) : m_data(length) {}
    GrResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override {
        // Recorded before the checks, so a count of "lock" includes refused locks. A refused one
        // leaves *data untouched.
        Fake().calls.push_back({"lock", offset, size, flags});
        if (m_locked || offset > m_data.size()) return GR_E_INVALIDCALL;
        m_locked = true;
        *data = m_data.data() + offset;
        return GR_OK;
    }
    GrResult Unlock() override {
        if (!m_locked) return GR_E_INVALIDCALL;
        m_locked = false;
        return GR_OK;
    }
    uint32_t GetLength() const override { return uint32_t(m_data.size()); }

private:
    std::vector<uint8_t> m_data;
    bool m_locked = false;
};

// Holds only a size and a format. With no pixels behind it, both lock methods refuse.
class FakeSurface final : public IGrSurface {
public:
    FakeSurface(int32_t w, int32_t h, uint32_t format) : m_w(w), m_h(h), m_format(format) {}
    int32_t GetWidth() const override { return m_w; }
    int32_t GetHeight() const override { return m_h; }
    uint32_t GetFormat() const override { return m_format; }
    GrResult LockRect(GrLockedRect*, const GrRect*, uint32_t) override { return GR_E_INVALIDCALL; }
    GrResult UnlockRect() override { return GR_E_INVALIDCALL; }

private:
    int32_t m_w, m_h;
    uint32_t m_format;
};

// Stores four bytes a pixel whatever the format says, and has a single level, so the level
// arguments are ignored.
class FakeTexture final : public IGrTexture {
public:
    FakeTexture(int32_t w, int32_t h, uint32_t format) : m_w(w), m_h(h), m_format(format), m_data(size_t(w * h) * 4) {}
    int32_t GetWidth() const override { return m_w; }
    int32_t GetHeight() const override { return m_h; }
    uint32_t GetFormat() const override { return m_format; }
    int32_t GetLevelCount() const override { return 1; }
    GrResult LockRect(int32_t, GrLockedRect* locked, const GrRect* rect, uint32_t) override {
        locked->pitch = m_w * 4;
        // The pointer starts at the rectangle's top left corner while the pitch stays that of the
        // whole texture. At a width of 64, a rectangle with left 2 and top 3 starts at byte 3 * 64
        // * 4 + 2 * 4 = 776. A null rectangle starts at byte 0.
        locked->bits = m_data.data() + (rect ? size_t(rect->top) * size_t(m_w) * 4 + size_t(rect->left) * 4 : 0);
        return GR_OK;
    }
    GrResult UnlockRect(int32_t) override { return GR_OK; }
    // Each call makes a new surface that the caller must release. It shares the texture's size and
    // format but not its pixels.
    GrResult GetSurfaceLevel(int32_t, IGrSurface** s) override {
        *s = new FakeSurface(m_w, m_h, m_format);
        return GR_OK;
    }
    uint32_t SetPriority(uint32_t p) override {
        uint32_t old = m_priority;
        m_priority = p;
        return old;
    }
    void PreLoad() override { Fake().calls.push_back({"preload"}); }

private:
    uint32_t m_priority = 0;
    int32_t m_w, m_h;
    uint32_t m_format;
    std::vector<uint8_t> m_data;
};

class FakeDevice final : public IGrDevice {
public:
    // The back buffer starts as target 0 and is held twice, once by m_back and once by the target
    // slot, hence the extra AddRef. The destructor gives both references back. Neither of them
    // writes to the script, so a temporary device leaves no trace there.
    explicit FakeDevice(const GrPresentParams& p) : m_params(p) {
        m_back = new FakeSurface(p.backBufferWidth, p.backBufferHeight, GRFMT_A8R8G8B8);
        m_targets[0] = m_back;
        m_back->AddRef();
    }
    ~FakeDevice() override {
        for (IGrSurface* t : m_targets)
            if (t) t->Release();
        if (m_depth) m_depth->Release();
        m_back->Release();
    }
    // Read from the script at each call, so a test can make a running device appear lost and later
    // restored by changing cooperativeLevel.
    GrResult TestCooperativeLevel() override { return Fake().cooperativeLevel; }
    // The attempt is recorded even when the scripted result is a failure, and the stored
    // parameters change only on success.
    GrResult Reset(GrPresentParams& params) override {
        Fake().resetParams.push_back(params);
        Fake().calls.push_back({"reset", uint32_t(params.backBufferWidth), uint32_t(params.backBufferHeight)});
        GrResult r = GR_OK;
        if (!Fake().resetResults.empty()) {
            r = Fake().resetResults.front();
            Fake().resetResults.erase(Fake().resetResults.begin());
        }
        if (!Gr_Failed(r)) m_params = params;
        return r;
    }
    GrResult BeginScene() override { Fake().calls.push_back({"begin"}); return GR_OK; }
    GrResult EndScene() override { Fake().calls.push_back({"end"}); return GR_OK; }
    GrResult Present() override { Fake().calls.push_back({"present"}); return GR_OK; }
    GrResult GetRasterStatus(bool* vblank) override {
        // The count lives in the script, so it runs on across devices. Polls 1 and 2 report no
        // blank, poll 3 does, and so on; *vblank is written even when the result is
        // GR_E_NOTAVAILABLE.
        ++Fake().rasterPolls;
        *vblank = Fake().rasterPolls % 3 == 0;
        return Fake().rasterStatusWorks ? GR_OK : GR_E_NOTAVAILABLE;
    }
    void GetDeviceCaps(GrDeviceCaps* caps) override {
        caps->maxTextureWidth = caps->maxTextureHeight = 4096;
        // Matches the four slots of m_targets; SetRenderTarget refuses index 4 and above.
        caps->numSimultaneousRTs = 4;
        caps->vertexShaderVersion = 0xFFFE0300u;
        caps->pixelShaderVersion = 0xFFFF0300u;
        caps->rasterCaps = GRPRASTERCAPS_FOGTABLE | GRPRASTERCAPS_FOGVERTEX;
    }
    GrResult SetRenderState(uint32_t state, uint32_t value) override {
        Fake().calls.push_back({"rs", state, value});
        return GR_OK;
    }
    GrResult CreateVertexDeclaration(const GrVertexElement* e, IGrVertexDeclaration** d) override {
        std::vector<GrVertexElement> list;
        // Stops at the element whose stream is 0xFF, so the array must end with that marker. The
        // elements are kept in the script only; the returned declaration carries none of them.
        for (; e->stream != 0xFF; ++e) list.push_back(*e);
        Fake().declarations.push_back(list);
        *d = new IGrVertexDeclaration;
        return GR_OK;
    }
    GrResult SetLight(uint32_t index, const GrLight& light) override {
        // Goes to its own list and not to calls, so Count doesn't see it. Switching a light on or
        // off is in calls, as in Count("lightenable", 2, 1).
        Fake().lights.emplace_back(index, light);
        return GR_OK;
    }
    GrResult LightEnable(uint32_t index, bool enable) override {
        Fake().calls.push_back({"lightenable", index, enable ? 1u : 0u});
        return GR_OK;
    }
    GrResult SetMaterial(const GrMaterial& material) override {
        Fake().materials.push_back(material);
        return GR_OK;
    }
    GrResult SetSamplerState(uint32_t stage, uint32_t state, uint32_t value) override {
        Fake().calls.push_back({"ss", stage, state, value});
        return GR_OK;
    }
    GrResult SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override {
        Fake().calls.push_back({"tss", stage, state, value});
        return GR_OK;
    }
    // Only which transform was set is recorded, not its matrix.
    GrResult SetTransform(uint32_t t, const float*) override {
        Fake().calls.push_back({"transform", t});
        return GR_OK;
    }
    GrResult SetViewport(const GrViewport& v) override {
        m_viewport = v;
        Fake().calls.push_back({"viewport", uint32_t(v.width), uint32_t(v.height)});
        return GR_OK;
    }
    // Gives back the last viewport set, or the 1 x 1 default of m_viewport before the first
    // SetViewport.
    GrResult GetViewport(GrViewport* v) override {
        *v = m_viewport;
        return GR_OK;
    }
    GrResult Clear(uint32_t flags, uint32_t colour, float, uint32_t) override {
        Fake().calls.push_back({"clear", flags, colour});
        return GR_OK;
    }
    GrResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t, uint32_t pool, IGrVertexBuffer** b) override {
        // Recorded ahead of the scripted failure, so a test can count attempts as well as buffers
        // made.
        Fake().calls.push_back({"createvb", length, usage, pool});
        if (Fake().failVertexBuffers) {
            *b = nullptr;
            return GR_E_OUTOFVIDEOMEMORY;
        }
        *b = new FakeVertexBuffer(length);
        return GR_OK;
    }
    GrResult SetFVF(uint32_t fvf) override {
        Fake().calls.push_back({"fvf", fvf});
        return GR_OK;
    }
    GrResult SetStreamSource(uint32_t, IGrVertexBuffer*, uint32_t offset, uint32_t stride) override {
        Fake().calls.push_back({"stream", offset, stride});
        return GR_OK;
    }
    GrResult DrawPrimitive(int32_t type, uint32_t start, uint32_t count) override {
        Fake().calls.push_back({"draw", uint32_t(type), start, count});
        return GR_OK;
    }
    // Recorded, then drawn as the list they are.
    GrResult DrawQuads(uint32_t start, uint32_t quads) override {
        // The entry comes before whatever the base class then issues on this device, so "quads"
        // precedes the calls it leads to.
        Fake().calls.push_back({"quads", start, quads});
        return IGrDevice::DrawQuads(start, quads);
    }
    GrResult DrawPrimitiveUP(int32_t type, uint32_t count, const void*, uint32_t stride) override {
        Fake().calls.push_back({"drawup", uint32_t(type), count, stride});
        return GR_OK;
    }
    GrResult CreateTexture(int32_t w, int32_t h, int32_t, uint32_t, uint32_t format, uint32_t, IGrTexture** t) override {
        *t = new FakeTexture(w, h, format);
        return GR_OK;
    }
    GrResult SetTexture(uint32_t stage, IGrTexture* t) override {
        Fake().calls.push_back({"texture", stage, t ? 1u : 0u});
        return GR_OK;
    }
    GrResult ReadPixels(int32_t, int32_t, int32_t w, int32_t h, void* out) override {
        // Every pixel reads as 0 because nothing is drawn; out must have room for w * h * 4 bytes.
        memset(out, 0, size_t(w * h) * 4);
        return GR_OK;
    }
    GrResult UpdateTexture(IGrTexture*, IGrTexture*) override {
        Fake().calls.push_back({"update"});
        return GR_OK;
    }
    GrResult CreateRenderTarget(int32_t w, int32_t h, uint32_t format, int32_t ms, bool, IGrSurface** s) override {
        // The third value is the sample count here, while "createdepth" stores the format in that
        // place.
        Fake().calls.push_back({"creatert", uint32_t(w), uint32_t(h), uint32_t(ms)});
        *s = new FakeSurface(w, h, format);
        return GR_OK;
    }
    GrResult CreateDepthStencilSurface(int32_t w, int32_t h, uint32_t format, int32_t, bool, IGrSurface** s) override {
        Fake().calls.push_back({"createdepth", uint32_t(w), uint32_t(h), format});
        *s = new FakeSurface(w, h, format);
        return GR_OK;
    }
    GrResult SetRenderTarget(uint32_t index, IGrSurface* s) override {
        // The second value is 0 for the back buffer and 1 for anything else, null included:
        // clearing slot 1 records {1, 1}. Refused calls are recorded too.
        Fake().calls.push_back({"setrt", index, s == m_back ? 0u : 1u});
        if (index >= 4 || (index == 0 && !s)) return GR_E_INVALIDCALL;
        // Taking the new reference before dropping the old one keeps the surface alive when the
        // same one is set again. Null empties a slot, which is allowed for 1 to 3 but not for
        // target 0.
        if (s) s->AddRef();
        if (m_targets[index]) m_targets[index]->Release();
        m_targets[index] = s;
        return GR_OK;
    }
    // The caller receives a reference of its own and must release it. An empty slot or an index
    // past 3 gives null and GR_E_NOTAVAILABLE.
    GrResult GetRenderTarget(uint32_t index, IGrSurface** s) override {
        *s = index < 4 ? m_targets[index] : nullptr;
        if (!*s) return GR_E_NOTAVAILABLE;
        (*s)->AddRef();
        return GR_OK;
    }
    GrResult SetDepthStencilSurface(IGrSurface* s) override {
        Fake().calls.push_back({"setdepth", s ? 1u : 0u});
        if (s) s->AddRef();
        if (m_depth) m_depth->Release();
        m_depth = s;
        return GR_OK;
    }
    GrResult GetDepthStencilSurface(IGrSurface** s) override {
        *s = m_depth;
        if (!m_depth) return GR_E_NOTAVAILABLE;
        m_depth->AddRef();
        return GR_OK;
    }
    GrResult StretchRect(IGrSurface*, const GrRect*, IGrSurface*, const GrRect*, uint32_t filter) override {
        Fake().calls.push_back({"stretch", filter});
        return GR_OK;
    }

private:
    IGrSurface* m_back = nullptr;
    IGrSurface* m_targets[4] = {};
    // Null until SetDepthStencilSurface is called; the constructor makes no depth surface,
    // whatever the parameters ask for.
    IGrSurface* m_depth = nullptr;
    GrPresentParams m_params;
    GrViewport m_viewport{0, 0, 1, 1, 0.0f, 1.0f};
};

class FakeSystem final : public IGrSystem {
public:
    int32_t GetAdapterCount() override { return 1; }
    GrResult GetAdapterIdentifier(int32_t, GrAdapterIdentifier* id) override {
        // Printing through "%s" keeps a percent sign in a scripted description literal, and a long
        // one is cut to fit the field.
        snprintf(id->description, sizeof id->description, "%s", Fake().description.c_str());
        snprintf(id->deviceName, sizeof id->deviceName, "FAKE0");
        return GR_OK;
    }
    GrResult GetDeviceCaps(int32_t, GrDeviceCaps* caps) override {
        // Asks a temporary device, so the limits reported before creation are those of the created
        // device.
        FakeDevice(GrPresentParams{}).GetDeviceCaps(caps);
        return GR_OK;
    }
    GrResult GetAdapterDisplayMode(int32_t, GrDisplayMode* m) override {
        *m = GrDisplayMode{1024, 768, Fake().refreshRate, 32, false};
        return GR_OK;
    }
    GrResult GetAdapterDesktopRect(int32_t, GrRect* r) override {
        *r = GrRect{0, 0, 1024, 768};
        return GR_OK;
    }
    int32_t GetAdapterModeCount(int32_t) override { return 3; }
    GrResult EnumAdapterModes(int32_t, int32_t mode, GrDisplayMode* out) override {
        // The index isn't checked, so it must stay below the 3 that GetAdapterModeCount returns;
        // the two have to change together.
        static const GrDisplayMode modes[3] = {{640, 480, 60, 32, false}, {800, 600, 60, 24, false}, {1024, 768, 60, 16, false}};
        *out = modes[mode];
        return GR_OK;
    }
    GrResult CheckDeviceMultiSampleType(int32_t, uint32_t, bool, int32_t samples) override {
        // With the default maxSamples of 4, a request for 4 is accepted and one for 8 is not.
        return samples <= Fake().maxSamples ? GR_OK : GR_E_NOTAVAILABLE;
    }
    GrResult CreateDevice(int32_t, HostWindow*, uint32_t behaviour, GrPresentParams& params, IGrDevice** device) override {
        // Parameters and behaviour are stored for failed attempts as well, so entry n of both
        // lists belongs to attempt n and a test can follow how the engine falls back.
        Fake().createParams.push_back(params);
        Fake().createBehaviours.push_back(behaviour);
        GrResult r = GR_OK;
        if (!Fake().createResults.empty()) {
            r = Fake().createResults.front();
            Fake().createResults.erase(Fake().createResults.begin());
        }
        *device = Gr_Failed(r) ? nullptr : new FakeDevice(params);
        return r;
    }
};

inline IGrSystem* FakeFactory(HostWindow*) { return Fake().failSystem ? nullptr : new FakeSystem; }

// The window off screen and the device from the recording back-end.
class FakeDeviceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what the previous test scripted and recorded, so a test's own settings must come
        // after this.
        Fake() = FakeBackendScript{};
        GrBackend_SetFactory(FakeFactory, Extended());
        Graphics_SetResetCountdown(0);
        Host_SetMessageBoxHandler(RecordBox);
        RecordedBoxes().clear();
    }
    void TearDown() override {
        // Graphics stops before its window goes, and only if Start succeeded; the window is
        // destroyed either way. The factory is reset last, so later tests don't get this back-end.
        if (m_started) Graphics_Shutdown();
        Window_Destroy(Window_GetHandle());
        Host_Shutdown();
        GrBackend_SetFactory(nullptr);
        Host_SetMessageBoxHandler(nullptr);
    }
    // Passed to GrBackend_SetFactory in SetUp, so a derived fixture chooses by overriding it, not
    // by setting something in the test body.
    virtual bool Extended() const { return false; }
    // Starts graphics; false when start-up failed.
    bool Start(uint32_t flags = 0, int32_t width = 320, int32_t height = 240) {
        WindowGameSettings settings;
        settings.flags = flags;
        settings.caption = "Fake";
        Window_SetGameSettings(settings);
        Window_Create(width, height);
        if (!Window_GetHandle()) return false;
        m_started = GR_D3D_Init(Window_GetHandle(), width, height, flags);
        return m_started;
    }
    bool m_started = false;
};
