// The MD5 and SHA-1 message digests.
#pragma once

#include <cstdint>

struct Md5Context {
    uint32_t count[2];  // bit count, low word first
    uint32_t state[4];
    uint8_t block[64];
    uint8_t digest[16];  // written by Md5_Final
};

void Md5_Init(Md5Context* context);
void Md5_Update(Md5Context* context, const void* bytes, uint32_t length);
void Md5_Final(Md5Context* context);

struct Sha1Context {
    uint32_t state[5];
    uint32_t lengthLow;   // message length in bits
    uint32_t lengthHigh;
    uint8_t block[64];
    int32_t blockIndex;   // bytes in the block
    int32_t computed;     // the result has been produced
    int32_t corrupted;    // the context can give no result
};

void Sha1_Reset(Sha1Context* context);
void Sha1_Input(Sha1Context* context, const void* bytes, uint32_t length);
void Sha1_PadMessage(Sha1Context* context);
// False when the context is corrupted; pads at the first call only.
bool Sha1_Result(Sha1Context* context);

// The digest texts: 32 and 40 lower-case hexadecimal characters and a NUL.
void Md5_ToText(const Md5Context* context, char text[33]);
void Sha1_ToText(const Sha1Context* context, char text[41]);
