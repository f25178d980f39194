// Sprites and backgrounds added from web addresses: their downloads go through the HTTP layer
// and complete as the image-loaded event (60).
#pragma once

struct SpriteImageRequest;

// The download starter the sprite and background tables call for a web address.
bool Http_StartImageDownload(const char* url, const SpriteImageRequest& request, bool background);
