// How the batch fills, recycles and draws from its buffers, seen through a recording device.
#include <cmath>

#include "tests/code/Code_TestSupport.h"
#include "tests/graphics/FakeDevice.h"

namespace {

// Tests on this fixture start inside an open frame with an empty call log, so the counts and
// indexes below refer to calls made during the test itself.
class BatchBookkeeping : public FakeDeviceFixture {
protected:
    void SetUp() override {
        FakeDeviceFixture::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Graphics_BeginFrame());
        Fake().calls.clear();
    }
    // The call log is kept across the change of frame, so a count taken after several frames is a
    // running total unless the test clears it.
    void NextFrame() {
        Graphics_EndFrame(true);
        Graphics_BeginFrame();
    }
    // Returns copies in the order recorded, so index 1 is the second call of that kind. What a, b
    // and c hold depends on the operation: a lock has its byte offset in a and its flags in c, a
    // buffer draw has its primitive count in c.
    std::vector<FakeCall> Calls(const std::string& op) {
        std::vector<FakeCall> out;
        for (const FakeCall& c : Fake().calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
};

}  // namespace

TEST(BatchColour, ScriptColourAndAlphaBecomeTheDeviceWord) {
    // Red is the low byte of the script colour and the third byte of the device word, so red and
    // blue change places. Alpha is limited to 0..1, scaled by 255 and cut, not rounded: 0.5 gives
    // 127.5 and so 0x7F, 0.999 gives 254.7 and so 0xFE. NaN counts as 0.
    struct Case { uint32_t colour; double alpha; uint32_t argb; };
    const Case cases[] = {
        {0x0000FF, 0.5, 0x7FFF0000u},  {0x0000FF, 1.2, 0xFFFF0000u}, {0x0000FF, -0.1, 0x00FF0000u},
        {0xFF8040, 1.0, 0xFF4080FFu},  {0x123456, 0.0, 0x00563412u}, {0x000000, 1.003, 0xFF000000u},
        {0xFFFFFF, 0.999, 0xFEFFFFFFu}, {0x0000FF, std::nan(""), 0x00FF0000u},
    };
    for (const Case& c : cases) EXPECT_EQ(Colour_ToARGB(c.colour, c.alpha), c.argb) << std::hex << c.colour << " " << c.alpha;
}

TEST(BatchLimits, SizesAndMethods) {
    EXPECT_EQ(batch_max_vertices(), 65536);
    // 65,536 vertices of 36 bytes, the widest layout used in these tests, make 2,359,296 bytes,
    // which is 0x240000.
    EXPECT_EQ(batch_max_bytes(), 0x240000);
    Batch_SetMethod(1);
    // A number outside the known methods is ignored and the last accepted one stays; -1 below
    // checks the other end of the range.
    Batch_SetMethod(3);
    EXPECT_EQ(Batch_GetMethod(), 1);
    Batch_SetMethod(-1);
    EXPECT_EQ(Batch_GetMethod(), 1);
    Batch_SetMethod(0);
    EXPECT_EQ(Batch_GetMethod(), 0);
}

TEST(BatchWithoutDevice, RequestsGetMemoryAndDrawNothing) {
    auto* v = static_cast<BatchVertex*>(batch_alloc(4, nullptr, 24, 6));
    ASSERT_NE(v, nullptr);
    // Writes the last of the six vertices, since the whole request must be backed by memory even
    // with no device started.
    v[5] = BatchVertex{1, 2, 3, 4, 5, 6};
    batch_flush();
    EXPECT_EQ(Batch_GetDrawCalls(), 0);
    EXPECT_EQ(Batch_GetStats().currentType, -1);
}

TEST_F(BatchBookkeeping, TheGrowingBufferDoublesForALargeRequest) {
    Batch_SetMethod(kBatchMethodGrowing);
    batch_alloc(4, nullptr, 24, 3);
    EXPECT_EQ(Batch_GetStats().growingCapacity, 294912);
    batch_alloc(4, nullptr, 24, 20001);  // 480,024 bytes
    // One doubling of 294,912 is enough for the 480,024 bytes asked for.
    EXPECT_EQ(Batch_GetStats().growingCapacity, 589824);
    EXPECT_EQ(Batch_GetStats().pooledBuffers, 1);  // the old one was released
    auto created = Calls("createvb");
    ASSERT_EQ(created.size(), 2u);
    // For a created buffer, a is the size in bytes, b the usage flags and c the memory pool.
    EXPECT_EQ(created[0].a, 294912u);
    EXPECT_EQ(created[1].a, 589824u);
    EXPECT_EQ(created[1].b, uint32_t(GRUSAGE_DYNAMIC | GRUSAGE_WRITEONLY));
    EXPECT_EQ(created[1].c, uint32_t(GRPOOL_SYSTEMMEM));
}

TEST_F(BatchBookkeeping, GrowingBufferLocksDiscardAtTheStartAndNeverOverwriteAfter) {
    Batch_SetMethod(kBatchMethodGrowing);
    batch_alloc(4, nullptr, 24, 6);
    batch_flush();
    // The first request took 6 x 24 = 144 bytes, so this one begins at byte 144 although its own
    // stride is 16.
    batch_alloc(4, nullptr, 16, 6);
    batch_flush();
    auto locks = Calls("lock");
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_EQ(locks[0].a, 0u);
    // Discarding gives up the old contents, which suits a lock at the start. The later lock
    // instead promises to leave alone the bytes an earlier draw may still be reading.
    EXPECT_EQ(locks[0].c, GRLOCK_DISCARD);
    EXPECT_EQ(locks[1].a, 144u);
    EXPECT_EQ(locks[1].c, GRLOCK_NOOVERWRITE);
    auto streams = Calls("stream");
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].a, 0u);
    EXPECT_EQ(streams[0].b, 24u);
    EXPECT_EQ(streams[1].a, 144u);  // the byte offset where the second draw's vertices start
    EXPECT_EQ(streams[1].b, 16u);
    auto draws = Calls("draw");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].c, 2u);
    EXPECT_EQ(Calls("fvf")[0].a, kFvfTextured);
    EXPECT_EQ(Calls("fvf")[1].a, kFvfColoured);
}

TEST_F(BatchBookkeeping, APooledBufferComesBackFiveFramesAfterItsUse) {
    Batch_SetMethod(kBatchMethodPool);
    // Frames 0 to 4 each make a buffer, because the earlier ones are still resting. Frame 5 gets
    // back the buffer of frame 0, frame 6 that of frame 1, so the total stays at 5.
    const int32_t expected[] = {1, 2, 3, 4, 5, 5, 5};
    for (int32_t frame = 0; frame < 7; ++frame) {
        batch_alloc(4, nullptr, 24, 16383);  // one buffer's worth a frame
        batch_flush();
        EXPECT_EQ(Fake().Count("createvb"), expected[frame]) << "frame " << frame;
        NextFrame();
    }
    // Within a frame a buffer takes further requests while it has room.
    Fake().calls.clear();
    // The 24-byte buffers in the pool don't serve a 16-byte request, so one new buffer is made.
    // The second request then goes behind the first, at 3 x 16 = 48 bytes.
    batch_alloc(4, nullptr, 16, 3);
    batch_flush();
    batch_alloc(4, nullptr, 16, 3);
    batch_flush();
    EXPECT_EQ(Fake().Count("createvb"), 1);
    auto locks = Calls("lock");
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_EQ(locks[0].c, GRLOCK_DISCARD);
    EXPECT_EQ(locks[1].c, GRLOCK_NOOVERWRITE);
    EXPECT_EQ(locks[1].a, 48u);
}

TEST_F(BatchBookkeeping, IntelModeMarksADrawnPooledBufferFull) {
    Batch_SetMethod(kBatchMethodPool);
    Batch_SetIntelMode(true);
    EXPECT_EQ(Batch_GetStats().smallestPooled, 4096);
    batch_alloc(4, nullptr, 16, 3);
    batch_flush();
    batch_alloc(4, nullptr, 16, 3);
    batch_flush();
    // The same two requests share one buffer in the test above; here the first draw closes the
    // buffer, so the second request needs another.
    EXPECT_EQ(Fake().Count("createvb"), 2);
    EXPECT_EQ(Calls("createvb")[0].a, 4096u * 16u);
    // The test puts the mode back itself, so that those after it start from the ordinary pool.
    Batch_SetIntelMode(false);
}

TEST_F(BatchBookkeeping, TheMemoryMethodDrawsFromMemory) {
    Batch_SetMethod(kBatchMethodMemory);
    // Type 6 makes a primitive of each vertex after the second, 5 - 2 = 3; type 2 takes vertices
    // in pairs, 4 / 2 = 2. The change of type also keeps the two requests from sharing a draw.
    batch_alloc(6, nullptr, 36, 5);
    batch_alloc(2, nullptr, 16, 4);
    batch_flush();
    auto draws = Calls("drawup");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].a, 6u);
    EXPECT_EQ(draws[0].b, 3u);
    EXPECT_EQ(draws[0].c, 36u);
    EXPECT_EQ(draws[1].a, 2u);
    EXPECT_EQ(draws[1].b, 2u);
    EXPECT_EQ(Fake().Count("createvb"), 0);
    EXPECT_EQ(Batch_GetStats().memoryCapacity, 294912);
    batch_alloc(4, nullptr, 24, 20000);
    EXPECT_EQ(Batch_GetStats().memoryCapacity, 589824);
    batch_flush();
}

TEST_F(BatchBookkeeping, ReleasedBuffersStartSmallAgain) {
    // The device goes (a relaunch): the next one's memory block and growing buffer start at the
    // size the first device's did.
    for (const int32_t method : {kBatchMethodMemory, kBatchMethodGrowing}) {
        Batch_SetMethod(method);
        // 480,000 bytes don't fit in 294,912, so each method's storage has to double once.
        batch_alloc(4, nullptr, 24, 20000);
        batch_flush();
    }
    EXPECT_EQ(Batch_GetStats().memoryCapacity, 589824);
    EXPECT_EQ(Batch_GetStats().growingCapacity, 589824);
    batch_release_all();
    EXPECT_EQ(Batch_GetStats().memoryCapacity, 294912);
    EXPECT_EQ(Batch_GetStats().growingCapacity, 294912);
}

TEST_F(BatchBookkeeping, UnreservedVerticesAreNotDrawn) {
    Batch_SetMethod(kBatchMethodGrowing);
    batch_alloc(4, nullptr, 24, 12);
    // Gives back the last 6 of the 12 vertices before the flush, which leaves 6 in the list, or 2
    // triangles.
    batch_unreserve(6);
    batch_flush();
    ASSERT_EQ(Calls("draw").size(), 1u);
    EXPECT_EQ(Calls("draw")[0].c, 2u);
}

// A draw made only of quads goes to the device as quads; anything else joining it makes it a list.
TEST_F(BatchBookkeeping, OnlyADrawOfQuadsAloneGoesAsQuads) {
    // The corners can all be zero because the fake device records calls and the test looks at
    // nothing else.
    const BatchVertex kCorners[4] = {};
    struct Case {
        const char* what;
        const char* requests;  // q: a quad, t: two triangles of the same texture and layout, |: a flush
        std::vector<uint32_t> quadDraws;  // quads in each draw sent as quads
        // Counts the draws of both kinds: one sent as quads is recorded under "draw" as well as
        // under "quads".
        size_t draws;
    };
    const Case cases[] = {
        {"quads alone", "qqq", {3}, 1},
        {"triangles after quads", "qqt", {}, 1},
        {"quads after triangles", "tqq", {}, 1},
        {"quads again after a flush", "qt|qq", {2}, 2},
        {"a quad of another texture", "qQq", {1, 1, 1}, 3},
    };
    for (int32_t method : {kBatchMethodGrowing, kBatchMethodPool}) {
        Batch_SetMethod(method);
        for (const Case& c : cases) {
            // The frame changes before the log is cleared, so calls made by ending the old frame
            // don't count towards the case.
            NextFrame();
            Fake().calls.clear();
            for (const char* r = c.requests; *r; ++r) {
                if (*r == 'q') batch_add_quad(nullptr, kCorners);
                else if (*r == 'Q') batch_add_quad(Graphics_GetWhiteTexture(), kCorners);
                else if (*r == 't') batch_alloc(4, nullptr, 24, 6);
                else batch_flush();
            }
            batch_flush();
            std::vector<uint32_t> quads;
            for (const FakeCall& q : Calls("quads")) quads.push_back(q.b);
            EXPECT_EQ(quads, c.quadDraws) << c.what << ", method " << method;
            EXPECT_EQ(Calls("draw").size(), c.draws) << c.what << ", method " << method;
        }
    }
    // From memory there are no quads to draw from a buffer.
    Batch_SetMethod(kBatchMethodMemory);
    Fake().calls.clear();
    batch_add_quad(nullptr, kCorners);
    batch_add_quad(nullptr, kCorners);
    batch_flush();
    EXPECT_EQ(Fake().Count("quads"), 0);
    ASSERT_EQ(Calls("drawup").size(), 1u);
    // Two quads become 12 list vertices, hence 4 triangles in one draw.
    EXPECT_EQ(Calls("drawup")[0].b, 4u);
}

TEST_F(BatchBookkeeping, AScriptVertexBufferIsDrawnWhole) {
    DeviceVertexBuffer* vb = DeviceVertexBuffer_Create(kFvfTextured, 6, 0);
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->stride, 24);
    EXPECT_EQ(Calls("createvb").back().a, 144u);
    EXPECT_EQ(Calls("createvb").back().c, uint32_t(GRPOOL_MANAGED));
    // Eight vertices are 192 bytes, more than the six the buffer was made for.
    BatchVertex data[8] = {};
    DeviceVertexBuffer_Write(vb, data, sizeof data);  // cut to the buffer's 144 bytes
    EXPECT_EQ(Calls("lock").back().c, 0u);
    // Left pending on purpose: drawing the script buffer has to send these three vertices first to
    // keep the order of drawing.
    batch_alloc(4, nullptr, 16, 3);
    Fake().calls.clear();
    VertexBuffer_Draw(4, 6, nullptr, vb);
    ASSERT_EQ(Fake().Count("draw"), 2);  // the pending batch first
    EXPECT_EQ(Calls("draw")[1].c, 2u);
    ASSERT_GE(Calls("stream").size(), 2u);
    EXPECT_EQ(Calls("stream")[1].b, 24u);
    // A zero count and a null buffer each draw nothing, so the total below is still 2.
    VertexBuffer_Draw(4, 0, nullptr, vb);
    VertexBuffer_Draw(4, 6, nullptr, nullptr);
    EXPECT_EQ(Fake().Count("draw"), 2);
    // Release gives up the device's side and leaves the object itself, which the caller deletes.
    DeviceVertexBuffer_Release(vb);
    delete vb;
}

TEST_F(BatchBookkeeping, ABufferThatCannotBeMadeIsAFatalErrorAndTheRequestStillGetsMemory) {
    Batch_SetMethod(kBatchMethodGrowing);
    // With no buffer held, the next request has to create one and so meets the forced failure.
    batch_release_all();
    Fake().failVertexBuffers = true;
    // The report is a script error; it ends the game (not the process) here.
    test::ScriptErrorCapture errors;
    auto* v = static_cast<BatchVertex*>(batch_alloc(4, nullptr, 24, 6));
    std::string out = errors.Take();
    ASSERT_NE(v, nullptr);
    v[5] = BatchVertex{};
    // The size comes from the statistics, so the text follows the starting capacity if that
    // changes.
    std::string expected = "Fatal Error: Can not create vertex buffer of size " +
                           std::to_string(Batch_GetStats().growingCapacity) + " bytes\n";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
    EXPECT_NE(out.find("vertex buffers allocated with total size of"), std::string::npos);
    batch_flush();
    EXPECT_EQ(Fake().Count("draw"), 0);
    Fake().failVertexBuffers = false;
}
