// Lists, stacks, queues and priority queues.
#include <new>
#include <stdexcept>
#include <utility>

#include "Files/Base/Common.h"
#include "Files/DS/DS_Containers.h"

namespace {

// New storage slots are the number 0 (a zero-filled value).
void GrowTo(std::vector<ScriptValue>& items, size_t capacity) {
    // Only ever enlarges, so copying a short container over a long one leaves the extra slots in
    // place for the caller to deal with.
    if (capacity > items.size()) items.resize(capacity, ScriptValue{});
}

void ReleaseSlots(std::vector<ScriptValue>& items) {
    for (ScriptValue& v : items) Value_Free(&v);
    items.clear();
    items.shrink_to_fit();
}

void CopySlots(std::vector<ScriptValue>& destination, const std::vector<ScriptValue>& source) {
    GrowTo(destination, source.size());
    for (size_t i = 0; i < source.size(); ++i) Ds_Store(&destination[i], &source[i]);
}

// Releases the old values without destroying nested containers. A negative count is taken as 0.
void ResetSlots(std::vector<ScriptValue>& items, int32_t count) {
    ReleaseSlots(items);
    items.resize(size_t(count > 0 ? count : 0), ScriptValue{});
}

}  // namespace

// ---- lists ---------------------------------------------------------------------------------

CDS_List::~CDS_List() {
    Clear();
    ReleaseSlots(m_items);
}

void CDS_List::Grow(size_t capacity) { GrowTo(m_items, capacity); }

void CDS_List::Add(const ScriptValue* value) {
    // A full list of 64 slots grows to 80, and one of 160 grows by an eighth to 180. From 128
    // slots on the step scales with the size, which keeps long runs of additions from reallocating
    // too often.
    if (m_size == Capacity()) Grow(size_t(m_size) + (Capacity() < 128 ? 16 : size_t(Capacity() / 8)));
    Ds_Store(&m_items[size_t(m_size)], value);
    ++m_size;
}

void CDS_List::Insert(int32_t pos, const ScriptValue* value) {
    if (pos < 0 || pos > m_size) return;
    if (m_size == Capacity()) Grow(size_t(m_size) + 16);
    // Items move up as raw bits, from the end down so that none is overwritten before it has
    // moved.
    for (int32_t i = m_size; i > pos; --i) m_items[size_t(i)] = m_items[size_t(i) - 1];
    // The old bits at pos now belong to the slot above. Blanking them keeps the store from
    // releasing a value that is still in use there.
    m_items[size_t(pos)] = ScriptValue{};
    Ds_Store(&m_items[size_t(pos)], value);
    ++m_size;
}

// Writing past the end extends the list, and the gap reads as 0: on an empty list, position 20
// grows storage to 37 slots and makes the size 21. This relies on slots past m_size being kept at
// 0 by the other methods. For such a new position, result receives that 0.
void CDS_List::Set(int32_t pos, const ScriptValue* value, ScriptValue* result) {
    if (pos < 0) return;
    if (pos >= m_size) {
        // A position so far out that its storage cannot be had changes nothing.
        try {
            if (size_t(pos) + 1 >= m_items.size()) Grow(size_t(pos) + 1 + 16);
        } catch (const std::bad_alloc&) {
            return;
        } catch (const std::length_error&) {
            return;
        }
        m_size = pos + 1;
    }
    if (result) Value_CopyAssign(result, &m_items[size_t(pos)]);
    Ds_Store(&m_items[size_t(pos)], value);
}

void CDS_List::Delete(int32_t pos) {
    if (pos < 0 || pos >= m_size) return;
    // The mark is removed without destroying the nested container it stands for; only Clear does
    // that.
    m_items[size_t(pos)].kind &= ~kDsMarks;
    Value_Free(&m_items[size_t(pos)]);
    for (int32_t i = pos; i < m_size - 1; ++i) m_items[size_t(i)] = m_items[size_t(i) + 1];
    --m_size;
    // The slot left behind held a moved value: it reads as 0 again.
    m_items[size_t(m_size)] = ScriptValue{};
}

int32_t CDS_List::FindIndex(const ScriptValue* value) const {
    for (int32_t i = 0; i < m_size; ++i)
        if (Ds_Compare(&m_items[size_t(i)], value) == 0) return i;
    return -1;
}

// Insertion sort by neighbouring swaps, so the cost grows with the square of the size unless the
// items are nearly in order already.
void CDS_List::Sort(bool ascending) {
    for (int32_t i = 1; i < m_size; ++i) {
        for (int32_t j = i; j > 0; --j) {
            const int c = Ds_Compare(&m_items[size_t(j) - 1], &m_items[size_t(j)]);
            // Ascending order stops at equal items and keeps their order. Descending order swaps
            // equal ones too, so a later equal item ends up ahead of an earlier one.
            if (ascending ? c <= 0 : c > 0) break;
            std::swap(m_items[size_t(j) - 1], m_items[size_t(j)]);
        }
    }
}

void CDS_List::Shuffle() {
    // Makes eight random swaps per item, so 10 items take 80 swaps and 160 draws. The counter is
    // 64-bit because eight times a large size would overflow 32 bits. An empty list draws nothing.
    for (int64_t k = 0; k < int64_t(m_size) * 8; ++k) {
        const uint32_t a = Random_Int(m_size);
        const uint32_t b = Random_Int(m_size);
        std::swap(m_items[a], m_items[b]);
    }
}

// The slots are zeroed and the size set to 0 before the detached values are processed, because
// nested destruction can come back to this list. On false the list has been freed and no member
// may be used.
bool CDS_List::Clear() {
    std::vector<ScriptValue> detached(m_items.begin(), m_items.begin() + m_size);
    for (int32_t i = 0; i < m_size; ++i) m_items[size_t(i)] = ScriptValue{};
    const int32_t count = m_size;
    m_size = 0;
    return Ds_ClearDetached(this, detached, count);
}

void CDS_List::CopyFrom(const CDS_List& source) {
    if (&source == this) return;
    // Copies the source's whole storage, not just its first m_size items, so the slots beyond its
    // end come across as well.
    CopySlots(m_items, source.m_items);
    // Slots past the source's storage held this list's old items: they read as 0 again.
    for (size_t i = source.m_items.size(); i < m_items.size(); ++i) Ds_Release(&m_items[i]);
    m_size = source.m_size;
}

void CDS_List::Reset(int32_t size) {
    ResetSlots(m_items, size);
    m_size = size > 0 ? size : 0;
}

// ---- stacks --------------------------------------------------------------------------------

CDS_Stack::~CDS_Stack() { Clear(); }

void CDS_Stack::Push(const ScriptValue* value) {
    if (m_count >= Capacity()) GrowTo(m_items, size_t(m_count) + 16);
    Ds_Store(&m_items[size_t(m_count)], value);
    ++m_count;
}

// The popped slot keeps its value until a later Push overwrites it or the stack is cleared, so a
// pop alone does not drop the stack's reference.
void CDS_Stack::Pop(ScriptValue* result) {
    if (m_count == 0) return Value_MakeUndefined(result);
    --m_count;
    Value_CopyAssign(result, &m_items[size_t(m_count)]);
}

void CDS_Stack::Top(ScriptValue* result) const {
    if (m_count == 0) return Value_MakeUndefined(result);
    Value_CopyAssign(result, &m_items[size_t(m_count) - 1]);
}

// Every slot goes, popped ones too: they still hold their references.
void CDS_Stack::Clear() {
    ReleaseSlots(m_items);
    m_count = 0;
}

void CDS_Stack::CopyFrom(const CDS_Stack& source) {
    if (&source == this) return;
    CopySlots(m_items, source.m_items);
    m_count = source.m_count;
}

void CDS_Stack::Reset(int32_t count) {
    ResetSlots(m_items, count);
    m_count = count > 0 ? count : 0;
}

// ---- queues --------------------------------------------------------------------------------

CDS_Queue::~CDS_Queue() { Clear(); }

// Items occupy the slots from m_head up to but not including m_tail. Nothing wraps round; space at
// the front is won back in Dequeue.
void CDS_Queue::Enqueue(const ScriptValue* value) {
    if (m_tail >= Capacity()) GrowTo(m_items, size_t(m_tail) + 16);
    Ds_Store(&m_items[size_t(m_tail)], value);
    ++m_tail;
}

void CDS_Queue::Dequeue(ScriptValue* result) {
    if (m_head == m_tail) return Value_MakeUndefined(result);
    Value_CopyAssign(result, &m_items[size_t(m_head)]);
    ++m_head;
    // Once more than 16 slots, and more than half of those used, lie before the head, the rest
    // moves to the front. With tail 20, the dequeue that brings head to 17 moves slots 17 to 19
    // into 0 to 2 and leaves head 0 and tail 3. Waiting for half keeps the copying rare.
    if (m_head > 16 && m_head > m_tail / 2) {
        for (int32_t i = m_head; i < m_tail; ++i) Ds_Store(&m_items[size_t(i - m_head)], &m_items[size_t(i)]);
        m_tail -= m_head;
        m_head = 0;
    }
}

void CDS_Queue::PeekHead(ScriptValue* result) const {
    if (m_head == m_tail) return Value_MakeUndefined(result);
    Value_CopyAssign(result, &m_items[size_t(m_head)]);
}

void CDS_Queue::PeekTail(ScriptValue* result) const {
    if (m_head == m_tail) return Value_MakeUndefined(result);
    Value_CopyAssign(result, &m_items[size_t(m_tail) - 1]);
}

void CDS_Queue::Clear() {
    ReleaseSlots(m_items);
    m_head = m_tail = 0;
}

void CDS_Queue::CopyFrom(const CDS_Queue& source) {
    if (&source == this) return;
    // Head and tail are positions in storage, so the slots are copied at the same positions,
    // including those already dequeued.
    CopySlots(m_items, source.m_items);
    m_head = source.m_head;
    m_tail = source.m_tail;
}

// The three numbers are taken as given: the caller must ensure 0 <= head <= tail <= slots, as
// DsQueue_Read does before calling.
void CDS_Queue::Reset(int32_t tail, int32_t head, int32_t slots) {
    ResetSlots(m_items, slots);
    m_tail = tail;
    m_head = head;
}

// ---- priority queues -----------------------------------------------------------------------

CDS_Priority::~CDS_Priority() { Clear(); }

// A value and its priority share one position in two vectors, so both grow, move and clear
// together. Items stay in no priority order.
void CDS_Priority::Add(const ScriptValue* value, const ScriptValue* priority) {
    if (m_count >= int32_t(m_values.size())) {
        GrowTo(m_values, size_t(m_count) + 16);
        GrowTo(m_priorities, size_t(m_count) + 16);
    }
    Ds_Store(&m_values[size_t(m_count)], value);
    Ds_Store(&m_priorities[size_t(m_count)], priority);
    ++m_count;
}

// Scans all items, with sign 1 seeking the largest priority and -1 the smallest. Only a strictly
// better one replaces the best, so the earliest of equals wins: priorities 5, 2, 2 with sign -1
// give position 1. Returns -1 when empty.
int32_t CDS_Priority::Extreme(int sign) const {
    if (m_count == 0) return -1;
    int32_t best = 0;
    for (int32_t i = 1; i < m_count; ++i)
        if (Ds_Compare(&m_priorities[size_t(i)], &m_priorities[size_t(best)]) * sign > 0) best = i;
    return best;
}

int32_t CDS_Priority::MinPosition() const { return Extreme(-1); }
int32_t CDS_Priority::MaxPosition() const { return Extreme(1); }

int32_t CDS_Priority::FindValue(const ScriptValue* value) const {
    for (int32_t i = 0; i < m_count; ++i)
        if (Ds_Compare(&m_values[size_t(i)], value) == 0) return i;
    return -1;
}

// The last item fills the hole, so positions change: removing position 1 of four puts the item
// from position 3 there. Positions found earlier must not be reused afterwards.
void CDS_Priority::Remove(int32_t pos) {
    if (pos < 0 || pos >= m_count) return;
    const size_t p = size_t(pos), last = size_t(m_count) - 1;
    Value_Free(&m_values[p]);
    Value_Free(&m_priorities[p]);
    m_values[p] = m_values[last];
    m_priorities[p] = m_priorities[last];
    // The last slot's bits were moved, not copied with a reference of their own, so they are
    // blanked rather than freed.
    m_values[last] = ScriptValue{};
    m_priorities[last] = ScriptValue{};
    --m_count;
}

void CDS_Priority::Clear() {
    ReleaseSlots(m_values);
    ReleaseSlots(m_priorities);
    m_count = 0;
}

void CDS_Priority::CopyFrom(const CDS_Priority& source) {
    if (&source == this) return;
    CopySlots(m_values, source.m_values);
    CopySlots(m_priorities, source.m_priorities);
    m_count = source.m_count;
}

void CDS_Priority::Reset(int32_t count) {
    ResetSlots(m_values, count);
    ResetSlots(m_priorities, count);
    m_count = count > 0 ? count : 0;
}
