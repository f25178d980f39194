// The spatial index of the collision tree: an R-tree (Guttman, quadratic split) of instances
// under integer rectangles, at most 6 branches a node and at least 2. Nodes come from a pool of
// blocks of 1,024 with a free list. Every node knows its parent, and a tree given a leaf slot for
// its data keeps each entry's leaf there, so that an entry can be taken out without a search; the
// tree that results is the one a search from the root would leave.
#pragma once

#include <cstdint>
#include <vector>

class CInstance;

// Inclusive integer corners.
struct RTreeRect {
    int32_t minX, minY, maxX, maxY;
};

// Where the owner of an entry's data keeps the leaf that holds the entry, for the tree that wrote
// it (a tree trusts only its own stamp).
struct RTreeLeafSlot {
    void* leaf = nullptr;
    uint32_t tree = 0;
};

class RTree {
public:
    static constexpr int32_t kMaxBranches = 6;
    static constexpr int32_t kMinBranches = 2;
    static constexpr int32_t kNodesPerBlock = 1024;

    // Called with each entry found and the user word; false ends the search.
    using Callback = bool (*)(CInstance* data, void* user);
    // The leaf slot of a data word; without one, removals search.
    using LeafSlotOf = RTreeLeafSlot* (*)(CInstance* data);

    explicit RTree(LeafSlotOf slotOf = nullptr);
    virtual ~RTree();
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    // Adds an entry at a level (0: the leaves); true when the root split.
    bool InsertRect(const RTreeRect& rect, CInstance* data, int32_t level = 0);
    // Takes the entry of data out, looking under the branches that overlap rect; true when it was
    // not found there.
    bool RemoveRect(const RTreeRect& rect, CInstance* data);
    // Takes the entry of data out wherever it is, straight from its leaf; the same tree and result
    // as RemoveRect under rect and then, when that did not find it, under the root's cover. True
    // when data had no entry.
    bool RemoveEntry(const RTreeRect& rect, CInstance* data);
    // Every entry whose rectangle overlaps rect (touching counts); the number of entries visited.
    int32_t Search(const RTreeRect& rect, Callback callback, void* user) const;
    // Every entry whose rectangle the segment passes through (a box covers its pixels, right and
    // bottom edges + 1 exclusive, as the instances' line test reads it).
    int32_t SearchLine(double x1, double y1, double x2, double y2, Callback callback, void* user) const;

    // 0 while the whole tree is one leaf.
    int32_t RootLevel() const;
    // The cover of every entry (all zero for an empty tree).
    RTreeRect RootCover() const;
    // Every entry with its rectangle, in the tree's order (tests and statistics).
    void Collect(std::vector<CInstance*>* data, std::vector<RTreeRect>* rects) const;
    // The shape holds: levels step down by one, covers hold their children, every node but the
    // root has 2 to 6 branches, and the parents and leaves kept for removals are right.
    bool IsConsistent() const;

private:
    struct Node;
    // One branch taken out of a node, or about to go into one: a child above the leaves, the
    // data in them.
    struct Branch {
        RTreeRect rect;
        Node* child;
        CInstance* data;
    };
    // The corners of the branches lie side by side, each in an array of its own, so that choosing
    // a branch reads two cache lines and works on all the rectangles at once.
    struct alignas(64) Node {
        int32_t count;
        int32_t level;  // 0: leaf; -1 while freshly allocated
        int32_t minX[kMaxBranches], minY[kMaxBranches], maxX[kMaxBranches], maxY[kMaxBranches];
        void* refs[kMaxBranches];  // children above the leaves, data in the leaves
        Node* parent;  // null at the root
        Node* nextFree;

        RTreeRect Rect(int32_t i) const { return {minX[i], minY[i], maxX[i], maxY[i]}; }
        void SetRect(int32_t i, const RTreeRect& r) {
            minX[i] = r.minX;
            minY[i] = r.minY;
            maxX[i] = r.maxX;
            maxY[i] = r.maxY;
        }
        Node* Child(int32_t i) const { return static_cast<Node*>(refs[i]); }
        CInstance* Data(int32_t i) const { return static_cast<CInstance*>(refs[i]); }
        Branch At(int32_t i) const {
            return level > 0 ? Branch{Rect(i), Child(i), nullptr} : Branch{Rect(i), nullptr, Data(i)};
        }
        void Set(int32_t i, const Branch& b) {
            SetRect(i, b.rect);
            refs[i] = b.child ? static_cast<void*>(b.child) : static_cast<void*>(b.data);
        }
    };

    Node* AllocNode();
    void FreeNode(Node* node);
    static RTreeRect Cover(const Node* node);
    bool InsertBranch(const Branch& branch, Node* node, Node** split, int32_t level);
    bool AddBranch(const Branch& branch, Node* node, Node** split);
    void SplitNode(Node* node, const Branch& branch, Node** split);
    static int32_t PickBranch(const RTreeRect& rect, const Node* node);
    bool RemoveFrom(const RTreeRect& rect, CInstance* data, Node* node, std::vector<Node*>* orphans);
    void Reinsert(const std::vector<Node*>& orphans);
    void Place(const Branch& branch, Node* node);
    Node* LeafOf(CInstance* data) const;
    void ClearLeaf(CInstance* data);
    static void Disconnect(Node* node, int32_t index);
    bool SearchNode(const Node* node, const RTreeRect& rect, Callback callback, void* user, int32_t* hits) const;
    bool SearchLineNode(const Node* node, const double* segment, Callback callback, void* user, int32_t* hits) const;
    bool CheckNode(const Node* node, bool isRoot) const;
    void CollectNode(const Node* node, std::vector<CInstance*>* data, std::vector<RTreeRect>* rects) const;

    std::vector<Node*> m_blocks;
    int32_t m_usedInLastBlock = 0;
    Node* m_free = nullptr;
    Node* m_root = nullptr;
    LeafSlotOf m_slotOf = nullptr;
    uint32_t m_stamp = 0;
    // Some data was filed twice (or null, or above the leaves): removals search from then on.
    bool m_untracked = false;
};
