// Timelines (TMLN chunk). Stand-in: the start-up calls with the least body until the timeline
// module is built.
#pragma once

#include <cstdint>

struct GameChunk;

void Timeline_Init();  // empties the table before loading
bool TimeLine_Load(const GameChunk& chunk);
bool TimeLine_Prepare();
void Timeline_Release();  // timelines and their names
int32_t Timeline_FindByName(const char* name);  // -1 when there is none
