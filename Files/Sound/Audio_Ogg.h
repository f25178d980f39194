// Sounds decoded while they play (Ogg Vorbis in memory or in a file), on four stream threads:
// source s is served by thread s mod 4, channel s div 4. Each channel keeps two device buffers
// of 16384 bytes queued on its source and refills them as they play through.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct CAudioSound;
struct CAudioVoice;

constexpr int32_t kOggBlockBytes = 16384;

void COggAudio_Init(int32_t threads, int32_t sources);
// Hands the sound to the channel of the source; the channel number, or -1 when it is not played.
int32_t COggAudio_PlaySound(int32_t sourceIndex, CAudioSound* sound, bool loop, float startSeconds, uint32_t mask);
void COggAudio_StopChannel(int32_t sourceIndex);
void COggAudio_SeekChannel(int32_t sourceIndex, float seconds);
void COggAudio_PauseChannel(int32_t sourceIndex);
void COggAudio_ResumeChannel(int32_t sourceIndex);
// The channel's buffers played through since its start or seek, and where that start was.
bool COggAudio_ChannelPosition(int32_t sourceIndex, int32_t* buffersConsumed, float* startSeconds);
void COggAudio_Tick(std::vector<std::unique_ptr<CAudioVoice>>& voices);
void COggAudio_Shutdown();
void COggAudio_ReadInfo(CAudioSound* sound);
// The whole sound decoded into one device buffer; 0 on failure.
uint32_t DecompressOgg(CAudioSound* sound);
int32_t COggAudio_SourcesServed();
// The passes of the stream thread that has completed the fewest (UINT32_MAX with none running):
// once it has gone up by two, every buffer played before the first reading was refilled.
uint32_t COggAudio_FewestStreamPasses();

// Sync groups: decoded sounds mixed by one thread into one source, sample-locked, each faded by
// its sound's gain. Ids are slots, reused after a group is destroyed.
int32_t Audio_CreateSyncGroup(bool loop);
void Audio_DestroySyncGroup(int32_t id);
// The channel the sound got in the group; -1 when it is not added, 0 for an unknown group.
int32_t Audio_PlayInSyncGroup(int32_t id, int32_t soundId);
void Audio_StartSyncGroup(int32_t id);
void Audio_StopSyncGroup(int32_t id);
void Audio_PauseSyncGroup(int32_t id);
void Audio_ResumeSyncGroup(int32_t id);
bool Audio_SyncGroupIsPlaying(int32_t id);
float Audio_SyncGroupGetTrackPos(int32_t id);  // seconds played; -1 for an unknown group
// The group the overlay's sync-group display shows (-1 none), and that display.
void Audio_SetDebugSyncGroup(int32_t id);
int32_t Audio_DebugSyncGroup();
struct AudioPanelDrawer;
void COggAudio_DrawSyncGroupDebug(const AudioPanelDrawer& drawer);
// The passes of the group thread that has completed the fewest (UINT32_MAX with no group).
uint32_t Audio_FewestSyncGroupPasses();
