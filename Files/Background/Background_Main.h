// The background table (BGND chunk and the backgrounds added at run time): a CBackground and a
// name per slot. Slots never move: a deleted background leaves an empty slot.
#pragma once

#include <cstdint>

class CBackground;
struct GameChunk;
struct SpriteImageRequest;

void Background_Init();  // empties the table before loading
// The BGND reader; false (the data reported as malformed) when a record does not hold together.
bool Background_Load(const GameChunk& chunk);
void Background_InitTextures();
void Background_Free();
// A background's size, for the lookup that rooms use (Files/Room/Room_BackgroundLookup.h); false
// when there is no such background.
bool Background_SizeOf(int32_t index, int32_t* width, int32_t* height);

int32_t Background_Count();
CBackground* Background_Get(int32_t index);  // null outside the table or for an empty slot
const char* Background_GetName(int32_t index);  // "<undefined>" when none
int32_t Background_FindByName(const char* name);  // exact; -1 when there is none

// A new empty background "__newbackground<n>"; its index.
int32_t Background_AddNew();
// background_add: from a file (save area, then the program's folder) or a web address; -1 when
// the file is in neither place.
int32_t Background_AddFromFile(const char* name, bool transparent, bool smooth, bool preload);
int32_t Background_AddAlpha(const char* name, bool preload);
bool Background_Replace(int32_t index, const char* name, bool transparent, bool smooth, bool preload);
bool Background_ReplaceAlpha(int32_t index, const char* name, bool preload);
bool Background_Delete(int32_t index);
int32_t Background_Duplicate(int32_t index);
// False unless both indices lie in the table and the source holds a background.
bool Background_Assign(int32_t target, int32_t source);
// The completion of a background's download; the asynchronous event number (60).
int32_t Background_OnImageLoaded(const char* url, int32_t httpStatus, const uint8_t* data, uint32_t size,
                                 const SpriteImageRequest& request);
