// libFuzzer target: vector sprite data as a ".tzs" file or a SPRT record hands it over, through
// the reader, and the fill triangles of every shape that reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Vector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    std::string error;
    VectorData* d = VectorData_Parse(data, uint32_t(size), false, &error);
    if (!d) return 0;
    // Walk what was read: every layer's item and every triangle's points must be there.
    CSprite sprite;
    sprite.vector = d;
    for (const VectorFrame& frame : d->frames)
        for (const VectorLayer& layer : frame.layers)
            if (layer.hasShape && layer.item >= 0 && size_t(layer.item) < d->items.size())
                SWF_ForEachFillTriangle(&sprite, d->items[size_t(layer.item)].id, 1, 2, 30, 1.5f, 0.5f,
                                        [](void*, const float t[6]) {
                                            volatile float sum = t[0] + t[5];
                                            (void)sum;
                                            return false;
                                        },
                                        nullptr);
    // The sprite frees the data.
    return 0;
}
