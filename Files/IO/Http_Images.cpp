/*
 * Downloads images for sprites and backgrounds and passes the received bytes to the table that
 * asked. A heap record with a copy of the request travels as the HTTP request's user pointer:
 * ImageLoaded reads it and ImageRelease frees it.
 */
#include "Files/IO/Http_Images.h"

#include "Files/DS/DS_Containers.h"
#include "Files/IO/Http_Request.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Background/Background_Main.h"

namespace {

struct ImageDownload {
    SpriteImageRequest request;
    bool background;
};

int32_t ImageLoaded(HTTP_REQ_CONTEXT* r, void* user, int32_t* map) {
    const auto* download = static_cast<const ImageDownload*>(user);
    // The "status" pair tells only whether bytes came: a 404 page with a body gives 0, an empty
    // reply -1.
    const DsMapPair pairs[] = {
        {"filename", 0.0, r->url ? r->url : ""},
        {"id", double(download->request.slot), nullptr},
        {"http_status", double(r->status), nullptr},
        {"status", r->length > 0 ? 0.0 : -1.0, nullptr},
    };
    *map = DsMap_CreateFromPairs(int32_t(sizeof pairs / sizeof pairs[0]), pairs);
    const uint32_t size = r->length > 0 ? uint32_t(r->length) : 0;
    return download->background ? Background_OnImageLoaded(r->url, r->status, r->data, size, download->request)
                                : Sprite_OnImageLoaded(r->url, r->status, r->data, size, download->request);
}

void ImageRelease(HTTP_REQ_CONTEXT* r) {
    delete static_cast<ImageDownload*>(r->user);
    r->user = nullptr;
}

}  // namespace

bool Http_StartImageDownload(const char* url, const SpriteImageRequest& request, bool background) {
    Http_SetErrorLogging(true);
    auto* download = new ImageDownload{request, background};
    if (Http_Get(url, ImageLoaded, ImageRelease, download) >= 0) return true;
    // No request was made, so ImageRelease will not run for this record.
    delete download;
    return false;
}
