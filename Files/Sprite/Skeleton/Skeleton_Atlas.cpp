// Texture atlases in the libgdx text form: a page line (its image file) followed by its
// "key: value" lines, then regions, each a name line followed by indented "key: value" lines.
// Blank lines separate pages.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Files/Sprite/Skeleton/Skeleton_Runtime.h"

namespace skel {

namespace {

// Trimming the carriage return too lets files with Windows line ends read alike, and a line of
// nothing but blanks comes back empty, which ends a page in Atlas_Create.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// Up to four comma-separated integers after "key:"; the count read.
int32_t Numbers(const std::string& value, int32_t out[4]) {
    int32_t n = 0;
    const char* p = value.c_str();
    // "64, 32" fills out[0] = 64 and out[1] = 32 and returns 2. Callers compare that count with
    // the one they expect, so a short or damaged value is passed over.
    while (n < 4 && *p) {
        char* end = nullptr;
        const long v = strtol(p, &end, 10);
        // strtol consumed nothing, so p would stay where it is and the loop would store the same
        // zero again.
        if (end == p) break;
        // The clamp keeps the later sums of position and size well inside 32 bits.
        out[n++] = int32_t(std::clamp<long>(v, -1000000, 1000000));
        p = end;
        while (*p == ' ' || *p == ',') ++p;
    }
    return n;
}

}  // namespace

// The caller owns the atlas returned and frees it with Atlas_Dispose. On failure the result is
// null and the reason goes to error, if one was given.
Atlas* Atlas_Create(const char* text, size_t length, const char* folder, const AtlasHost& host, std::string* error) {
    auto atlas = std::make_unique<Atlas>();
    atlas->host = host;
    std::vector<std::string> lines;
    {
        std::string line;
        for (size_t i = 0; i < length; ++i) {
            if (text[i] == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += text[i];
            }
        }
        // The last line may lack a newline; when the text does end in one, this adds an empty
        // line, which does no harm.
        lines.push_back(line);
    }
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        // Atlas_Dispose runs instead of a plain delete so that the host can let go of textures
        // already made. The page is listed before createTexture is called, so disposeTexture also
        // gets a page whose image failed.
        Atlas_Dispose(atlas.release());
        return nullptr;
    };
    for (const std::string& raw : lines) {
        const std::string line = Trim(raw);
        if (line.empty()) {
            page = nullptr;
            region = nullptr;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (!page) {
                page = AtlasPage_Create(atlas.get(), line.c_str());
                // Folder and name are joined as they are, so folder has to end with its own
                // separator.
                const std::string path = std::string(folder ? folder : "") + line;
                if (host.createTexture && !host.createTexture(host.context, page, path.c_str()))
                    return fail("Atlas page image cannot be read: " + path);
            } else {
                region = AtlasRegion_Create(atlas.get(), page, line.c_str());
            }
            continue;
        }
        if (!page) return fail("Atlas line outside a page: " + line);
        const std::string key = Trim(line.substr(0, colon)), value = Trim(line.substr(colon + 1));
        int32_t v[4] = {};
        const int32_t n = Numbers(value, v);
        if (!region) {
            // Only the size matters of the page's own keys; the image's size wins when known.
            if (key == "size" && n == 2 && page->width == 0 && page->height == 0) {
                page->width = v[0];
                page->height = v[1];
            }
            continue;
        }
        if (key == "rotate") region->rotate = value == "true" || value == "90";
        else if (key == "xy" && n == 2) region->x = v[0], region->y = v[1];
        else if (key == "size" && n == 2) region->width = v[0], region->height = v[1];
        else if (key == "orig" && n == 2) region->originalWidth = v[0], region->originalHeight = v[1];
        else if (key == "offset" && n == 2) region->offsetX = v[0], region->offsetY = v[1];
        else if (key == "index" && n == 1) region->index = v[0];
    }
    // This waits until all lines are read, because a region's keys can come in any order.
    for (auto& r : atlas->regions) {
        // Without an "orig" line the region counts as untrimmed, its full size being the packed
        // one.
        if (r->originalWidth == 0 && r->originalHeight == 0) {
            r->originalWidth = r->width;
            r->originalHeight = r->height;
        }
        const AtlasPage* p = r->page;
        // The size divides the coordinates below, so a page with regions has to have one.
        if (p->width <= 0 || p->height <= 0) return fail("Atlas page has no size: " + p->name);
        // A rotated region lies on its side in the page. With width 40, height 20 and x 10 on a
        // 100 by 100 page it covers 20 across and 40 down, so u = 0.1 and u2 = 0.3.
        const int32_t w = r->rotate ? r->height : r->width, h = r->rotate ? r->width : r->height;
        r->u = float(r->x) / float(p->width);
        r->v = float(r->y) / float(p->height);
        r->u2 = float(r->x + w) / float(p->width);
        r->v2 = float(r->y + h) / float(p->height);
    }
    if (atlas->pages.empty()) return fail("Atlas has no pages");
    return atlas.release();
}

Atlas* Atlas_CreateEmpty(const AtlasHost& host) {
    auto* atlas = new Atlas();
    atlas->host = host;
    // Without this callback Atlas_Dispose leaves the textures of pages added later to whoever made
    // them.
    atlas->host.disposeTexture = nullptr;
    return atlas;
}

AtlasPage* AtlasPage_Create(Atlas* atlas, const char* name) {
    atlas->pages.push_back(std::make_unique<AtlasPage>());
    atlas->pages.back()->name = name ? name : "";
    // The page has its own heap block, so this pointer stays valid while the list grows.
    return atlas->pages.back().get();
}

AtlasRegion* AtlasRegion_Create(Atlas* atlas, AtlasPage* page, const char* name) {
    atlas->regions.push_back(std::make_unique<AtlasRegion>());
    AtlasRegion* r = atlas->regions.back().get();
    r->name = name ? name : "";
    r->page = page;
    return r;
}

AtlasRegion* Atlas_FindRegion(const Atlas* atlas, const char* name) {
    if (!atlas || !name) return nullptr;
    // Where several regions share a name, the first in file order is returned.
    for (const auto& r : atlas->regions)
        if (r->name == name) return r.get();
    return nullptr;
}

void Atlas_Dispose(Atlas* atlas) {
    if (!atlas) return;
    // The host is called while the pages still exist, since it is handed pointers to them.
    if (atlas->host.disposeTexture)
        for (auto& page : atlas->pages) atlas->host.disposeTexture(atlas->host.context, page.get());
    delete atlas;
}

}  // namespace skel
