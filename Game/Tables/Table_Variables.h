// The game's variables: the 91 globals (ids 0 to 90) and the instance variables, by slot.
#pragma once

#include "Game/QVL/QVL_Variable.h"

namespace game {

// One row of either table, kGlobals or kInstanceVariables. The slot is the same kind of number
// that the GameVar constants below carry, so a row with slot 8 and g::Mission speak of one
// variable; renumbering a variable means changing its constant and its row together.
struct VariableRecord {
    int32_t slot;
    // Only a pointer: the row does not own the text, which has to outlive the table as a string
    // literal does.
    const char* name;
};

// The last global id plus one: EnemyMax is 90, so 91. A global added at the end needs id 91 and a
// count of 92.
constexpr int32_t kGlobalCount = 91;
// One above the highest slot named here, v::dis_u at 688, so an array of this many entries can be
// indexed by every constant in g and v.
constexpr int32_t kVariableSlots = 689;
// The bound is part of the type: a definition with more rows does not compile, while one with
// fewer does and leaves its last rows with slot 0 and a null name.
extern const VariableRecord kGlobals[kGlobalCount];
// Declared without a bound, so sizeof cannot measure it through this header; loops need
// kInstanceVariableCount.
extern const VariableRecord kInstanceVariables[];
extern const int32_t kInstanceVariableCount;

// Globals: global[g::Mission].
namespace g {
// The number in braces is the slot, not a starting value. In this namespace each id from 0 to 90
// appears exactly once.
constexpr qvl::GameVar KeyW{0};
constexpr qvl::GameVar KeyA{1};
constexpr qvl::GameVar KeyS{2};
constexpr qvl::GameVar KeyD{3};
constexpr qvl::GameVar KeyInteract{4};
constexpr qvl::GameVar KeyEnter{5};
constexpr qvl::GameVar KeyQ{6};
constexpr qvl::GameVar KeyShift{7};
constexpr qvl::GameVar Mission{8};
constexpr qvl::GameVar OnMission{9};
constexpr qvl::GameVar HintCheck{10};
constexpr qvl::GameVar Music{11};
constexpr qvl::GameVar Time{12};
constexpr qvl::GameVar MaxCarCount{13};
constexpr qvl::GameVar MaxHealth{14};
constexpr qvl::GameVar Health{15};
constexpr qvl::GameVar InCar{16};
constexpr qvl::GameVar Intro{17};
constexpr qvl::GameVar PlayerDead{18};
constexpr qvl::GameVar Hint{19};
constexpr qvl::GameVar OnChallenge{20};
constexpr qvl::GameVar SelWeapon{21};
constexpr qvl::GameVar Weapon{22};
constexpr qvl::GameVar Car{23};
constexpr qvl::GameVar steam_api{24};
constexpr qvl::GameVar Challenge{25};
constexpr qvl::GameVar Challenges{26};
constexpr qvl::GameVar SideMission{27};
constexpr qvl::GameVar SideMissions{28};
constexpr qvl::GameVar Weapons{29};
constexpr qvl::GameVar FightClubEnemy{30};
constexpr qvl::GameVar BrassKnuckles{31};
constexpr qvl::GameVar Resolution{32};
constexpr qvl::GameVar RW{33};
constexpr qvl::GameVar RH{34};
constexpr qvl::GameVar FullScreen{35};
constexpr qvl::GameVar Debug{36};
constexpr qvl::GameVar ScaleFix{37};
constexpr qvl::GameVar LockMouse{38};
constexpr qvl::GameVar Cursor{39};
constexpr qvl::GameVar LightMap{40};
constexpr qvl::GameVar CursorX{41};
constexpr qvl::GameVar CursorY{42};
constexpr qvl::GameVar ShadowMap{43};
constexpr qvl::GameVar ParticleC{44};
constexpr qvl::GameVar Progress{45};
constexpr qvl::GameVar GamepadEnable{46};
constexpr qvl::GameVar PostFX{47};
constexpr qvl::GameVar Credits{48};
constexpr qvl::GameVar PrevHint{49};
constexpr qvl::GameVar GameCheckpoint{50};
constexpr qvl::GameVar Traffic{51};
constexpr qvl::GameVar Clip{52};
constexpr qvl::GameVar WeaponFR{53};
constexpr qvl::GameVar WeaponClip{54};
constexpr qvl::GameVar WeaponRT{55};
constexpr qvl::GameVar Poster{56};
constexpr qvl::GameVar Speed{57};
constexpr qvl::GameVar Paused{58};
constexpr qvl::GameVar NPCCount{59};
constexpr qvl::GameVar CarCount{60};
constexpr qvl::GameVar Countdown{61};
constexpr qvl::GameVar Language{62};
constexpr qvl::GameVar AutoSwitch{63};
constexpr qvl::GameVar ShowArrows{64};
constexpr qvl::GameVar OptimizeWalls{65};
constexpr qvl::GameVar Gfx{66};
constexpr qvl::GameVar Controls{67};
constexpr qvl::GameVar Active{68};
constexpr qvl::GameVar SoundVolume{69};
constexpr qvl::GameVar CameraRotate{70};
constexpr qvl::GameVar ShadowQuality{71};
constexpr qvl::GameVar WeatherEffects{72};
constexpr qvl::GameVar FrameSkip{73};
constexpr qvl::GameVar PlayerExists{74};
constexpr qvl::GameVar CarExists{75};
constexpr qvl::GameVar Save{76};
constexpr qvl::GameVar Gamepad{77};
constexpr qvl::GameVar hs{78};
// Ids 79, 82, 84, 88 and 89 have only reserved names but still take up their slots, which keeps
// the ids after them in place.
constexpr qvl::GameVar global_reserved79{79};
// ParticleA and ParticleB are neighbours at 80 and 81, but ParticleC is 44, so the three cannot be
// reached by counting up from the first.
constexpr qvl::GameVar ParticleA{80};
constexpr qvl::GameVar ParticleB{81};
constexpr qvl::GameVar global_reserved82{82};
constexpr qvl::GameVar Grid{83};
constexpr qvl::GameVar global_reserved84{84};
constexpr qvl::GameVar EnemyN{85};
constexpr qvl::GameVar SaveWeapon{86};
constexpr qvl::GameVar SaveCurrentWeapon{87};
constexpr qvl::GameVar global_reserved88{88};
constexpr qvl::GameVar global_reserved89{89};
constexpr qvl::GameVar EnemyMax{90};
}  // namespace g

// Instance variables: s.self[v::fade].
namespace v {
// The lowest instance slot. It lies above the last global at 90, so a constant from g and one from
// v never share a number. The list ascends with gaps, so a slot cannot be worked out from its
// place in the list.
constexpr qvl::GameVar Ready{133};
constexpr qvl::GameVar xx{178};
constexpr qvl::GameVar yy{180};
constexpr qvl::GameVar play{235};
constexpr qvl::GameVar fade{247};
constexpr qvl::GameVar scale{248};
constexpr qvl::GameVar gx{337};
constexpr qvl::GameVar gy{338};
constexpr qvl::GameVar GUIScale{339};
constexpr qvl::GameVar GUIScaleY{340};
// The pause controller.
constexpr qvl::GameVar MenuShown{520};
constexpr qvl::GameVar xv{521};
constexpr qvl::GameVar yv{522};
constexpr qvl::GameVar btn{523};
constexpr qvl::GameVar i{524};
constexpr qvl::GameVar _screen{525};
constexpr qvl::GameVar GS3{526};
constexpr qvl::GameVar GS4{527};
constexpr qvl::GameVar GUIScale2{528};
// The storefront glue (and the pedestrians' walking state it counts).
constexpr qvl::GameVar steamlanguage{529};
constexpr qvl::GameVar chal1{530};
constexpr qvl::GameVar chal2{531};
constexpr qvl::GameVar chal3{532};
constexpr qvl::GameVar posters{533};
constexpr qvl::GameVar side{534};
// Differs from v::check (slot 661) only in the case of one letter; both are GameVar, so the
// compiler accepts either by mistake.
constexpr qvl::GameVar Check{535};
constexpr qvl::GameVar after{536};
constexpr qvl::GameVar Controller{537};
constexpr qvl::GameVar type{538};
constexpr qvl::GameVar mx{539};
constexpr qvl::GameVar my{540};
constexpr qvl::GameVar Walk{541};
// The y slot comes before the x slot here, 659 then 660, the reverse of gx and gy at 337 and 338.
constexpr qvl::GameVar raw_y{659};
constexpr qvl::GameVar raw_x{660};
constexpr qvl::GameVar check{661};
constexpr qvl::GameVar hide{662};
constexpr qvl::GameVar aa_r{663};
constexpr qvl::GameVar aa{664};
constexpr qvl::GameVar changeroom{665};
constexpr qvl::GameVar roomfade{666};
constexpr qvl::GameVar SetHeight{667};
constexpr qvl::GameVar SetWidth{668};
constexpr qvl::GameVar DH{669};
constexpr qvl::GameVar DW{670};
constexpr qvl::GameVar hh{671};
constexpr qvl::GameVar ww{672};
constexpr qvl::GameVar anim{674};
constexpr qvl::GameVar dr{675};
constexpr qvl::GameVar Splash{676};
constexpr qvl::GameVar wind{679};
constexpr qvl::GameVar update{680};
constexpr qvl::GameVar glitch{682};
constexpr qvl::GameVar dis2{683};
constexpr qvl::GameVar dis{684};
// The suffixes count down as the slots go up: dis_u4 is 685 and plain dis_u is 688.
constexpr qvl::GameVar dis_u4{685};
constexpr qvl::GameVar dis_u3{686};
constexpr qvl::GameVar dis_u2{687};
constexpr qvl::GameVar dis_u{688};
}  // namespace v

}  // namespace game
