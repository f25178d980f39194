// The null backends: a device whose sounds are silent and over as soon as they start. It keeps
// just enough of each source and buffer to answer as such a device would (a played source is
// stopped with its whole queue processed; a buffer tells the size and format it was given), so
// that whatever asks it reads consistent answers; it records nothing and has no capture devices.
// The stream threads call it too, hence the lock.
#include <deque>
#include <map>
#include <mutex>

#include "Files/Sound/Audio_Backend.h"

namespace {

struct NullSource {
    EAudioState state = EAudioState::Initial;
    std::deque<uint32_t> queue;
    int32_t processed = 0;
    int32_t looping = 0;
    int32_t relative = 0;
    float numbers[6] = {1.0f, 1.0f, 3.402823466e+38f, 1.0f, 1.0f, 0.0f};  // in EAudioFloat's order
};

struct NullBuffer {
    int32_t bytes = 0;
    int32_t bits = 16;
    int32_t channels = 1;
    int32_t rate = 0;
};

class CNullBackend final : public CAudioBackend {
public:
    // The one that stands for no device says so; the silent one says it is a device.
    explicit CNullBackend(bool device) : m_device(device) {}

    bool HasDevice() const override { return m_device; }

    void GenSources(int32_t count, uint32_t* out) override { Name(count, out, m_sources); }
    void DeleteSources(int32_t count, const uint32_t* sources) override {
        std::lock_guard<std::mutex> lock(m_lock);
        for (int32_t i = 0; i < count; ++i) m_sources.erase(sources[i]);
    }
    void SetFloat(uint32_t source, EAudioFloat what, float value) override {
        std::lock_guard<std::mutex> lock(m_lock);
        // A played sound is already over: its offset stays at the start.
        if (NullSource* s = Find(source); s && what != EAudioFloat::SecOffset) s->numbers[int32_t(what)] = value;
    }
    void SetInt(uint32_t source, EAudioInt what, int32_t value) override {
        std::lock_guard<std::mutex> lock(m_lock);
        NullSource* s = Find(source);
        if (!s) return;
        if (what == EAudioInt::Looping) s->looping = value ? 1 : 0;
        if (what == EAudioInt::Relative) s->relative = value ? 1 : 0;
        if (what == EAudioInt::Buffer) {
            s->queue.clear();
            s->processed = 0;
            if (value != 0) s->queue.push_back(uint32_t(value));
        }
    }
    void SetVector(uint32_t, EAudioVector, float, float, float) override {}
    float GetFloat(uint32_t source, EAudioFloat what) override {
        std::lock_guard<std::mutex> lock(m_lock);
        const NullSource* s = Find(source);
        return s ? s->numbers[int32_t(what)] : 0.0f;
    }
    int32_t GetInt(uint32_t source, EAudioInt what) override {
        std::lock_guard<std::mutex> lock(m_lock);
        const NullSource* s = Find(source);
        if (!s) return 0;
        switch (what) {
            case EAudioInt::Buffer: return s->queue.empty() ? 0 : int32_t(s->queue.back());
            case EAudioInt::Looping: return s->looping;
            case EAudioInt::Relative: return s->relative;
            case EAudioInt::SampleOffset: return 0;
            case EAudioInt::Queued: return int32_t(s->queue.size());
            case EAudioInt::Processed: return s->processed;
        }
        return 0;
    }
    EAudioState GetState(uint32_t source) override {
        std::lock_guard<std::mutex> lock(m_lock);
        const NullSource* s = Find(source);
        return s ? s->state : EAudioState::Initial;
    }
    // Playing, looping or not, ends at once and leaves every queued buffer played.
    void Play(uint32_t source) override { Finish(source); }
    void Pause(uint32_t) override {}  // never playing, so never paused
    void Stop(uint32_t source) override { Finish(source); }
    void Queue(uint32_t source, int32_t count, const uint32_t* buffers) override {
        std::lock_guard<std::mutex> lock(m_lock);
        NullSource* s = Find(source);
        if (!s) return;
        for (int32_t i = 0; i < count; ++i) s->queue.push_back(buffers[i]);
        // A stopped source plays what is queued to it only when played again.
    }
    uint32_t Unqueue(uint32_t source) override {
        std::lock_guard<std::mutex> lock(m_lock);
        NullSource* s = Find(source);
        if (!s || s->processed == 0) return 0;
        const uint32_t buffer = s->queue.front();
        s->queue.pop_front();
        --s->processed;
        return buffer;
    }

    void GenBuffers(int32_t count, uint32_t* out) override { Name(count, out, m_buffers); }
    void DeleteBuffers(int32_t count, const uint32_t* buffers) override {
        std::lock_guard<std::mutex> lock(m_lock);
        for (int32_t i = 0; i < count; ++i) m_buffers.erase(buffers[i]);
    }
    bool IsBuffer(uint32_t buffer) override {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_buffers.count(buffer) != 0;
    }
    void BufferData(uint32_t buffer, EAudioFormat format, const void*, int32_t bytes, int32_t rate) override {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_buffers.find(buffer);
        if (found == m_buffers.end()) return;
        const bool eightBit = format == EAudioFormat::Mono8 || format == EAudioFormat::Stereo8;
        const bool stereo = format == EAudioFormat::Stereo8 || format == EAudioFormat::Stereo16;
        found->second = NullBuffer{bytes, eightBit ? 8 : 16, stereo ? 2 : 1, rate};
    }
    int32_t GetBufferInfo(uint32_t buffer, EAudioBufferInfo what) override {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_buffers.find(buffer);
        if (found == m_buffers.end()) return 0;
        const NullBuffer& b = found->second;
        switch (what) {
            case EAudioBufferInfo::Size: return b.bytes;
            case EAudioBufferInfo::Bits: return b.bits;
            case EAudioBufferInfo::Channels: return b.channels;
            case EAudioBufferInfo::Frequency: return b.rate;
        }
        return 0;
    }

    void SetListenerVector(EAudioVector, const float*) override {}
    void SetListenerOrientation(const float*) override {}
    void SetListenerGain(float) override {}
    void SetDistanceModel(EAudioDistanceModel) override {}

    int32_t TakeError() override { return 0; }

    std::vector<std::string> CaptureDeviceNames() override { return {}; }
    void* CaptureOpen(const char*, int32_t, int32_t) override { return nullptr; }
    void CaptureStart(void*) override {}
    void CaptureClose(void*) override {}
    int32_t CaptureAvailable(void*) override { return 0; }
    void CaptureRead(void*, void*, int32_t) override {}

private:
    // New sources and buffers share one count of names, as a device's do not have to, so that a
    // name given to one is never taken for the other.
    template <typename Table>
    void Name(int32_t count, uint32_t* out, Table& table) {
        std::lock_guard<std::mutex> lock(m_lock);
        for (int32_t i = 0; i < count; ++i) {
            out[i] = ++m_lastName;
            table[out[i]] = {};
        }
    }
    NullSource* Find(uint32_t source) {
        auto found = m_sources.find(source);
        return found == m_sources.end() ? nullptr : &found->second;
    }
    void Finish(uint32_t source) {
        std::lock_guard<std::mutex> lock(m_lock);
        NullSource* s = Find(source);
        if (!s) return;
        s->state = EAudioState::Stopped;
        s->processed = int32_t(s->queue.size());
    }

    const bool m_device;
    std::mutex m_lock;
    uint32_t m_lastName = 0;
    std::map<uint32_t, NullSource> m_sources;
    std::map<uint32_t, NullBuffer> m_buffers;
};

}  // namespace

CAudioBackend& AudioBackend_Null() {
    static CNullBackend backend(false);
    return backend;
}

CAudioBackend& AudioBackend_Silent() {
    static CNullBackend backend(true);
    return backend;
}
