// Posed skeletons: bones with their world transforms, slots and skins, attachments' world
// vertices, bounding polygons, animations applied to a skeleton and the animation state.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Sprite/Skeleton/Skeleton_Runtime.h"

namespace skel {

namespace {

constexpr float kDegRad = 3.14159265358979323846f / 180.0f;
// One flag serves all skeletons, and a change shows at a skeleton's next
// Skeleton_UpdateWorldTransform.
bool g_yDown = false;

// Angles are kept in degrees throughout, while the standard functions take radians.
float CosDeg(float d) { return std::cos(d * kDegRad); }
float SinDeg(float d) { return std::sin(d * kDegRad); }

}  // namespace

void Bone_SetYDown(bool yDown) { g_yDown = yDown; }

// ---- skins and data lookups ---------------------------------------------------------------------

void Skin_AddAttachment(Skin* skin, int32_t slotIndex, const char* name, Attachment* attachment) {
    // The skin takes over the attachment: SkeletonData_Dispose deletes it once per entry, so one
    // attachment must not be added twice. Names are not checked for repeats, and the lookup
    // returns the first match.
    skin->entries.push_back(SkinEntry{slotIndex, name ? name : "", attachment});
}

Attachment* Skin_GetAttachment(const Skin* skin, int32_t slotIndex, const char* name) {
    if (!skin || !name) return nullptr;
    for (const SkinEntry& e : skin->entries)
        if (e.slotIndex == slotIndex && e.name == name) return e.attachment;
    return nullptr;
}

Animation* SkeletonData_FindAnimation(const SkeletonData* data, const char* name) {
    if (!data || !name) return nullptr;
    for (const auto& a : data->animations)
        if (a->name == name) return a.get();
    return nullptr;
}

Skin* SkeletonData_FindSkin(const SkeletonData* data, const char* name) {
    if (!data || !name) return nullptr;
    for (const auto& s : data->skins)
        if (s->name == name) return s.get();
    return nullptr;
}

BoneData* SkeletonData_FindBone(const SkeletonData* data, const char* name) {
    // The JSON reader also calls this while the list is still growing, and then it finds the bones
    // read so far.
    if (!data || !name) return nullptr;
    for (const auto& b : data->bones)
        if (b->name == name) return b.get();
    return nullptr;
}

int32_t SkeletonData_FindSlotIndex(const SkeletonData* data, const char* name) {
    if (!data || !name) return -1;
    for (const auto& s : data->slots)
        if (s->name == name) return s->index;
    return -1;
}

void SkeletonData_Dispose(SkeletonData* data) {
    if (!data) return;
    // Skins hold plain pointers, so their attachments are freed by hand before the data goes.
    // Skeletons made from this data point into it and must not be used afterwards.
    for (auto& skin : data->skins)
        for (SkinEntry& e : skin->entries) Attachment_Dispose(e.attachment);
    delete data;
}

// ---- attachments ---------------------------------------------------------------------------------

void RegionAttachment_UpdateOffset(Attachment* r) {
    // The corners of the attachment's box in bone space; a trimmed region places its pixels by
    // its offsets within the untrimmed size.
    float left = -r->width / 2 * r->scaleX, bottom = -r->height / 2 * r->scaleY;
    float right = -left, top = -bottom;
    if (const AtlasRegion* g = r->region; g && g->originalWidth > 0 && g->originalHeight > 0) {
        // With width 100, original width 50 and scale 1, sx is 2. An offset of 5 moves left from
        // -50 to -40, and a region width of 40 puts right at 40.
        const float sx = r->width / float(g->originalWidth) * r->scaleX;
        const float sy = r->height / float(g->originalHeight) * r->scaleY;
        left += float(g->offsetX) * sx;
        bottom += float(g->offsetY) * sy;
        right = left + float(g->width) * sx;
        top = bottom + float(g->height) * sy;
    }
    // The corners turn about the centre of the untrimmed box first and are then moved by x and y,
    // so the position is not affected by the rotation.
    const float c = CosDeg(r->rotation), s = SinDeg(r->rotation);
    auto put = [&](int k, float x, float y) {
        r->offset[k * 2] = x * c - y * s + r->x;
        r->offset[k * 2 + 1] = x * s + y * c + r->y;
    };
    // This order of corners is shared with the texture coordinates and the world vertices, so
    // changing it here means changing it there too.
    put(0, left, bottom);
    put(1, left, top);
    put(2, right, top);
    put(3, right, bottom);
}

void RegionAttachment_SetUVs(Attachment* r) {
    const AtlasRegion* g = r->region;
    if (!g) return;
    // Page coordinates grow downwards; the corners go bottom-left, top-left, top-right, bottom-right.
    if (g->rotate) {
        const float uvs[8] = {g->u, g->v, g->u2, g->v, g->u2, g->v2, g->u, g->v2};
        memcpy(r->uvs, uvs, sizeof uvs);
    } else {
        const float uvs[8] = {g->u, g->v2, g->u, g->v, g->u2, g->v, g->u2, g->v2};
        memcpy(r->uvs, uvs, sizeof uvs);
    }
}

void MeshAttachment_UpdateUVs(Attachment* m) {
    const AtlasRegion* g = m->region;
    // The size is set before the region is checked, so meshUVs matches regionUVs in length even
    // without a region.
    m->meshUVs.resize(m->regionUVs.size());
    if (!g) return;
    const float w = g->u2 - g->u, h = g->v2 - g->v;
    for (size_t i = 0; i + 1 < m->regionUVs.size(); i += 2) {
        if (g->rotate) {
            // The mesh's own axes are swapped on the page: its second coordinate runs across, and
            // its first runs upwards from the lower edge, at v + h.
            m->meshUVs[i] = g->u + m->regionUVs[i + 1] * w;
            m->meshUVs[i + 1] = g->v + h - m->regionUVs[i] * h;
        } else {
            // The mesh's coordinates run from 0 to 1 within the region: with u at 0.5 and u2 at
            // 0.75, a value of 0.5 lands at 0.625 on the page.
            m->meshUVs[i] = g->u + m->regionUVs[i] * w;
            m->meshUVs[i + 1] = g->v + m->regionUVs[i + 1] * h;
        }
    }
}

void Attachment_Dispose(Attachment* attachment) { delete attachment; }

AttachmentLoader* AtlasAttachmentLoader_Create(Atlas* atlas) {
    auto* loader = new AttachmentLoader();
    loader->atlas = atlas;
    return loader;
}

// Regions and meshes need a region in the atlas, and failing to find it returns null with the
// reason in loader->error. A bounding box has no image and needs none. The caller owns the result
// until it is given to a skin.
Attachment* AttachmentLoader_CreateAttachment(AttachmentLoader* loader, Skin*, AttachmentType type, const char* name,
                                              const char* path) {
    auto* a = new Attachment();
    a->type = type;
    a->name = name ? name : "";
    a->path = path && *path ? path : a->name;
    if (type == kAttachmentRegion || type == kAttachmentMesh) {
        a->region = Atlas_FindRegion(loader->atlas, a->path.c_str());
        if (!a->region) {
            loader->error = "Region not found: " + a->path;
            delete a;
            return nullptr;
        }
        // A mesh has to wait for its own coordinates, so MeshAttachment_UpdateUVs is called for it
        // later.
        if (type == kAttachmentRegion) RegionAttachment_SetUVs(a);
    }
    return a;
}

void AttachmentLoader_Dispose(AttachmentLoader* loader) { delete loader; }

// ---- skeletons ------------------------------------------------------------------------------------

Skeleton* Skeleton_Create(SkeletonData* data) {
    if (!data) return nullptr;
    auto* s = new Skeleton();
    // The data is borrowed and can serve several skeletons; it has to outlive them.
    s->data = data;
    // The list gets its full size at once because bones and slots keep pointers into it. Growing
    // it later would leave those pointers dangling.
    s->bones.resize(data->bones.size());
    for (size_t i = 0; i < data->bones.size(); ++i) {
        Bone& b = s->bones[i];
        b.data = data->bones[i].get();
        b.parent = b.data->parent ? &s->bones[size_t(b.data->parent->index)] : nullptr;
    }
    s->slots.resize(data->slots.size());
    for (size_t i = 0; i < data->slots.size(); ++i) {
        Slot& slot = s->slots[i];
        slot.data = data->slots[i].get();
        slot.bone = &s->bones[size_t(slot.data->boneData->index)];
        s->drawOrder.push_back(&slot);
    }
    Skeleton_SetBonesToSetupPose(s);
    // No skin is set yet, so the set-up attachments come from the default skin, if there is one.
    Skeleton_SetSlotsToSetupPose(s);
    return s;
}

void Skeleton_Dispose(Skeleton* skeleton) { delete skeleton; }

// This resets the local values alone; world transforms stay old until
// Skeleton_UpdateWorldTransform runs.
void Skeleton_SetBonesToSetupPose(Skeleton* s) {
    for (Bone& b : s->bones) {
        const BoneData& d = *b.data;
        b.x = d.x;
        b.y = d.y;
        b.rotation = d.rotation;
        b.scaleX = d.scaleX;
        b.scaleY = d.scaleY;
        b.shearX = d.shearX;
        b.shearY = d.shearY;
    }
}

void Skeleton_SetSlotsToSetupPose(Skeleton* s) {
    // The order is rebuilt from the slot list, and without clearing it first every slot would be
    // listed twice.
    s->drawOrder.clear();
    for (size_t i = 0; i < s->slots.size(); ++i) {
        Slot& slot = s->slots[i];
        s->drawOrder.push_back(&slot);
        slot.r = slot.data->r;
        slot.g = slot.data->g;
        slot.b = slot.data->b;
        slot.a = slot.data->a;
        // The name is looked up in the current skin and then in the default one; a name found in
        // neither leaves the slot empty.
        slot.attachment = slot.data->attachmentName.empty()
                              ? nullptr
                              : Skeleton_GetAttachment(s, int32_t(i), slot.data->attachmentName.c_str());
    }
}

void Skeleton_SetSkin(Skeleton* s, Skin* skin) {
    // Slots showing an attachment of the old skin take the new skin's of the same name; with no
    // skin before, the set-up attachments of the new skin are shown.
    if (skin) {
        for (size_t i = 0; i < s->slots.size(); ++i) {
            Slot& slot = s->slots[i];
            const char* name = nullptr;
            if (s->skin && slot.attachment) {
                // A slot stores the attachment but not the name it was looked up by, so the name
                // is found again through the old skin's entries. An attachment from elsewhere,
                // such as the default skin, gives no name and stays in place.
                for (const SkinEntry& e : s->skin->entries)
                    if (e.slotIndex == int32_t(i) && e.attachment == slot.attachment) name = e.name.c_str();
            } else if (!s->skin && !slot.data->attachmentName.empty()) {
                name = slot.data->attachmentName.c_str();
            }
            // If the new skin has nothing under that name, the slot keeps what it shows.
            if (name)
                if (Attachment* a = Skin_GetAttachment(skin, int32_t(i), name)) slot.attachment = a;
        }
    }
    // Passing null just removes the skin, without touching what the slots show.
    s->skin = skin;
}

bool Skeleton_SetSkinByName(Skeleton* s, const char* name) {
    if (!name) {
        Skeleton_SetSkin(s, nullptr);
        return true;
    }
    Skin* skin = SkeletonData_FindSkin(s->data, name);
    // An unknown name leaves the skeleton as it was.
    if (!skin) return false;
    Skeleton_SetSkin(s, skin);
    return true;
}

void Skeleton_UpdateWorldTransform(Skeleton* s) {
    // One pass is enough because parents come before their children in the list, so a parent's
    // world values are already current. Call this after changing local values and before computing
    // world vertices.
    for (Bone& b : s->bones) {
        b.appliedRotation = b.rotation;
        // The two axes get their own angles, so shear can bend them away from a right angle. At
        // rotation 90 with no shear and scale 1 the matrix a, b, c, d is 0, -1, 1, 0.
        const float rx = b.rotation + b.shearX, ry = b.rotation + 90 + b.shearY;
        float la = CosDeg(rx) * b.scaleX, lb = CosDeg(ry) * b.scaleY;
        float lc = SinDeg(rx) * b.scaleX, ld = SinDeg(ry) * b.scaleY;
        if (!b.parent) {
            float x = b.x, y = b.y;
            // The root alone is mirrored, and its children inherit that through its matrix. The
            // skeleton's own position is added afterwards and so is not mirrored.
            if (s->flipX) x = -x, la = -la, lb = -lb;
            // A flip and a downward y axis cancel each other out, so y is negated when just one of
            // them is set.
            if (s->flipY != g_yDown) y = -y, lc = -lc, ld = -ld;
            b.a = la;
            b.b = lb;
            b.c = lc;
            b.d = ld;
            b.worldX = x + s->x;
            b.worldY = y + s->y;
            continue;
        }
        const Bone& p = *b.parent;
        // The bone's position is measured along its parent's axes: under a parent turned by 90
        // degrees at (10, 0), a child at x = 5, y = 0 ends up at (10, 5).
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
        // This is the parent's matrix times the local one; in the reverse order, the child's scale
        // and rotation would act on the parent's axes.
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
    }
}

Bone* Skeleton_FindBone(Skeleton* s, const char* name) {
    if (!s || !name) return nullptr;
    for (Bone& b : s->bones)
        if (b.data->name == name) return &b;
    return nullptr;
}

int32_t Skeleton_FindSlotIndex(const Skeleton* s, const char* name) {
    return s ? SkeletonData_FindSlotIndex(s->data, name) : -1;
}

Attachment* Skeleton_GetAttachment(const Skeleton* s, int32_t slotIndex, const char* name) {
    // Skin_GetAttachment accepts a null skin, so a skeleton with no skin goes on to the default
    // one.
    if (Attachment* a = Skin_GetAttachment(s->skin, slotIndex, name)) return a;
    return Skin_GetAttachment(s->data->defaultSkin, slotIndex, name);
}

void Slot_SetAttachment(Slot* slot, Attachment* attachment) { slot->attachment = attachment; }

void RegionAttachment_ComputeWorldVertices(const Attachment* r, const Bone* bone, float* out) {
    // Writes 8 floats, an x and y for each corner in the order of the texture coordinates. The
    // bone's world transform has to be current.
    for (int k = 0; k < 4; ++k) {
        const float x = r->offset[k * 2], y = r->offset[k * 2 + 1];
        out[k * 2] = x * bone->a + y * bone->b + bone->worldX;
        out[k * 2 + 1] = x * bone->c + y * bone->d + bone->worldY;
    }
}

void VertexAttachment_ComputeWorldVertices(const Attachment* a, const Slot* slot, const Skeleton* skeleton,
                                          float* out) {
    // The caller's buffer has to hold worldVerticesLength floats, two per vertex.
    const int32_t count = a->worldVerticesLength / 2;
    if (a->bones.empty()) {
        const Bone* bone = slot->bone;
        for (int32_t i = 0; i < count; ++i) {
            const float x = a->vertices[size_t(i) * 2], y = a->vertices[size_t(i) * 2 + 1];
            out[i * 2] = x * bone->a + y * bone->b + bone->worldX;
            out[i * 2 + 1] = x * bone->c + y * bone->d + bone->worldY;
        }
        return;
    }
    // Weighted: per vertex a bone count and that many bone indices in `bones`, and an x, y and
    // weight per bone in `vertices` (the reader checked that both hold together).
    size_t v = 0, f = 0;
    // Two cursors advance at different rates: v passes a count and then one index per bone, f
    // passes three floats per bone. Neither can be derived from i, so vertices have to be taken in
    // order.
    for (int32_t i = 0; i < count; ++i) {
        float wx = 0, wy = 0;
        const int32_t n = a->bones[v++];
        for (int32_t k = 0; k < n; ++k, f += 3) {
            const Bone& bone = skeleton->bones[size_t(a->bones[v++])];
            const float x = a->vertices[f], y = a->vertices[f + 1], w = a->vertices[f + 2];
            // Each bone places the point by itself, and the results are mixed by weight. If two
            // unrotated bones at x = 0 and x = 10 hold a point at x = 10 and x = 4 with weights of
            // 0.5, it lands at 10 * 0.5 + 14 * 0.5 = 12. The weights are used as stored, without
            // bringing their sum to 1.
            wx += (x * bone.a + y * bone.b + bone.worldX) * w;
            wy += (x * bone.c + y * bone.d + bone.worldY) * w;
        }
        out[i * 2] = wx;
        out[i * 2 + 1] = wy;
    }
}

}  // namespace skel
