// Texture pages packed with a skyline: images sorted tallest first, each put where its bottom
// edge lands highest on the first page of its group that has room (then the leftmost place).
#include "tools/writer/DataWriter_ImagePacker.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "tools/writer/DataWriterInternal.h"

namespace Writer {

namespace {

int32_t PowerOfTwoAtLeast(int32_t size) {
    int32_t p = 1;
    while (p < size) p *= 2;
    return p;
}

// The free space of a page as the heights of its filled columns, left to right.
class CSkyline {
public:
    CSkyline(int32_t width, int32_t height) : m_width(width), m_height(height) { m_segments.push_back({0, 0, width}); }

    // The place for a w x h cell: the lowest bottom edge, then the leftmost. False when none fits.
    bool Find(int32_t w, int32_t h, int32_t* outX, int32_t* outY) const {
        bool found = false;
        int32_t bestBottom = 0, bestX = 0, bestY = 0;
        for (size_t i = 0; i < m_segments.size(); ++i) {
            const int32_t x = m_segments[i].x;
            if (x + w > m_width) break;
            int32_t y = 0, covered = 0;
            for (size_t j = i; j < m_segments.size() && covered < w; ++j) {
                y = std::max(y, m_segments[j].y);
                covered = m_segments[j].x + m_segments[j].width - x;
            }
            if (y + h > m_height) continue;
            if (!found || y + h < bestBottom) {
                found = true;
                bestBottom = y + h;
                bestX = x;
                bestY = y;
            }
        }
        *outX = bestX;
        *outY = bestY;
        return found;
    }

    void Place(int32_t x, int32_t y, int32_t w, int32_t h) {
        std::vector<Segment> next;
        next.reserve(m_segments.size() + 2);
        bool inserted = false;
        for (const Segment& s : m_segments) {
            const int32_t end = s.x + s.width;
            if (end <= x || s.x >= x + w) {
                if (!inserted && s.x >= x + w) {
                    next.push_back({x, y + h, w});
                    inserted = true;
                }
                next.push_back(s);
                continue;
            }
            // The part of s left of the cell, the cell, the part right of it.
            if (s.x < x) next.push_back({s.x, s.y, x - s.x});
            if (!inserted) {
                next.push_back({x, y + h, w});
                inserted = true;
            }
            if (end > x + w) next.push_back({x + w, s.y, end - (x + w)});
        }
        if (!inserted) next.push_back({x, y + h, w});
        // Neighbours at one height become one segment.
        m_segments.clear();
        for (const Segment& s : next) {
            if (!m_segments.empty() && m_segments.back().y == s.y) m_segments.back().width += s.width;
            else m_segments.push_back(s);
        }
    }

private:
    struct Segment {
        int32_t x, y, width;
    };
    int32_t m_width, m_height;
    std::vector<Segment> m_segments;
};

// An image as it goes on a page: the cropped pixels, and where they landed.
struct Stored {
    int32_t group = 0;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t extrude = 0;   // the sides not cropped (1 left, 2 top, 4 right, 8 bottom): the border
                           // repeats their edge pixels, as a texture of its own clamps them
    bool alone = false;    // on a page of its own, which it fills from the top-left corner
    int32_t page = -1;     // index into the packer's pages once placed
    int32_t x = 0, y = 0;  // the image's top-left on the page
};

// An entry waiting for its image's place.
struct Pending {
    int32_t entry;
    int32_t stored;
    int16_t xOffset, yOffset, boundingWidth, boundingHeight;
    int16_t targetWidth = 0, targetHeight = 0;  // 0: the stored size (the image is not scaled)
};

uint64_t HashPixels(const std::vector<uint8_t>& rgba, int32_t width, int32_t height) {
    uint64_t h = 1469598103934665603ull ^ (uint64_t(uint32_t(width)) << 32 | uint32_t(height));
    for (uint8_t b : rgba) h = (h ^ b) * 1099511628211ull;
    return h;
}

}  // namespace

struct CTexturePacker::Data {
    CGameDataWriter& file;
    PackerOptions options;
    std::vector<Stored> stored;
    std::unordered_map<uint64_t, std::vector<int32_t>> storedByHash;
    std::map<std::tuple<int32_t, int16_t, int16_t, int16_t, int16_t>, int32_t> entryOf;
    std::vector<Pending> pending;
    std::vector<PackedPage> pages;

    // The stored image alike in group, edges and pixels, or a new one.
    int32_t Store(int32_t group, int32_t width, int32_t height, std::vector<uint8_t> rgba, uint8_t extrude) {
        const uint64_t hash = HashPixels(rgba, width, height) ^ uint64_t(group) * 0x9E3779B97F4A7C15ull ^ extrude;
        std::vector<int32_t>& alike = storedByHash[hash];
        for (int32_t i : alike) {
            const Stored& s = stored[size_t(i)];
            if (s.group == group && s.extrude == extrude && s.width == width && s.height == height && s.rgba == rgba)
                return i;
        }
        Stored s;
        s.group = group;
        s.width = width;
        s.height = height;
        s.rgba = std::move(rgba);
        s.extrude = extrude;
        stored.push_back(std::move(s));
        alike.push_back(int32_t(stored.size() - 1));
        return int32_t(stored.size() - 1);
    }

    // Packs the images into pages of width x height (first fit); returns the images that did
    // not fit. Places are written into `places` (x, y of the cell) and `pageOf`.
    void Layout(const std::vector<int32_t>& order, int32_t pageWidth, int32_t pageHeight, bool manyPages,
                std::vector<int32_t>& pageOf, std::vector<std::pair<int32_t, int32_t>>& places,
                std::vector<int32_t>& unplaced) const {
        const int32_t b = options.border;
        std::vector<CSkyline> bins;
        for (int32_t i : order) {
            const Stored& s = stored[size_t(i)];
            const int32_t w = s.width + b, h = s.height + b;
            int32_t x = 0, y = 0;
            size_t bin = 0;
            for (; bin < bins.size(); ++bin)
                if (bins[bin].Find(w, h, &x, &y)) break;
            if (bin == bins.size()) {
                if (!bins.empty() && !manyPages) {
                    unplaced.push_back(i);
                    continue;
                }
                bins.emplace_back(pageWidth - b, pageHeight - b);
                if (!bins.back().Find(w, h, &x, &y)) {
                    bins.pop_back();
                    unplaced.push_back(i);
                    continue;
                }
            }
            bins[bin].Place(x, y, w, h);
            pageOf[size_t(i)] = int32_t(bin);
            places[size_t(i)] = {x, y};
        }
    }

    // The smallest power-of-two page that holds the images, at most side x side.
    std::pair<int32_t, int32_t> SmallestPage(const std::vector<int32_t>& order, int32_t side,
                                             std::vector<std::pair<int32_t, int32_t>>& places) const {
        const int32_t b = options.border;
        int64_t area = 0;
        int32_t widest = 0, tallest = 0;
        for (int32_t i : order) {
            const Stored& s = stored[size_t(i)];
            area += int64_t(s.width + b) * (s.height + b);
            widest = std::max(widest, s.width + 2 * b);
            tallest = std::max(tallest, s.height + 2 * b);
        }
        std::vector<std::pair<int32_t, int32_t>> sizes;
        for (int32_t w = PowerOfTwoAtLeast(widest); w <= side; w *= 2)
            for (int32_t h = PowerOfTwoAtLeast(tallest); h <= side; h *= 2)
                if (int64_t(w - b) * (h - b) >= area) sizes.emplace_back(w, h);
        // Smallest first; of two alike, the squarer, then the wider.
        std::sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& c) {
            const int64_t areaA = int64_t(a.first) * a.second, areaC = int64_t(c.first) * c.second;
            if (areaA != areaC) return areaA < areaC;
            const int32_t skewA = std::abs(a.first - a.second), skewC = std::abs(c.first - c.second);
            if (skewA != skewC) return skewA < skewC;
            return a.first > c.first;
        });
        std::vector<int32_t> pageOf(stored.size(), -1);
        for (const auto& [w, h] : sizes) {
            std::vector<int32_t> unplaced;
            std::vector<std::pair<int32_t, int32_t>> tried(places);
            Layout(order, w, h, false, pageOf, tried, unplaced);
            if (unplaced.empty()) {
                places = std::move(tried);
                return {w, h};
            }
        }
        return {side, side};
    }

    // A group's images on pages: first fit in the given order, each page then cut down.
    struct Plan {
        std::vector<std::vector<int32_t>> bins;
        std::vector<std::pair<int32_t, int32_t>> sizes;   // of each page
        std::vector<std::pair<int32_t, int32_t>> places;  // of each image's cell, by stored index
        int64_t area = 0;
    };
    Plan PlanGroup(const std::vector<int32_t>& order) const {
        const int32_t side = options.pageSize, b = options.border;
        Plan plan;
        std::vector<int32_t> pageOf(stored.size(), -1), oversized;
        plan.places.resize(stored.size());
        Layout(order, side, side, true, pageOf, plan.places, oversized);
        int32_t binCount = 0;
        for (int32_t i : order) binCount = std::max(binCount, pageOf[size_t(i)] + 1);
        plan.bins.resize(static_cast<size_t>(binCount));
        for (int32_t i : order)
            if (pageOf[size_t(i)] >= 0) plan.bins[size_t(pageOf[size_t(i)])].push_back(i);
        // An image larger than a page gets a page of its own, as large as it needs.
        for (int32_t i : oversized) {
            plan.bins.push_back({i});
            plan.places[size_t(i)] = {0, 0};
        }
        for (const std::vector<int32_t>& bin : plan.bins) {
            const Stored& first = stored[size_t(bin.front())];
            const bool alone = first.width + 2 * b > side || first.height + 2 * b > side;
            plan.sizes.push_back(alone ? std::make_pair(PowerOfTwoAtLeast(first.width + 2 * b),
                                                        PowerOfTwoAtLeast(first.height + 2 * b))
                                       : SmallestPage(bin, side, plan.places));
            plan.area += int64_t(plan.sizes.back().first) * plan.sizes.back().second;
        }
        return plan;
    }

    void Draw(std::vector<uint8_t>& page, int32_t pageWidth, const Stored& s) const {
        const size_t pitch = size_t(pageWidth) * 4;
        for (int32_t row = 0; row < s.height; ++row)
            memcpy(&page[size_t(s.y + row) * pitch + size_t(s.x) * 4], &s.rgba[size_t(row) * size_t(s.width) * 4],
                   size_t(s.width) * 4);
        if (!s.extrude || options.border < 2) return;
        // One pixel of the border beyond each uncropped side repeats that edge (a neighbour's
        // own pixel lies beyond it); the corners take the pixels beside them.
        auto at = [&](int32_t x, int32_t y) { return &page[size_t(y) * pitch + size_t(x) * 4]; };
        const int32_t left = s.extrude & 1 ? 1 : 0, right = s.extrude & 4 ? 1 : 0;
        for (int32_t row = 0; row < s.height; ++row) {
            if (left) memcpy(at(s.x - 1, s.y + row), at(s.x, s.y + row), 4);
            if (right) memcpy(at(s.x + s.width, s.y + row), at(s.x + s.width - 1, s.y + row), 4);
        }
        const size_t span = size_t(s.width + left + right) * 4;
        if (s.extrude & 2) memcpy(at(s.x - left, s.y - 1), at(s.x - left, s.y), span);
        if (s.extrude & 8) memcpy(at(s.x - left, s.y + s.height), at(s.x - left, s.y + s.height - 1), span);
    }
};

CTexturePacker::CTexturePacker(CGameDataWriter& file, PackerOptions options)
    : m_data(std::make_unique<Data>(Data{file, options, {}, {}, {}, {}, {}})) {
    if (options.pageSize < 16 || (options.pageSize & (options.pageSize - 1)) != 0 || options.border < 0)
        Writer_Fail("a packer's page size is a power of two of 16 or more, its border not negative");
}

CTexturePacker::~CTexturePacker() = default;

int32_t CTexturePacker::Add(int32_t group, int32_t width, int32_t height, const std::vector<uint8_t>& rgba, bool crop) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || rgba.size() != size_t(width) * size_t(height) * 4)
        Writer_Fail("a packed image needs width x height x 4 bytes of RGBA");
    Data& d = *m_data;
    // What the image stores: the box of its pixels that are not wholly transparent.
    int32_t left = 0, top = 0, right = width, bottom = height;
    if (crop) {
        left = width;
        top = height;
        right = bottom = 0;
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row = &rgba[size_t(y) * size_t(width) * 4];
            for (int32_t x = 0; x < width; ++x) {
                if (!row[size_t(x) * 4 + 3]) continue;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = y + 1;
            }
        }
        if (right <= left) left = top = 0, right = bottom = 1;  // nothing shows: one clear pixel
    }
    const int32_t w = right - left, h = bottom - top;
    std::vector<uint8_t> cropped(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        memcpy(&cropped[size_t(y) * size_t(w) * 4], &rgba[(size_t(top + y) * size_t(width) + size_t(left)) * 4],
               size_t(w) * 4);
    const uint8_t sides = uint8_t((left == 0 ? 1 : 0) | (top == 0 ? 2 : 0) | (right == width ? 4 : 0) |
                                  (bottom == height ? 8 : 0));
    const int32_t stored = d.Store(group, w, h, std::move(cropped), sides);
    const auto key = std::make_tuple(stored, int16_t(left), int16_t(top), int16_t(width), int16_t(height));
    if (auto found = d.entryOf.find(key); found != d.entryOf.end()) return found->second;
    const int32_t entry = d.file.TexturePageEntries().Count();
    d.file.TexturePageEntries().Add();
    d.pending.push_back({entry, stored, int16_t(left), int16_t(top), int16_t(width), int16_t(height)});
    d.entryOf.emplace(key, entry);
    return entry;
}

int32_t CTexturePacker::AddAlone(int32_t width, int32_t height, const std::vector<uint8_t>& rgba, int32_t targetWidth,
                                 int32_t targetHeight) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || rgba.size() != size_t(width) * size_t(height) * 4)
        Writer_Fail("a packed image needs width x height x 4 bytes of RGBA");
    if (targetWidth == 0 && targetHeight == 0) targetWidth = width, targetHeight = height;
    if (targetWidth <= 0 || targetHeight <= 0 || targetWidth > 32767 || targetHeight > 32767)
        Writer_Fail("a scaled image needs a drawn size of 1 to 32767 pixels a side");
    Data& d = *m_data;
    Stored s;
    s.width = width;
    s.height = height;
    s.rgba = rgba;
    s.alone = true;
    d.stored.push_back(std::move(s));
    const int32_t entry = d.file.TexturePageEntries().Count();
    d.file.TexturePageEntries().Add();
    d.pending.push_back({entry, int32_t(d.stored.size() - 1), 0, 0, int16_t(targetWidth), int16_t(targetHeight),
                         int16_t(targetWidth), int16_t(targetHeight)});
    return entry;
}

void CTexturePacker::Finish() {
    Data& d = *m_data;
    const int32_t b = d.options.border;
    // The pages made, drawn first and encoded afterwards, several at once.
    struct Drawn {
        int32_t width, height;
        std::vector<uint8_t> pixels;
    };
    std::vector<Drawn> drawn;
    auto addPage = [&](int32_t group, int32_t w, int32_t h, std::vector<uint8_t> pixels, int64_t used) {
        PackedPage page;
        page.group = group;
        page.width = w;
        page.height = h;
        page.usedPixels = used;
        d.pages.push_back(page);
        drawn.push_back({w, h, std::move(pixels)});
    };
    std::map<int32_t, std::vector<int32_t>> groups;  // unplaced images by group, in group order
    for (size_t i = 0; i < d.stored.size(); ++i) {
        Stored& s = d.stored[i];
        if (s.page >= 0) continue;
        if (!s.alone) {
            groups[s.group].push_back(int32_t(i));
            continue;
        }
        const int32_t w = PowerOfTwoAtLeast(s.width), h = PowerOfTwoAtLeast(s.height);
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 0);
        s.page = int32_t(d.pages.size());
        s.x = s.y = 0;
        d.Draw(pixels, w, s);
        addPage(-1, w, h, std::move(pixels), int64_t(s.width) * s.height);
    }
    for (auto& [group, images] : groups) {
        // Laid out in several orders (tallest, widest, largest, longest side first; ties in the
        // order they came); the one whose pages are smallest in all wins, the first of equals.
        using Key = int64_t (*)(const Stored&);
        const Key keys[] = {
            [](const Stored& s) { return int64_t(s.height) << 16 | s.width; },
            [](const Stored& s) { return int64_t(s.width) << 16 | s.height; },
            [](const Stored& s) { return int64_t(s.width) * s.height; },
            [](const Stored& s) { return int64_t(std::max(s.width, s.height)) << 16 | std::min(s.width, s.height); },
        };
        Data::Plan best;
        for (Key key : keys) {
            std::vector<int32_t> order = images;
            std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
                return key(d.stored[size_t(x)]) > key(d.stored[size_t(y)]);
            });
            Data::Plan plan = d.PlanGroup(order);
            if (best.bins.empty() || plan.area < best.area) best = std::move(plan);
        }
        for (size_t k = 0; k < best.bins.size(); ++k) {
            const std::vector<int32_t>& bin = best.bins[k];
            const auto [w, h] = best.sizes[k];
            std::vector<std::pair<int32_t, int32_t>>& places = best.places;
            std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 0);
            int64_t used = 0;
            for (int32_t i : bin) {
                Stored& s = d.stored[size_t(i)];
                s.page = int32_t(d.pages.size());
                s.x = places[size_t(i)].first + b;
                s.y = places[size_t(i)].second + b;
                d.Draw(pixels, w, s);
                used += int64_t(s.width) * s.height;
            }
            addPage(group, w, h, std::move(pixels), used);
        }
    }
    // Encoding is most of the work: the pages are encoded side by side, each into its own slot.
    std::vector<std::vector<uint8_t>> images(drawn.size());
    std::atomic<size_t> nextPage{0};
    auto encode = [&] {
        for (size_t k = nextPage++; k < drawn.size(); k = nextPage++) {
            const Drawn& p = drawn[k];
            images[k] = d.options.raw ? Image_MakeRaw(p.width, p.height, 0, p.pixels)
                                      : Image_EncodePng(p.width, p.height, p.pixels);
        }
    };
    std::vector<std::thread> workers;
    const size_t threads = std::min<size_t>(drawn.size(), std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(encode);
    encode();
    for (std::thread& t : workers) t.join();
    const size_t firstNew = d.pages.size() - drawn.size();
    for (size_t k = 0; k < drawn.size(); ++k) {
        d.file.Textures().Add().image = std::move(images[k]);
        d.pages[firstNew + k].texture = d.file.Textures().Count() - 1;
    }
    std::vector<Pending> waiting;
    for (const Pending& p : d.pending) {
        const Stored& s = d.stored[size_t(p.stored)];
        if (s.page < 0) {
            waiting.push_back(p);
            continue;
        }
        TPageEntry& e = d.file.TexturePageEntries()[p.entry];
        e.x = int16_t(s.x);
        e.y = int16_t(s.y);
        e.width = int16_t(s.width);
        e.height = int16_t(s.height);
        e.targetWidth = p.targetWidth ? p.targetWidth : int16_t(s.width);
        e.targetHeight = p.targetHeight ? p.targetHeight : int16_t(s.height);
        e.xOffset = p.xOffset;
        e.yOffset = p.yOffset;
        e.boundingWidth = p.boundingWidth;
        e.boundingHeight = p.boundingHeight;
        e.page = int16_t(d.pages[size_t(s.page)].texture);
    }
    d.pending = std::move(waiting);
}

const std::vector<PackedPage>& CTexturePacker::Pages() const { return m_data->pages; }

}  // namespace Writer
