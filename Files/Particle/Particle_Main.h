// Particle types, systems and emitters: the tables scripts address by index, the frame's update,
// drawing (by depth among the instances, or on request), the shape textures, and the particles
// removed at room start and end. Every operation ignores an index that is out of range or names
// an empty slot unless a console message is given.
#pragma once

#include <cstdint>

#include "Files/Particle/Particle_Records.h"

class CRoom;

// ---- start-up and shutdown --------------------------------------------------------------
void Particle_Init();
void Particle_InitShapeTextures();
void Particle_CreateShapes();  // after the embedded images (EMBI)
void Particle_Free();
void ParticleType_FreeAll();
void ParticleSystem_DestroyAll();

// ---- types ------------------------------------------------------------------------------
int32_t ParticleType_Create();
void ParticleType_Destroy(int32_t index);
bool ParticleType_Exists(int32_t index);
void ParticleType_Clear(int32_t index);
// Null for a missing type.
ParticleType* ParticleType_Get(int32_t index);
int32_t ParticleType_Count();  // the table's length
void ParticleType_SetShape(int32_t index, int32_t shape);
void ParticleType_SetSprite(int32_t index, int32_t sprite, bool animate, bool stretch, bool randomFrame);
void ParticleType_SetSize(int32_t index, float min, float max, float increase, float wiggle);
void ParticleType_SetScale(int32_t index, float x, float y);
void ParticleType_SetLife(int32_t index, int32_t min, int32_t max);
void ParticleType_SetStep(int32_t index, int32_t number, int32_t type);
void ParticleType_SetDeath(int32_t index, int32_t number, int32_t type);
void ParticleType_SetSpeed(int32_t index, float min, float max, float increase, float wiggle);
void ParticleType_SetDirection(int32_t index, float min, float max, float increase, float wiggle);
void ParticleType_SetOrientation(int32_t index, float min, float max, float increase, float wiggle, bool relative);
void ParticleType_SetGravity(int32_t index, float amount, float direction);
void ParticleType_SetColour1(int32_t index, int32_t colour);
void ParticleType_SetColour2(int32_t index, int32_t colour1, int32_t colour2);
void ParticleType_SetColour3(int32_t index, int32_t colour1, int32_t colour2, int32_t colour3);
void ParticleType_SetColourMix(int32_t index, int32_t colour1, int32_t colour2);
void ParticleType_SetColourRGB(int32_t index, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax, int32_t bmin,
                               int32_t bmax);
void ParticleType_SetColourHSV(int32_t index, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax, int32_t vmin,
                               int32_t vmax);
void ParticleType_SetAlpha1(int32_t index, float alpha);
void ParticleType_SetAlpha2(int32_t index, float start, float end);
void ParticleType_SetAlpha3(int32_t index, float start, float middle, float end);
void ParticleType_SetBlend(int32_t index, bool additive);

// A value between lo and hi by distribution (0 linear, 1 gaussian, 2 inverse gaussian); lo
// itself, without a draw, when hi is not above lo.
float Particle_RandomInRange(float lo, float hi, int32_t distribution);

// ---- systems ----------------------------------------------------------------------------
// -1 when the system could not be placed.
int32_t ParticleSystem_Create(int32_t layer, bool persistent);
void ParticleSystem_Destroy(int32_t index);
bool ParticleSystem_Exists(int32_t index);
void ParticleSystem_Clear(int32_t index);
// Null for a missing system.
ParticleSystem* ParticleSystem_Get(int32_t index);
int32_t ParticleSystem_Count();  // the table's length
void ParticleSystem_SetDrawOrder(int32_t index, bool oldestFirst);
void ParticleSystem_SetDepth(int32_t index, float depth);
void ParticleSystem_SetPosition(int32_t index, float x, float y);
void ParticleSystem_SetAutomaticUpdate(int32_t index, bool on);
void ParticleSystem_SetAutomaticDraw(int32_t index, bool on);
// Moves the system onto the layer (by id) of the target room; only in games of the layer format.
void ParticleSystem_SetLayer(int32_t index, int32_t layer);
int32_t ParticleSystem_GetLayer(int32_t index);
void ParticleSystem_CreateParticles(int32_t index, float x, float y, int32_t type, int32_t n);
// The last particle made, or null.
Particle* ParticleSystem_CreateParticlesColour(int32_t index, float x, float y, int32_t type, uint32_t colour,
                                               int32_t n);
void ParticleSystem_ClearParticles(int32_t index);
int32_t ParticleSystem_CountParticles(int32_t index);

// ---- emitters ---------------------------------------------------------------------------
int32_t ParticleEmitter_Create(int32_t system);
void ParticleEmitter_Destroy(int32_t system, int32_t emitter);
void ParticleEmitter_DestroyAll(int32_t system);
bool ParticleEmitter_Exists(int32_t system, int32_t emitter);
void ParticleEmitter_Clear(int32_t system, int32_t emitter);
void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution);
void ParticleEmitter_Stream(int32_t system, int32_t emitter, int32_t type, int32_t number);
void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t n);

// ---- update -----------------------------------------------------------------------------
// The frame's update of every system whose automatic update is on.
void ParticleSystem_UpdateAll();
void ParticleSystem_Update(int32_t index);
void ParticleSystem_AgeParticles(int32_t index);
void ParticleSystem_MoveParticles(int32_t index);
void ParticleSystem_UpdateLooks(int32_t index);
void Particle_Spawn(float x, float y, int32_t type, Particle* particle);
void Particle_UpdateColour(Particle* particle);
// Direction (0 to 360, degrees) and speed of a velocity whose y grows downward.
void Particle_DirectionSpeedFromVector(float h, float v, float* direction, float* speed);

// ---- drawing ----------------------------------------------------------------------------
void ParticleSystem_Draw(int32_t index);
void ParticleSystem_DrawIfAutomatic(int32_t index);
void ParticleSystem_DrawParticles(int32_t index, int32_t first, int32_t end, int32_t step);
// The room drawing's questions: the greatest depth among automatically drawn systems (overall,
// or below a depth), -1e9 for none; and the systems at a depth drawn.
float ParticleSystem_MaxDepth();
float ParticleSystem_MaxDepthBelow(float depth);
void ParticleSystem_DrawAtDepth(float depth);
// Fills in the room-drawing questions of the frame drawing, keeping the others.
struct FrameDrawHooks;
void Particle_AddDrawHooks(FrameDrawHooks* hooks);

// ---- rooms and the effects ---------------------------------------------------------------
// The effect systems' particles, removed at every room start.
void Effect_ClearParticles();
// Room start gives every system without a place an element on its layer or at its depth;
// room end takes the elements away again.
void Particle_RoomStart(CRoom* room);
void Particle_RoomEnd(CRoom* room);
