/*
 * Controls an audio CD and a music file by building text commands, sending them through
 * Mci_SendString and reading the text that comes back. The CD's time format is state of the device
 * that the CD functions share, so those that deal in times set the format they need first, and
 * those that switch to milliseconds go back to track:minute:second:frame after their query or
 * move. The music functions share g_alias, which names the file started last and is 0 after a
 * completed stop, and g_musicVolume, which outlasts a single file.
 */
#include "Files/Sound/Sound_CdAudio.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Support/LoadSave.h"
#include "Files/Sound/Sound_Mci.h"

namespace {

// Number in the alias "MediaFile%d". Zero stands for no music, and MP3_Stop and MP3_SetVolume send
// nothing then.
int32_t g_alias = 0;
float g_musicVolume = 1.0f;

// CD commands go with a 20-character reply buffer; their results are not looked at.
std::string Cd(const char* command) {
    char reply[20] = {0};
    Mci_SendString(command, reply, sizeof reply);
    return reply;
}

// A reply that is empty or does not start with a number counts as 0, because atoi finds no digits.
int32_t CdNumber(const char* command) { return atoi(Cd(command).c_str()); }

std::string ErrorText(int32_t error) {
    char text[1024];
    Mci_GetErrorString(error, text, sizeof text);
    return text;
}

// "status MediaFile%d mode", or "" when the query fails.
std::string Mp3Mode() {
    char command[64];
    snprintf(command, sizeof command, "status MediaFile%d mode", g_alias);
    char reply[1024] = {0};
    const int32_t error = Mci_SendString(command, reply, sizeof reply);
    if (error != kMciOk) Console_Main().Output("error getting mp3 status - %s\n", ErrorText(error).c_str());
    return reply;
}

}  // namespace

void CDAudio_Init() {
    Cd("close cdaudio");
    Cd("open cdaudio");
}

bool CDAudio_IsPresent() {
    Cd("open cdaudio");
    // The reply is text, so presence means exactly "true"; an empty reply counts as no disc.
    return Cd("status cdaudio media present") == "true";
}

int32_t CDAudio_TrackCount() {
    Cd("open cdaudio");
    if (!CDAudio_IsPresent()) return 0;
    return CdNumber("status cdaudio number of tracks");
}

bool CDAudio_IsPlaying() {
    Cd("open cdaudio");
    if (!CDAudio_IsPresent()) return false;
    return Cd("status cdaudio mode") == "playing";
}

bool CDAudio_IsPaused() {
    Cd("open cdaudio");
    if (!CDAudio_IsPresent()) return false;
    const std::string mode = Cd("status cdaudio mode");
    // A stopped disc counts as paused too, so this is not simply the opposite of
    // CDAudio_IsPlaying.
    return mode == "paused" || mode == "stopped";
}

int32_t CDAudio_GetTrack() {
    Cd("open cdaudio");
    // The format must be set before the position is read, since the track number leads the reply
    // only in tmsf.
    Cd("set cdaudio time format tmsf wait");
    if (!CDAudio_IsPresent()) return 0;
    const std::string position = Cd("status cdaudio position");
    // A position of "03:01:25:10" gives "03" and so track 3.
    return position.empty() ? 0 : atoi(position.substr(0, 2).c_str());
}

int32_t CDAudio_GetLength() {
    Cd("open cdaudio");
    Cd("set cdaudio time format ms wait");
    if (!CDAudio_IsPresent()) return 0;
    const int32_t length = CdNumber("status cdaudio length wait");
    // Goes back to tmsf so that the millisecond format does not stay behind for commands that name
    // tracks.
    Cd("set cdaudio time format tmsf wait");
    return length;
}

int32_t CDAudio_GetTrackLength(int32_t track) {
    Cd("open cdaudio");
    // Tracks count from 1. Without a disc the count is 0, so every track number is turned away
    // here.
    if (track < 1 || track > CDAudio_TrackCount()) return 0;
    Cd("set cdaudio time format milliseconds wait");
    if (!CDAudio_IsPresent()) return 0;
    char command[256];
    snprintf(command, sizeof command, "status cdaudio length track %d", track);
    const int32_t length = CdNumber(command);
    Cd("set cdaudio time format tmsf wait");
    return length;
}

int32_t CDAudio_GetPosition() {
    Cd("open cdaudio");
    Cd("set cdaudio time format milliseconds wait");
    if (!CDAudio_IsPresent()) return 0;
    const int32_t position = CdNumber("status cdaudio position");
    Cd("set cdaudio time format tmsf wait");
    return position;
}

int32_t CDAudio_GetTrackPosition() {
    Cd("open cdaudio");
    Cd("set cdaudio time format tmsf wait");
    if (!CDAudio_IsPresent()) return 0;
    int track = 0, minutes = 0, seconds = 0, frames = 0;
    // The variables start at 0, so a reply that cannot be parsed gives position 0.
    sscanf(Cd("status cdaudio position").c_str(), "%d:%d:%d:%d", &track, &minutes, &seconds, &frames);
    // Time within the track, in whole seconds: "03:01:25:10" gives (1 * 60 + 25) * 1000 = 85000,
    // and the frames are dropped.
    return (minutes * 60 + seconds) * 1000;
}

void CDAudio_Play(int32_t first, int32_t last) {
    if (!CDAudio_IsPresent()) return;
    // In tmsf a bare number in a play command means a track; in milliseconds the same number would
    // be a time.
    Cd("set cdaudio time format tmsf wait");
    if (last < first) return;
    if (first <= 0) first = 1;
    char command[256];
    // The "to" position is where playing ends, so it names the track after the last one: tracks 2
    // to 4 of 10 give "from 2 to 5". When last is the disc's final track or beyond, no such track
    // exists and the disc plays to its end.
    if (last < CDAudio_TrackCount()) {
        snprintf(command, sizeof command, "play cdaudio from %d to %d", first, last + 1);
    } else {
        snprintf(command, sizeof command, "play cdaudio from %d", first);
    }
    Cd(command);
}

void CDAudio_Stop() {
    if (CDAudio_IsPresent()) Cd("stop cdaudio");
}
void CDAudio_Pause() {
    if (CDAudio_IsPresent()) Cd("pause cdaudio");
}
void CDAudio_Resume() {
    if (CDAudio_IsPresent()) Cd("play cdaudio");
}

void CDAudio_SetPosition(int32_t milliseconds) {
    if (!CDAudio_IsPresent()) return;
    Cd("set cdaudio time format milliseconds wait");
    char command[256];
    // A playing disc goes on playing from the new place, while one that is not playing only moves
    // there. Both formats take the same single number.
    snprintf(command, sizeof command, CDAudio_IsPlaying() ? "play cdaudio from %d" : "seek cdaudio to %d",
             milliseconds);
    Cd(command);
    Cd("set cdaudio time format tmsf");
}

void CDAudio_SetTrackPosition(int32_t milliseconds) {
    if (!CDAudio_IsPresent()) return;
    // The move stays within the current track, so its number is read first; 0 means that there is
    // no usable position.
    const int32_t track = CDAudio_GetTrack();
    if (track <= 0) return;
    char position[64];
    // Track 3 and 85000 ms give "3:1:25"; parts of a second are lost.
    snprintf(position, sizeof position, "%d:%d:%d", track, milliseconds / 60000, (milliseconds % 60000) / 1000);
    Cd("set cdaudio time format tmsf wait");
    const std::string command =
        std::string(CDAudio_IsPlaying() ? "play cdaudio from " : "seek cdaudio to ") + position;
    Cd(command.c_str());
    Cd("set cdaudio time format tmsf");
}

void CDAudio_OpenDoor() {
    Cd("open cdaudio");
    Cd("set cdaudio door open");
}

void CDAudio_CloseDoor() {
    Cd("open cdaudio");
    Cd("set cdaudio door closed");
}

// ---- MP3 music -----------------------------------------------------------------------------

void MP3_Play(const char* name, bool loop) {
    std::string path = name ? name : "";
    // Names not starting at the root are found in the game's folder.
    if (path.empty() || (path[0] != '\\' && path[0] != '/')) path = bundle_path_resolve(path.c_str());
    // Gives the new file its own alias. Only this number is remembered, so an earlier file has to
    // be stopped before this call, as PlayMusic in Sound_Legacy.cpp does.
    ++g_alias;
    struct Step {
        std::string command;
        // Console format for a failed step; it takes the path and then the error text, in that
        // order.
        const char* failure;
    };
    char open[2200], format[64], seek[64], play[64];
    snprintf(open, sizeof open, "open \"%s\" type mpegvideo alias MediaFile%d", path.c_str(), g_alias);
    snprintf(format, sizeof format, "set MediaFile%d time format milliseconds", g_alias);
    snprintf(seek, sizeof seek, "set MediaFile%d seek exactly on", g_alias);
    snprintf(play, sizeof play, loop ? "play MediaFile%d repeat" : "play MediaFile%d", g_alias);
    const Step steps[] = {{open, "error opening mp3 file %s - %s\n"},
                          {format, "error opening set file time format for %s - %s\n"},
                          {seek, "error opening set file seek exactly for %s - %s\n"},
                          {play, "error playing file for %s - %s\n"}};
    // A failed step is printed but does not end the loop, so one bad file can print several
    // errors.
    for (const Step& step : steps) {
        const int32_t error = Mci_SendString(step.command.c_str(), nullptr, 0);
        if (error != kMciOk) Console_Main().Output(step.failure, path.c_str(), ErrorText(error).c_str());
    }
    // The volume belongs to the alias, so the remembered one has to be sent again for each new
    // file.
    MP3_SetVolume(g_musicVolume);
}

bool MP3_IsActive() {
    const std::string mode = Mp3Mode();
    // A paused file is active but not playing, which lets MP3_Stop close it as well.
    return strcasecmp(mode.c_str(), "playing") == 0 || strcasecmp(mode.c_str(), "paused") == 0;
}

bool MP3_IsPlaying() { return strcasecmp(Mp3Mode().c_str(), "playing") == 0; }

void MP3_Stop() {
    // The alias is tested first, so that no query goes out, and no error is printed, when there is
    // no music.
    if (g_alias == 0 || !MP3_IsActive()) return;
    struct Step {
        const char* format;
        const char* failure;
    };
    // Closing comes last, since the two steps before it still need the alias.
    const Step steps[] = {{"seek MediaFile%d to start", "error stopping mp3 file seeking - %s\n"},
                          {"stop MediaFile%d", "error stopping mp3 - %s\n"},
                          {"close MediaFile%d", "error closing mp3 - %s\n"}};
    for (const Step& step : steps) {
        char command[64];
        snprintf(command, sizeof command, step.format, g_alias);
        const int32_t error = Mci_SendString(command, nullptr, 0);
        if (error != kMciOk) Console_Main().Output(step.failure, ErrorText(error).c_str());
    }
    g_alias = 0;
}

void MP3_SetVolume(float volume) {
    // Stored before the alias test, so a volume set while no music is open is used by the next
    // MP3_Play.
    g_musicVolume = volume;
    if (g_alias == 0) return;
    // The command takes thousandths: 0.5 becomes 500.
    const int32_t level = int32_t(volume * 1000.0f);
    char command[64];
    snprintf(command, sizeof command, "setaudio MediaFile%d volume to %d", g_alias, level);
    const int32_t error = Mci_SendString(command, nullptr, 0);
    if (error != kMciOk) {
        Console_Main().Output("error setting mp3 volume to %g(%d) - %s\n", double(volume), level,
                              ErrorText(error).c_str());
    }
}

void MP3_Shutdown() {
    MP3_Stop();
    // Closes what is still open under the command layer, whatever MP3_Stop left there.
    Mci_CloseAll();
}

int32_t MP3_AliasNumber() { return g_alias; }

void MP3_Reset() {
    Mci_CloseAll();
    g_alias = 0;
    // Unlike MP3_Shutdown, this also forgets the chosen volume, so the next file starts at full.
    g_musicVolume = 1.0f;
}
