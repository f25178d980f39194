#include "Files/Room/Room_RTree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

RTreeRect Combine(const RTreeRect& a, const RTreeRect& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

bool Overlap(const RTreeRect& a, const RTreeRect& b) {
    return a.maxX >= b.minX && b.maxX >= a.minX && a.maxY >= b.minY && b.maxY >= a.minY;
}

bool Contains(const RTreeRect& outer, const RTreeRect& inner) {
    return outer.minX <= inner.minX && outer.minY <= inner.minY && outer.maxX >= inner.maxX &&
           outer.maxY >= inner.maxY;
}

// Width times height without the +1 of pixel counts, in single precision (never overflows).
float Area(const RTreeRect& r) { return (float(r.maxX) - float(r.minX)) * (float(r.maxY) - float(r.minY)); }

// Does the segment (x1 <= x2 after ordering) pass through the pixels of r? The same reading as
// the instances' line test: clip to [min x, max x + 1], then the clipped ends must not both lie
// above min y or both at or below max y + 1.
bool SegmentMeets(const double* s, const RTreeRect& r) {
    double x1 = s[0], y1 = s[1], x2 = s[2], y2 = s[3];
    const double right = double(r.maxX) + 1.0, bottom = double(r.maxY) + 1.0;
    if (!(x1 < right && x2 >= r.minX)) return false;
    if (!(std::min(y1, y2) < bottom && std::max(y1, y2) >= r.minY)) return false;
    if (x1 < r.minX) {
        y1 = y1 + (r.minX - x1) * (y2 - y1) / (x2 - x1);
        x1 = r.minX;
    }
    if (x2 > right) {
        y2 = y2 + (right - x2) * (y2 - y1) / (x2 - x1);
        x2 = right;
    }
    if (y1 < r.minY && y2 < r.minY) return false;
    if (y1 >= bottom && y2 >= bottom) return false;
    return true;
}

// The segment's bounding rectangle against r: never misses what SegmentMeets finds in r or in
// anything r covers.
bool SegmentBoundsMeet(const double* s, const RTreeRect& r) {
    return s[0] < double(r.maxX) + 1.0 && s[2] >= r.minX && std::min(s[1], s[3]) < double(r.maxY) + 1.0 &&
           std::max(s[1], s[3]) >= r.minY;
}

}  // namespace

namespace {
uint32_t g_treeStamps = 0;
}

RTree::RTree(LeafSlotOf slotOf) : m_slotOf(slotOf), m_stamp(++g_treeStamps) {
    m_root = AllocNode();
    m_root->level = 0;
}

RTree::~RTree() {
    for (Node* block : m_blocks) delete[] block;
}

RTree::Node* RTree::AllocNode() {
    Node* node;
    if (m_free) {
        node = m_free;
        m_free = node->nextFree;
    } else {
        if (m_blocks.empty() || m_usedInLastBlock == kNodesPerBlock) {
            m_blocks.push_back(new Node[kNodesPerBlock]());
            m_usedInLastBlock = 0;
        }
        node = &m_blocks.back()[m_usedInLastBlock++];
    }
    node->count = 0;
    node->level = -1;
    node->parent = nullptr;
    node->nextFree = nullptr;
    return node;
}

void RTree::FreeNode(Node* node) {
    node->count = 0;
    node->level = -1;
    node->nextFree = m_free;
    m_free = node;
}

RTreeRect RTree::Cover(const Node* node) {
    RTreeRect r = node->Rect(0);
    for (int32_t i = 1; i < node->count; ++i) r = Combine(r, node->Rect(i));
    return r;
}

int32_t RTree::RootLevel() const { return m_root->level; }

RTreeRect RTree::RootCover() const { return m_root->count > 0 ? Cover(m_root) : RTreeRect{0, 0, 0, 0}; }

// ---------------------------------------------------------------------------------------------

int32_t RTree::PickBranch(const RTreeRect& rect, const Node* node) {
    // Each corner is turned into a float once: turning an integer into a float keeps order, so
    // the float of a min or max is the min or max of the floats, and the areas come out as Area
    // computes them. Every slot is worked out, used or not (an unused one holds an old or a zero
    // rectangle), so that the compiler does the slots side by side; only the used ones compete.
    const float nx1 = float(rect.minX), ny1 = float(rect.minY), nx2 = float(rect.maxX), ny2 = float(rect.maxY);
    float growths[kMaxBranches], areas[kMaxBranches];
    for (int32_t i = 0; i < kMaxBranches; ++i) {
        const float x1 = float(node->minX[i]), y1 = float(node->minY[i]);
        const float x2 = float(node->maxX[i]), y2 = float(node->maxY[i]);
        const float area = (x2 - x1) * (y2 - y1);
        areas[i] = area;
        growths[i] = (std::max(x2, nx2) - std::min(x1, nx1)) * (std::max(y2, ny2) - std::min(y1, ny1)) - area;
    }
    int32_t best = 0;
    for (int32_t i = 1; i < node->count; ++i) {
        if (growths[i] < growths[best] || (growths[i] == growths[best] && areas[i] < areas[best])) best = i;
    }
    return best;
}

bool RTree::InsertRect(const RTreeRect& rect, CInstance* data, int32_t level) {
    if (level != 0 || !data || LeafOf(data)) m_untracked = true;
    return InsertBranch(Branch{rect, nullptr, data}, m_root, nullptr, level);
}

// From node down to the level; split receives the new sibling when node splits. With split null
// the node is the root, which grows a level when it splits.
bool RTree::InsertBranch(const Branch& branch, Node* node, Node** split, int32_t level) {
    if (node == m_root && !split) {
        Node* sibling = nullptr;
        if (!InsertBranch(branch, node, &sibling, level)) return false;
        Node* root = AllocNode();
        root->level = node->level + 1;
        root->Set(0, Branch{Cover(node), node, nullptr});
        root->Set(1, Branch{Cover(sibling), sibling, nullptr});
        root->count = 2;
        node->parent = root;
        sibling->parent = root;
        m_root = root;
        return true;
    }
    if (node->level > level) {
        // The child chosen is read next: asking for every child's corners now lets the memory
        // fetch overlap the choice.
        for (int32_t k = 0; k < node->count; ++k) __builtin_prefetch(node->refs[k]);
        const int32_t i = PickBranch(branch.rect, node);
        Node* sibling = nullptr;
        if (!InsertBranch(branch, node->Child(i), &sibling, level)) {
            node->SetRect(i, Combine(branch.rect, node->Rect(i)));
            return false;
        }
        node->SetRect(i, Cover(node->Child(i)));
        return AddBranch(Branch{Cover(sibling), sibling, nullptr}, node, split);
    }
    return AddBranch(branch, node, split);
}

bool RTree::AddBranch(const Branch& branch, Node* node, Node** split) {
    if (node->count < kMaxBranches) {
        node->Set(node->count++, branch);
        Place(branch, node);
        return false;
    }
    SplitNode(node, branch, split);
    return true;
}

void RTree::SplitNode(Node* node, const Branch& branch, Node** split) {
    constexpr int32_t kTotal = kMaxBranches + 1;
    constexpr int32_t kFill = kTotal - kMinBranches;  // a group that reaches it takes no more
    Branch all[kTotal];
    for (int32_t i = 0; i < kMaxBranches; ++i) all[i] = node->At(i);
    all[kMaxBranches] = branch;

    float areas[kTotal];
    for (int32_t i = 0; i < kTotal; ++i) areas[i] = Area(all[i].rect);

    // Seeds: the pair whose cover wastes the most area; the first such pair wins ties.
    int32_t seed0 = 0, seed1 = 1;
    float worst = -FLT_MAX;
    for (int32_t i = 0; i < kTotal - 1; ++i)
        for (int32_t j = i + 1; j < kTotal; ++j) {
            const float waste = Area(Combine(all[i].rect, all[j].rect)) - areas[i] - areas[j];
            if (waste > worst) {
                worst = waste;
                seed0 = i;
                seed1 = j;
            }
        }

    int32_t group[kTotal];
    std::fill(group, group + kTotal, -1);
    int32_t count[2] = {0, 0};
    RTreeRect cover[2];
    auto classify = [&](int32_t i, int32_t g) {
        group[i] = g;
        cover[g] = count[g] == 0 ? all[i].rect : Combine(cover[g], all[i].rect);
        ++count[g];
    };
    classify(seed0, 0);
    classify(seed1, 1);

    while (count[0] + count[1] < kTotal && count[0] < kFill && count[1] < kFill) {
        int32_t chosen = -1, chosenGroup = 0;
        float biggest = -1.0f;
        for (int32_t i = 0; i < kTotal; ++i) {
            if (group[i] >= 0) continue;
            const float grow0 = Area(Combine(all[i].rect, cover[0])) - Area(cover[0]);
            const float grow1 = Area(Combine(all[i].rect, cover[1])) - Area(cover[1]);
            const float difference = std::fabs(grow1 - grow0);
            int32_t g = grow0 < grow1 ? 0 : (grow1 < grow0 ? 1 : (count[1] < count[0] ? 1 : 0));
            if (difference > biggest || (difference == biggest && count[g] < count[chosenGroup])) {
                biggest = difference;
                chosen = i;
                chosenGroup = g;
            }
        }
        classify(chosen, chosenGroup);
    }
    if (count[0] + count[1] < kTotal) {
        const int32_t rest = count[0] >= kFill ? 1 : 0;
        for (int32_t i = 0; i < kTotal; ++i)
            if (group[i] < 0) classify(i, rest);
    }

    Node* sibling = AllocNode();
    sibling->level = node->level;
    node->count = 0;
    for (int32_t i = 0; i < kTotal; ++i) {
        Node* target = group[i] == 0 ? node : sibling;
        target->Set(target->count++, all[i]);
        Place(all[i], target);
    }
    *split = sibling;
}

// ---------------------------------------------------------------------------------------------

void RTree::Disconnect(Node* node, int32_t index) {
    const int32_t last = node->count - 1;
    node->SetRect(index, node->Rect(last));
    node->refs[index] = node->refs[last];
    --node->count;
}

bool RTree::RemoveRect(const RTreeRect& rect, CInstance* data) {
    std::vector<Node*> orphans;
    if (RemoveFrom(rect, data, m_root, &orphans)) return true;
    Reinsert(orphans);
    return false;
}

bool RTree::RemoveEntry(const RTreeRect& rect, CInstance* data) {
    Node* leaf = m_untracked ? nullptr : LeafOf(data);
    if (!leaf) return RemoveRect(rect, data) && RemoveRect(RootCover(), data);
    int32_t at = 0;
    while (leaf->Data(at) != data) ++at;
    Disconnect(leaf, at);
    ClearLeaf(data);
    // Up to the root as the search would come back: a child left too small leaves its parent and
    // is remembered (deepest first), any other child gives its parent branch its cover. Once a
    // cover comes out as it was, nothing above it changes.
    std::vector<Node*> orphans;
    for (Node* child = leaf; child != m_root;) {
        Node* parent = child->parent;
        int32_t k = 0;
        while (parent->Child(k) != child) ++k;
        if (child->count < kMinBranches) {
            orphans.push_back(child);
            Disconnect(parent, k);
        } else {
            const RTreeRect cover = Cover(child);
            const RTreeRect rect = parent->Rect(k);
            if (cover.minX == rect.minX && cover.minY == rect.minY && cover.maxX == rect.maxX &&
                cover.maxY == rect.maxY)
                break;
            parent->SetRect(k, cover);
        }
        child = parent;
    }
    Reinsert(orphans);
    return false;
}

// The branches of the nodes a removal left too small go in again at their levels; then a root
// with a single child hands over to it.
void RTree::Reinsert(const std::vector<Node*>& orphans) {
    for (Node* orphan : orphans) {
        for (int32_t i = 0; i < orphan->count; ++i) {
            InsertBranch(orphan->At(i), m_root, nullptr, orphan->level);
        }
        FreeNode(orphan);
    }
    if (m_root->count == 1 && m_root->level > 0) {
        Node* old = m_root;
        m_root = old->Child(0);
        m_root->parent = nullptr;
        FreeNode(old);
    }
}

// True when data was not found under node.
bool RTree::RemoveFrom(const RTreeRect& rect, CInstance* data, Node* node, std::vector<Node*>* orphans) {
    if (node->level > 0) {
        for (int32_t i = 0; i < node->count; ++i) {
            if (!Overlap(rect, node->Rect(i))) continue;
            Node* child = node->Child(i);
            if (RemoveFrom(rect, data, child, orphans)) continue;
            if (child->count >= kMinBranches) {
                node->SetRect(i, Cover(child));
            } else {
                // Too few left: its branches go in again from the top.
                orphans->push_back(child);
                Disconnect(node, i);
            }
            return false;
        }
        return true;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        if (node->Data(i) == data) {
            Disconnect(node, i);
            ClearLeaf(data);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

// A branch was stored in node: its child's parent or its data's leaf is node now.
void RTree::Place(const Branch& branch, Node* node) {
    if (branch.child) {
        branch.child->parent = node;
    } else if (m_slotOf && branch.data) {
        RTreeLeafSlot* slot = m_slotOf(branch.data);
        slot->leaf = node;
        slot->tree = m_stamp;
    }
}

// The leaf that holds data, when data's slot says so for this tree; nodes stay in the pool while
// the tree lives, so a stamped slot always points into it.
RTree::Node* RTree::LeafOf(CInstance* data) const {
    if (!m_slotOf || !data) return nullptr;
    const RTreeLeafSlot* slot = m_slotOf(data);
    if (slot->tree != m_stamp || !slot->leaf) return nullptr;
    Node* leaf = static_cast<Node*>(slot->leaf);
    if (leaf->level != 0) return nullptr;
    for (int32_t i = 0; i < leaf->count; ++i)
        if (leaf->Data(i) == data) return leaf;
    return nullptr;
}

void RTree::ClearLeaf(CInstance* data) {
    if (!m_slotOf || !data) return;
    RTreeLeafSlot* slot = m_slotOf(data);
    if (slot->tree == m_stamp) slot->leaf = nullptr;
}

// ---------------------------------------------------------------------------------------------

int32_t RTree::Search(const RTreeRect& rect, Callback callback, void* user) const {
    int32_t hits = 0;
    SearchNode(m_root, rect, callback, user, &hits);
    return hits;
}

// False when the callback ended the search.
bool RTree::SearchNode(const Node* node, const RTreeRect& rect, Callback callback, void* user, int32_t* hits) const {
    for (int32_t i = 0; i < node->count; ++i) {
        if (!Overlap(rect, node->Rect(i))) continue;
        if (node->level > 0) {
            if (!SearchNode(node->Child(i), rect, callback, user, hits)) return false;
        } else {
            ++*hits;
            if (callback && !callback(node->Data(i), user)) return false;
        }
    }
    return true;
}

int32_t RTree::SearchLine(double x1, double y1, double x2, double y2, Callback callback, void* user) const {
    // From the end with the smaller x.
    double segment[4] = {x1, y1, x2, y2};
    if (x2 < x1) {
        segment[0] = x2, segment[1] = y2;
        segment[2] = x1, segment[3] = y1;
    }
    int32_t hits = 0;
    SearchLineNode(m_root, segment, callback, user, &hits);
    return hits;
}

bool RTree::SearchLineNode(const Node* node, const double* segment, Callback callback, void* user,
                           int32_t* hits) const {
    for (int32_t i = 0; i < node->count; ++i) {
        const Branch b = node->At(i);
        if (node->level > 0) {
            // Covers are only narrowed by the segment's bounds: clipping against a cover rounds
            // differently from clipping against the boxes inside it.
            if (SegmentBoundsMeet(segment, b.rect) && !SearchLineNode(b.child, segment, callback, user, hits))
                return false;
        } else if (SegmentMeets(segment, b.rect)) {
            ++*hits;
            if (callback && !callback(b.data, user)) return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

void RTree::Collect(std::vector<CInstance*>* data, std::vector<RTreeRect>* rects) const {
    CollectNode(m_root, data, rects);
}

void RTree::CollectNode(const Node* node, std::vector<CInstance*>* data, std::vector<RTreeRect>* rects) const {
    for (int32_t i = 0; i < node->count; ++i) {
        const Branch b = node->At(i);
        if (node->level > 0) {
            CollectNode(b.child, data, rects);
        } else {
            if (data) data->push_back(b.data);
            if (rects) rects->push_back(b.rect);
        }
    }
}

bool RTree::IsConsistent() const { return CheckNode(m_root, true); }

bool RTree::CheckNode(const Node* node, bool isRoot) const {
    if (node->level < 0 || node->count > kMaxBranches) return false;
    if (!isRoot && node->count < kMinBranches) return false;
    if (isRoot && node->level > 0 && node->count < 2) return false;
    if (isRoot && node->parent) return false;
    if (node->level == 0) {
        for (int32_t i = 0; i < node->count; ++i)
            if (m_slotOf && !m_untracked && LeafOf(node->Data(i)) != node) return false;
        return true;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        const Branch b = node->At(i);
        if (!b.child || b.child->level != node->level - 1 || b.child->count == 0) return false;
        if (b.child->parent != node) return false;
        if (!Contains(b.rect, Cover(b.child))) return false;
        if (!CheckNode(b.child, false)) return false;
    }
    return true;
}
