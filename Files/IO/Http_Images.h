// Sprites and backgrounds added from web addresses: their downloads go through the HTTP layer
// and complete as the image-loaded event (60).
#pragma once

// Installs the download starter the sprite and background tables call for a web address.
void Http_InstallImageDownloads();
