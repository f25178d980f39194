// A small media command layer with the shape of the Windows media control strings: MP3 music
// through the "mpegvideo" device (decoded with libmpg123 and played on a device source) and
// audio CD control through the "cdaudio" device. This machine has no audio CD drive: every
// "cdaudio" command fails as it would on a computer without one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kMciOk = 0;
constexpr int32_t kMciErrorUnknownCommand = 1;
constexpr int32_t kMciErrorNoDevice = 2;
constexpr int32_t kMciErrorOpenFailed = 3;
constexpr int32_t kMciErrorBadParameter = 4;

// Sends one command; the reply (when a buffer is given) is cut to replyLength - 1 characters.
// Returns kMciOk or an error code.
int32_t Mci_SendString(const char* command, char* reply, int32_t replyLength);
// The text of an error code, cut to length - 1 characters.
void Mci_GetErrorString(int32_t error, char* text, int32_t length);
// Per frame: moves decoded music into the device queues of the open media files.
void Mci_Tick();
// Closes every open media file (end of the runner, tests).
void Mci_CloseAll();
// Answers "cdaudio" commands in place of a drive (tests of the CD calls); null: no drive.
using MciCdResponder = int32_t (*)(const char* command, char* reply, int32_t replyLength);
void Mci_SetCdResponder(MciCdResponder responder);
// Every command sent is appended to the log while one is installed (tests); null removes it.
void Mci_SetCommandLog(std::vector<std::string>* log);
