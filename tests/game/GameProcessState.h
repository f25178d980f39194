// The state of the real skarrow running in a child process, read from its memory as a debugger
// reads it: the current room's live instances (object, id, position, angle and box) and their
// game variables. A test outside the game steers the player by it as the mission driver does
// inside, each frame, so that where the input lands a frame early or late no longer matters. The
// game is read while it runs: a list half relinked or an instance just freed gives a read that
// fails or a value that makes no sense for one frame, and the next frame's read is whole again.
#pragma once

#include <elf.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Value.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Class.h"

namespace gameprocess {

// The address the binary's symbol has in its file, 0 when the file has no such symbol.
inline uint64_t SymbolInFile(const std::string& binary, const char* name) {
    FILE* f = fopen(binary.c_str(), "rb");
    if (!f) return 0;
    std::vector<char> bytes;
    fseek(f, 0, SEEK_END);
    bytes.resize(size_t(ftell(f)));
    fseek(f, 0, SEEK_SET);
    const bool read = fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    fclose(f);
    if (!read || bytes.size() < sizeof(Elf64_Ehdr) || memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) return 0;
    Elf64_Ehdr header;
    memcpy(&header, bytes.data(), sizeof header);
    auto section = [&](size_t n) {
        Elf64_Shdr s{};
        const size_t at = size_t(header.e_shoff) + n * sizeof(Elf64_Shdr);
        if (at + sizeof s <= bytes.size()) memcpy(&s, bytes.data() + at, sizeof s);
        return s;
    };
    for (size_t n = 0; n < header.e_shnum; ++n) {
        const Elf64_Shdr table = section(n);
        if (table.sh_type != SHT_SYMTAB) continue;
        const Elf64_Shdr names = section(table.sh_link);
        for (size_t at = table.sh_offset; at + sizeof(Elf64_Sym) <= table.sh_offset + table.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            memcpy(&symbol, bytes.data() + at, sizeof symbol);
            const size_t text = size_t(names.sh_offset) + symbol.st_name;
            if (text < bytes.size() && strcmp(bytes.data() + text, name) == 0) return symbol.st_value;
        }
    }
    return 0;
}

// Where the process mapped the start of its executable.
inline uint64_t LoadBase(pid_t pid) {
    char target[4096];
    const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), target, sizeof target - 1);
    if (n <= 0) return 0;
    const std::string exe(target, size_t(n));
    FILE* maps = fopen(("/proc/" + std::to_string(pid) + "/maps").c_str(), "r");
    if (!maps) return 0;
    uint64_t base = 0;
    char line[8192];
    while (!base && fgets(line, sizeof line, maps)) {
        unsigned long long start = 0, offset = 0;
        char path[4096] = {};
        if (sscanf(line, "%llx-%*llx %*s %llx %*s %*s %4095s", &start, &offset, path) == 3 && offset == 0 && exe == path)
            base = start;
    }
    fclose(maps);
    return base;
}

// One live instance as read.
struct Seen {
    uint64_t address = 0;
    int32_t id = 0, object = -1;
    float x = 0, y = 0, angle = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class Process {
public:
    Process(pid_t pid, const std::string& binary) : m_pid(pid) {
        // The current room, a pointer private to the rooms' module.
        const uint64_t inFile = SymbolInFile(binary, "_ZN12_GLOBAL__N_113g_currentRoomE");
        const uint64_t base = LoadBase(pid);
        if (inFile && base) m_room = IsPositionIndependent(binary) ? base + inFile : inFile;
    }
    // The read's vectors point into its own buffer.
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    bool Ready() const { return m_room != 0; }

    template <class T>
    bool Read(uint64_t address, T* out) const {
        iovec local{out, sizeof(T)};
        iovec remote{reinterpret_cast<void*>(address), sizeof(T)};
        return address && process_vm_readv(m_pid, &local, 1, &remote, 1, 0) == ssize_t(sizeof(T));
    }

    // The current room's instances not marked for destruction, the active ones first and then
    // those deactivated (the city deactivates what lies far from the camera); empty when a read
    // failed. Without `deactivated`, the active ones alone: the city's sleeping thousands cost
    // most of a read and change only when the camera wakes them.
    std::vector<Seen> Instances(bool deactivated = true) const {
        std::vector<Seen> out;
        if (!ReadList(Offset(&CRoom::active), &out)) return {};
        if (deactivated && !ReadList(Offset(&CRoom::deactivated), &out)) return {};
        return out;
    }
    // The deactivated ones alone.
    std::vector<Seen> Deactivated() const {
        std::vector<Seen> out;
        if (!ReadList(Offset(&CRoom::deactivated), &out)) return {};
        return out;
    }

    // The number a game variable of the instance holds (by its slot); false when it holds none.
    bool Number(const Seen& instance, int32_t slot, double* out) const {
        uint64_t map = 0;
        MemberMap members{};
        if (!Read(instance.address + Field(&CInstance::members), &map) || !Read(map, &members) || members.capacity <= 0 ||
            members.capacity > (1 << 16))
            return false;
        std::vector<MemberMapEntry> entries(size_t(members.capacity));
        iovec local{entries.data(), entries.size() * sizeof(MemberMapEntry)};
        iovec remote{members.entries, local.iov_len};
        if (process_vm_readv(m_pid, &local, 1, &remote, 1, 0) != ssize_t(local.iov_len)) return false;
        for (const MemberMapEntry& e : entries) {
            if (e.hash == 0 || e.key != slot) continue;
            ScriptValue value{};
            if (!Read(reinterpret_cast<uint64_t>(e.value), &value)) return false;
            switch (value.kind & kValueKindMask) {
                case VALUE_REAL:
                case VALUE_BOOL: *out = value.real; return true;
                case VALUE_INT32: *out = value.v32; return true;
                case VALUE_INT64: *out = double(value.v64); return true;
                default: return false;
            }
        }
        return false;
    }

private:
    // Adds the unmarked instances of the current room's list at the offset; false when a read
    // failed. A city holds thousands, and a read through the kernel costs more than the bytes it
    // copies: only the span of the fields taken is read, and the links the list had at its last
    // read are read ahead in one call for up to kAhead of them. Each instance read ahead counts
    // only while the list still leads to it (the link before it is its address); from the first
    // that does not, the walk goes on one link at a time.
    bool ReadList(uint64_t list, std::vector<Seen>* out) const {
        uint64_t room = 0;
        if (!Read(m_room, &room)) return false;
        uint64_t at = 0;
        if (!Read(room + list + offsetof(CInstanceList, first), &at)) return false;
        std::vector<uint64_t>& known = m_links[list == Offset(&CRoom::active) ? 0 : 1];
        m_walked.clear();
        if (m_spans.empty()) {
            m_spans.resize(kAhead * kSpan);
            for (size_t i = 0; i < kAhead; ++i) m_local[i] = iovec{m_spans.data() + i * kSpan, kSpan};
        }
        while (at) {
            if (m_walked.size() > 100000) return false;
            const size_t k = m_walked.size();
            size_t count = 1;
            if (k < known.size() && known[k] == at) count = std::min(kAhead, known.size() - k);
            for (size_t i = 0; i < count; ++i)
                m_remote[i] = iovec{reinterpret_cast<void*>((i == 0 ? at : known[k + i]) + kFirst), kSpan};
            const ssize_t got = process_vm_readv(m_pid, m_local, count, m_remote, count, 0);
            // What a call read ends at the first instance it could not read.
            const size_t whole = got > 0 ? size_t(got) / kSpan : 0;
            if (whole == 0) return false;
            for (size_t i = 0; i < whole; ++i) {
                if (i > 0 && at != known[k + i]) break;
                m_walked.push_back(at);
                const unsigned char* bytes = m_spans.data() + i * kSpan;
                auto field = [&](auto member, auto* value) { memcpy(value, bytes + Field(member) - kFirst, sizeof *value); };
                Seen s;
                s.address = at;
                uint8_t marked = 1;
                field(&CInstance::marked, &marked);
                field(&CInstance::object_index, &s.object);
                field(&CInstance::id, &s.id);
                field(&CInstance::x, &s.x);
                field(&CInstance::y, &s.y);
                field(&CInstance::image_angle, &s.angle);
                field(&CInstance::bbox_left, &s.left);
                field(&CInstance::bbox_top, &s.top);
                field(&CInstance::bbox_right, &s.right);
                field(&CInstance::bbox_bottom, &s.bottom);
                field(&CInstance::next, &at);
                if (!marked) out->push_back(s);
                if (!at) break;
            }
        }
        known.swap(m_walked);
        return true;
    }
    // Member offsets, as the game's own build lays the classes out (the test shares the headers).
    template <class C, class M>
    static uint64_t Offset(M C::*member) {
        alignas(C) static unsigned char storage[sizeof(C)];
        const C* object = reinterpret_cast<const C*>(storage);
        return uint64_t(reinterpret_cast<const unsigned char*>(&(object->*member)) - storage);
    }
    template <class M, class C>
    static size_t Field(M C::*member) {
        return size_t(Offset<CInstance>(static_cast<M CInstance::*>(member)));
    }
    static bool IsPositionIndependent(const std::string& binary) {
        Elf64_Ehdr header{};
        FILE* f = fopen(binary.c_str(), "rb");
        if (!f) return false;
        const bool read = fread(&header, sizeof header, 1, f) == 1;
        fclose(f);
        return read && header.e_type == ET_DYN;
    }

    template <class T, class C>
    static size_t SizeOf(T C::*) {
        return sizeof(T);
    }
    // Calls f with every field a read takes.
    template <class F>
    static size_t WithFields(F f) {
        return f(&CInstance::marked, &CInstance::object_index, &CInstance::id, &CInstance::x, &CInstance::y,
                 &CInstance::image_angle, &CInstance::bbox_left, &CInstance::bbox_top, &CInstance::bbox_right,
                 &CInstance::bbox_bottom, &CInstance::next);
    }
    // The span of an instance's bytes that holds them all.
    inline static const size_t kFirst = WithFields([](auto... m) { return std::min({Field(m)...}); });
    inline static const size_t kSpan = WithFields([](auto... m) { return std::max({Field(m) + SizeOf(m)...}); }) - kFirst;

    pid_t m_pid;
    uint64_t m_room = 0;
    static constexpr size_t kAhead = 1024;  // the most vectors one call takes
    // The addresses each list (active, deactivated) led to at its last read, and the buffers of
    // a read (the walk's addresses among them), kept from frame to frame.
    mutable std::vector<uint64_t> m_links[2], m_walked;
    mutable std::vector<unsigned char> m_spans;
    mutable iovec m_local[kAhead] = {}, m_remote[kAhead] = {};
};

// The instances after a frame: the active ones read at once, those deactivated only when a
// look-up finds no active one or every instance is walked (the city's sleeping thousands cost most
// of a read, and a frame's steering mostly needs what lies near the camera). The active ones are
// looked at first, as the room's lists hold them, so a look-up finds what a read of both lists
// would. Pointers found stay good until the next Read.
class FrameInstances {
public:
    // False, with the last frame's instances kept, when the read failed.
    bool Read(const Process& process) {
        std::vector<Seen> now = process.Instances(false);
        if (now.empty()) return false;
        m_process = &process;
        m_active = std::move(now);
        m_asleep.reset();
        return true;
    }
    const std::vector<Seen>& Active() const { return m_active; }
    template <class F>
    void ForEach(F f) const {
        for (const Seen& s : m_active) f(s);
        for (const Seen& s : Asleep()) f(s);
    }
    template <class Test>
    const Seen* Find(Test test) const {
        for (const Seen& s : m_active)
            if (test(s)) return &s;
        for (const Seen& s : Asleep())
            if (test(s)) return &s;
        return nullptr;
    }
    const Seen* FirstOf(int32_t object) const {
        return Find([object](const Seen& s) { return s.object == object; });
    }
    const Seen* ById(int32_t id) const {
        return Find([id](const Seen& s) { return s.id == id; });
    }

private:
    const std::vector<Seen>& Asleep() const {
        if (!m_asleep) m_asleep = m_process ? m_process->Deactivated() : std::vector<Seen>{};
        return *m_asleep;
    }

    const Process* m_process = nullptr;
    std::vector<Seen> m_active;
    mutable std::optional<std::vector<Seen>> m_asleep;
};

}  // namespace gameprocess
