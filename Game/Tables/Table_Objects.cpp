// The objects of the game at their indices: name, sprite, depth, flags, parent and physics block.
// Their events are those of the code list (Game/Tables/Table_CodeList.h); the records of the areas
// still to be built hold what is known of them so far, and their issues fill in the rest.
#include "Files/Object/Object_Class.h"
#include "Game/Tables/Table_Code.h"
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_ResourceIds.h"
#include "Game/Tables/Table_Resources.h"

namespace game {

namespace {

// A circle of radius 35 around the origin.
constexpr float kPlayerShape[][2] = {{0, 0}, {35, 50}};
// The first value is the sensor flag and the second the shape kind: 0 a circle, 1 a box, 2 a
// polygon. The third is 0 for a static body and above 0 for one that moves. The last is the number
// of points, written by hand, so it must change with the outline. A circle has two pairs, its
// centre and then a pair that starts with the radius: {0, 0}, {35, 50} is a disc of radius 35, and
// the 50 plays no part in that radius.
constexpr PhysicsBlock kPlayerBody{false, 0, 0.0008f, 0.1f, 1, 20, 5, 10, true, false, kPlayerShape, 2};
// The vehicles: polygons in pixels about the sprite origin, +x the car's front.
constexpr float kParentCarShape[][2] = {{-250, -250}, {250, -250}, {250, 250}, {-250, 250}};
// A box 500 pixels square, given by its four corners. Only the obj_ParentCar row points here. Each
// row that names obj_ParentCar as its parent brings another block, so resizing this box changes
// none of them.
constexpr PhysicsBlock kParentCarBody{false, 1, 0.5f, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kParentCarShape, 4};
// An octagon 320 long and 140 wide: a rectangle with every corner cut by 20 both ways, as from
// (-160, -50) to (-140, -70). The points run clockwise on the screen, an order the other box and
// polygon outlines keep too.
constexpr float kCar1Shape[][2] = {{-160, -50}, {-140, -70}, {140, -70}, {160, -50}, {160, 50}, {140, 70}, {-140, 70}, {-160, 50}};
// Spans -268 to 276 in length, 544 in all, and -85 to 84 in width. The two sides are not exact
// mirrors: the front corner is cut by 15 at the top and by 16 at the bottom.
constexpr float kCar2Shape[][2] = {{-267.5f, -72.5f}, {-255, -85}, {260, -85}, {275, -70}, {276, 68}, {260, 84}, {-252, 84}, {-268, 68}};
// Reaches 180 ahead of the sprite origin but only 170 behind it, so the origin lies 5 pixels
// behind the middle of its 350 length.
constexpr float kCar3Shape[][2] = {{-170, -50}, {-150, -70}, {160, -70}, {180, -50}, {180, 50}, {160, 70}, {-150, 70}, {-170, 50}};
// The ends are cut differently. At the rear the corners lose 10 in length and 20 in width, at the
// front 15 and 30, so the nose is the narrower end: 80 across against 100.
constexpr float kCar4Shape[][2] = {{-175, -50}, {-165, -70}, {160, -70}, {175, -40}, {175, 40}, {160, 70}, {-165, 70}, {-175, 50}};
// A long rear taper: the sides start to close in at -120 and reach the tail at -170, 50 pixels for
// 20 of width. The front corners are cut by 30 both ways.
constexpr float kCar6Shape[][2] = {{-170, -50}, {-120, -70}, {140, -70}, {170, -40}, {170, 40}, {140, 70}, {-120, 70}, {-170, 50}};
// The rear corners are those of kCar1Shape, cut by 20. The front ones are cut by 30, which leaves
// a front edge 80 across, from -40 to 40.
constexpr float kCar7Shape[][2] = {{-160, -50}, {-140, -70}, {130, -70}, {160, -40}, {160, 40}, {130, 70}, {-140, 70}, {-160, 50}};
// Shares its four rear points with kCar4Shape, but the front stops at 170 instead of 175, for a
// length of 345.
constexpr float kCar8Shape[][2] = {{-175, -50}, {-165, -70}, {150, -70}, {170, -40}, {170, 40}, {150, 70}, {-165, 70}, {-175, 50}};
// The fractions matter here: the lower side lies at 71.25 and the upper at -70, which makes it
// 141.25 wide. Rounding them would also part it from kCarNaboShape, which repeats these points.
constexpr float kCar9Shape[][2] = {{-165, -38}, {-152.5f, -70}, {130, -70}, {160, -45}, {160, 47.5f}, {130, 71.25f}, {-152.5f, 71.25f}, {-165, 40}};
// The front corners are cut by 30 in length but only 10 in width, so the front edge is 120 across
// and the blunter end, against 100 at the rear.
constexpr float kCar14Shape[][2] = {{-170, -50}, {-160, -70}, {135, -70}, {165, -60}, {165, 60}, {135, 70}, {-160, 70}, {-170, 50}};
// 368 long and 160 wide, 20 wider than kCar1Shape, with small corner cuts of 16 by 10.
constexpr float kAmbulanceShape[][2] = {{-186, -70}, {-170, -80}, {166, -80}, {182, -70}, {182, 70}, {166, 80}, {-170, 80}, {-186, 70}};
// Narrow and uneven: 275 long but 60 wide, reaching 160 ahead of the origin and 115 behind. The
// tail end runs from -10 to 15, so it is not centred on the axis, while the front end is, from -10
// to 10.
constexpr float kCrocoShape[][2] = {{-115, -10}, {-20, -30}, {90, -30}, {160, -10}, {160, 10}, {90, 30}, {-20, 30}, {-115, 15}};
// Gives the car blocks one set of values with only the outline left open. The 8 is fixed, so the
// argument must be an array of eight points: with fewer the count would run past its end, and
// further points would go uncounted. kEnemyCarBody, kLimoBody, kPoliceFixedBody, kNeighborCarBody
// and kCarNaboBody below write the same values out by hand, so a change here does not reach them.
#define CAR_BODY(shape) PhysicsBlock{false, 2, 0.66f, 0.5f, 1, 5, 13, 1, true, false, shape, 8}
// Serves obj_Car1 and obj_Car10, which have different sprites, so a new outline has to suit both.
constexpr PhysicsBlock kCar1Body = CAR_BODY(kCar1Shape);
// The row of obj_Car2 pairs this with spr_Car3Mask. Car numbers and mask numbers do not run
// together, so compare the outline with the sprite the row names.
constexpr PhysicsBlock kCar2Body = CAR_BODY(kCar2Shape);
// Used by obj_Car3 alone, whose sprite is spr_Car4Mask.
constexpr PhysicsBlock kCar3Body = CAR_BODY(kCar3Shape);
// Three rows use it: obj_Car4, obj_Car5 and obj_Police. obj_PoliceFixed has the police sprite as
// well, but takes kPoliceFixedBody.
constexpr PhysicsBlock kCar4Body = CAR_BODY(kCar4Shape);
// For obj_Car6 alone; there is no block numbered 5, since obj_Car5 takes kCar4Body.
constexpr PhysicsBlock kCar6Body = CAR_BODY(kCar6Shape);
// For obj_Car7. obj_DinoCar shows the same sprite, spr_Car11Mask, but is given kEnemyCarBody, so
// the two collide with different outlines.
constexpr PhysicsBlock kCar7Body = CAR_BODY(kCar7Shape);
// For obj_Car8. obj_NeighborCar has the same sprite and the same points through a block of its
// own.
constexpr PhysicsBlock kCar8Body = CAR_BODY(kCar8Shape);
// The most shared of the numbered car blocks: obj_Car9, obj_Car11, obj_Car12 and obj_Car13 all use
// it, so the car numbers jump from 9 to 14 here.
constexpr PhysicsBlock kCar9Body = CAR_BODY(kCar9Shape);
// For obj_Car14 alone, with spr_Car31Mask.
constexpr PhysicsBlock kCar14Body = CAR_BODY(kCar14Shape);
// For obj_Ambulance. This is the last use of CAR_BODY, which is undefined right after it, so a
// further car block made with the macro has to go above that line.
constexpr PhysicsBlock kAmbulanceBody = CAR_BODY(kAmbulanceShape);
#undef CAR_BODY
// The car values but for the third, which is 1.96 against 0.66, about three times as much. That is
// why it is written out and not made with CAR_BODY. It too has eight points.
constexpr PhysicsBlock kCrocoBody{false, 2, 1.96f, 0.5f, 1, 5, 13, 1, true, false, kCrocoShape, 8};
// A sensor disc of radius 46 around the origin; static, so only moving bodies touch it.
constexpr float kPuddleShape[][2] = {{0, 0}, {46, 82}};
// Shared by obj_Puddle and obj_FixedPuddle, so both are touched at the same distance. The 0 in
// third place is what makes it static.
constexpr PhysicsBlock kPuddleBody{true, 0, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kPuddleShape, 2};
// A dynamic sensor disc of radius 196: it pushes nothing and nothing reacts to it.
constexpr float kCrowShape[][2] = {{0, 0}, {196, 196}};
// Its third value of 0.05 is what sets it apart from a static disc such as the puddle's: as a
// moving body it can also meet static ones. The radius of 196 is a wide reach around the bird and
// no fit to its sprite.
constexpr PhysicsBlock kCrowBody{true, 0, 0.05f, 0.1f, 0, 0.1f, 0.1f, 0.2f, true, false, kCrowShape, 2};
// The bodies that the records of the other objects give.
constexpr float kSmallBuildingShape[][2] = {{-442, -444}, {444, -444}, {444, 446}, {-442, 446}};
// The 0 in third place makes it static, so nothing can shove the building. The box is 886 by 890,
// its middle one pixel right of and below the origin. Five rows share it: the D and R forms of
// buildings 01 and 07, and obj_Building02D.
constexpr PhysicsBlock kSmallBuildingBody{false, 1, 0, 0.1f, 1, 0.1f, 0.1f, 1, true, false, kSmallBuildingShape, 4};
// 1488 by 1192, wider than high. The sides stand at -745 and 743, so the box is one pixel left of
// centre.
constexpr float kBuildingShape[][2] = {{-745, -596}, {743, -596}, {743, 596}, {-745, 596}};
// Used by the D and U buildings that are neither small nor long, among them obj_Building03D and
// obj_Building03U. A new building sprite of another size needs a block of its own.
constexpr PhysicsBlock kBuildingBody{false, 1, 0, 0.1f, 1, 0.1f, 0.1f, 1, true, false, kBuildingShape, 4};
// 1490 by 2680, the same width as kBuildingShape to within two pixels but more than twice the
// height.
constexpr float kLongBuildingShape[][2] = {{-745, -1341}, {745, -1341}, {745, 1339}, {-745, 1339}};
// Shared by obj_Building06D and obj_Building06U. The sideways forms of building 06 use
// kLongBuildingRBody.
constexpr PhysicsBlock kLongBuildingBody{false, 1, 0, 0.1f, 1, 0.1f, 0.1f, 1, true, false, kLongBuildingShape, 4};
// kBuildingShape with its axes swapped: 1192 by 1488. The R and L sprites are drawn already
// turned, so their box is stored turned as well.
constexpr float kBuildingRShape[][2] = {{-596, -745}, {596, -745}, {596, 743}, {-596, 743}};
// Serves both the R and the L forms, as obj_Building03R and obj_Building03L, and obj_Building09L
// too. A change to kBuildingShape has to be carried over here by hand.
constexpr PhysicsBlock kBuildingRBody{false, 1, 0, 0.1f, 1, 0.1f, 0.1f, 1, true, false, kBuildingRShape, 4};
// kLongBuildingShape with its axes swapped, 2680 by 1490, and with the longer reach of 1341 now on
// the left.
constexpr float kLongBuildingRShape[][2] = {{-1341, -745}, {1339, -745}, {1339, 745}, {-1341, 745}};
// Used by obj_Building06R and obj_Building06L, which also share one sprite, spr_Building06R.
constexpr PhysicsBlock kLongBuildingRBody{false, 1, 0, 0.1f, 1, 0.1f, 0.1f, 1, true, false, kLongBuildingRShape, 4};
// A square of 76 pixels centred on the origin, so a quarter turn of a wall piece leaves its
// outline the same.
constexpr float kWallSegmentShape[][2] = {{-38, -38}, {38, -38}, {38, 38}, {-38, 38}};
// Shape kind 2, a polygon, although its four points form a square; the other four-point blocks use
// the box kind. It is shared by the ten walls, the two painting walls and obj_InvisibleWall, so
// one change alters every wall.
constexpr PhysicsBlock kWallSegmentBody{false, 2, 0, 0.1f, 1, 0.1f, 0.1f, 1, true, false, kWallSegmentShape, 4};
// 736 by 448, with its middle one pixel left of the origin and three above it.
constexpr float kPoolShape[][2] = {{-369, -227}, {367, -227}, {367, 221}, {-369, 221}};
// Static and no sensor, so the pool stops whatever runs into it. Only obj_Pool uses it.
constexpr PhysicsBlock kPoolBody{false, 1, 0, 0.1f, 1, 0.1f, 0.1f, 1, true, false, kPoolShape, 4};
// A disc of radius 40 on the origin, round and so the same however the bush is turned.
constexpr float kBushShape[][2] = {{0, 0}, {40, 56}};
// Static and no sensor. obj_Bush and obj_Bush2 have different shape kinds, so their blocks cannot
// be swapped: this one lists two pairs, the other four points.
constexpr PhysicsBlock kBushBody{false, 0, 0, 0.1f, 1, 0.1f, 0.1f, 1, true, false, kBushShape, 2};
// 240 long and 64 high. The long side runs from -119 to 121, so the middle is one pixel right of
// the origin.
constexpr float kBush2Shape[][2] = {{-119, -32}, {121, -32}, {121, 32}, {-119, 32}};
// The same values as kBushBody but for the kind, 1 instead of 0, and the count, 4 instead of 2.
// Those two and the outline have to change together.
constexpr PhysicsBlock kBush2Body{false, 1, 0, 0.1f, 1, 0.1f, 0.1f, 1, true, false, kBush2Shape, 4};
// 39 wide and 121 high, standing across its sprite. An edge at 19 and one at 61 put it half a
// pixel off centre each way.
constexpr float kRoadBlockShape[][2] = {{-20, -60}, {19, -60}, {19, 61}, {-20, 61}};
// The third value is 0.08 and not 0, so unlike the bushes and the buildings the road block can be
// moved by what hits it. Setting it to 0 would make it a fixed wall.
constexpr PhysicsBlock kRoadBlockBody{false, 1, 0.08f, 0.1f, 1, 30, 5, 0.2f, true, false, kRoadBlockShape, 4};
// A square of 256 pixels centred on the origin.
constexpr float kBorderShape[][2] = {{-128, -128}, {128, -128}, {128, 128}, {-128, 128}};
// Used by obj_BorderH and obj_BorderV2. The rows of obj_BorderH2 and obj_BorderV give nullptr and
// so have no block. Being static, the border does not yield.
constexpr PhysicsBlock kBorderBody{false, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kBorderShape, 4};
// Starts 8 pixels outside the origin and reaches 142 to the right, so the door hangs from a point
// near its left end and not from its middle. It is 150 long and 32 thick, from -8 to 24.
constexpr float kDoorLockedShape[][2] = {{-8, -8}, {142, -8}, {142, 24}, {-8, 24}};
// Static, and used by obj_DoorLocked only. obj_Door shows the same sprite but has no block in its
// row, so the locked door's outline does not apply to it.
constexpr PhysicsBlock kDoorLockedBody{false, 1, 0, 0.1f, 1, 9999, 1, 1, true, false, kDoorLockedShape, 4};
// A square of 12 pixels on the origin, the smallest outline in the table.
constexpr float kBulletShape[][2] = {{-6, -6}, {6, -6}, {6, 6}, {-6, 6}};
// A sensor, so it does not push what it touches. The small third value of 0.0001 keeps it a moving
// body, because a static one would not meet static walls. Six projectiles under obj_BulletParent
// use it, obj_Grenade among them, and so does obj_BorisBullet, which has no such parent.
constexpr PhysicsBlock kBulletBody{true, 1, 0.0001f, 0.1f, 1, 0, 0, 0.2f, true, false, kBulletShape, 4};
// 24 pixels square, twice the side of a bullet's box.
constexpr float kHitShape[][2] = {{-12, -12}, {12, -12}, {12, 12}, {-12, 12}};
// The bullet's values with a larger box. obj_PunchHit and obj_BatHit share it, so a punch and a
// bat cover the same area; a longer reach for one needs a block of its own.
constexpr PhysicsBlock kHitBody{true, 1, 0.0001f, 0.1f, 1, 0, 0, 0.2f, true, false, kHitShape, 4};
// 54 by 55 and off centre, with its middle two pixels right of the origin and one and a half below
// it.
constexpr float kThrowHitShape[][2] = {{-25, -26}, {29, -26}, {29, 29}, {-25, 29}};
// Also a moving sensor, but with a third value of 0.1, a thousand times the bullet's, and a sixth
// of 4 where the bullet has 0. Only obj_ThrowHit uses it.
constexpr PhysicsBlock kThrowHitBody{true, 1, 0.1f, 0.1f, 1, 4, 0, 0.2f, true, false, kThrowHitShape, 4};
// A disc of radius 170. The second number of the pair, 150, is no vertical radius: this shape kind
// stays round.
constexpr float kExplodeShape[][2] = {{0, 0}, {170, 150}};
// A moving sensor like the bullets, so it can meet static bodies as well as moving ones. Changing
// the radius changes how far from its centre the blast touches things.
constexpr PhysicsBlock kExplodeBody{true, 0, 0.0001f, 0.1f, 1, 0, 0, 0.2f, true, false, kExplodeShape, 2};
// A disc of radius 30 on the origin. The other guns keep that radius and differ only in the
// centre.
constexpr float kPistolShape[][2] = {{0, 0}, {30, 50}};
// A static sensor: moving bodies touch it without being stopped. The eight poster objects point
// here too, so enlarging the pistol's disc enlarges theirs.
constexpr PhysicsBlock kPistolBody{true, 0, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kPistolShape, 2};
// Radius 30 again, with the centre moved by one pixel right and down.
constexpr float kShotgunShape[][2] = {{1, 1}, {30, 50}};
// For obj_Shotgun alone. Its values equal the pistol's, so only the centre of the disc differs.
constexpr PhysicsBlock kShotgunBody{true, 0, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kShotgunShape, 2};
// The centre is at (2, 1); with the radius of 30 the disc covers -28 to 32 across.
constexpr float kUziShape[][2] = {{2, 1}, {30, 50}};
// For obj_Uzi alone. Like the other weapons to pick up, it is static and a sensor, so it stays
// where it was placed while others pass over it.
constexpr PhysicsBlock kUziBody{true, 0, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kUziShape, 2};
// The only gun whose centre lies left of the origin, by one pixel.
constexpr float kRifleShape[][2] = {{-1, 0}, {30, 50}};
// For obj_Rifle alone. To give several guns one common disc, their rows would have to name the
// same block.
constexpr PhysicsBlock kRifleBody{true, 0, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kRifleShape, 2};
// The centre is 6 pixels above the origin, so the disc covers -36 to 24 vertically.
constexpr float kSniperShape[][2] = {{0, -6}, {30, 50}};
// For obj_Sniper alone. The outline decides the offset; the values before it are those of the
// pistol.
constexpr PhysicsBlock kSniperBody{true, 0, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kSniperShape, 2};
// Radius 27, slightly smaller than the guns' 30, and centred.
constexpr float kBatShape[][2] = {{0, 0}, {27, 38}};
// For the bat that lies on the ground. The area a bat strikes is that of obj_BatHit, which uses
// kHitBody, so the two are changed apart.
constexpr PhysicsBlock kBatBody{true, 0, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kBatShape, 2};
// Raised by 6 pixels like the sniper's disc, and one pixel to the right.
constexpr float kGrenadeLauncherShape[][2] = {{1, -6}, {30, 50}};
// For obj_GrenadeLauncher alone. What it fires, obj_Grenade, uses the bullets' block.
constexpr PhysicsBlock kGrenadeLauncherBody{true, 0, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kGrenadeLauncherShape, 2};
// Radius 30, five less than the player's 35, so walkers fit through gaps that are slightly too
// narrow for the player.
constexpr float kWalkerShape[][2] = {{0, 0}, {30, 34}};
// The common body of the people on foot: the rows of passers-by, police, enemies and spectators
// all point here, so one change alters how every one of them collides. It moves, since the third
// value is above 0, and it is no sensor, so walkers block each other. The third value equals the
// player's 0.0008, while the sixth and seventh, 30 and 1, differ from the player's 20 and 5.
constexpr PhysicsBlock kWalkerBody{false, 0, 0.0008f, 0.1f, 1, 30, 1, 10, true, false, kWalkerShape, 2};
// 208 pixels square, from -101 to 107, so its middle is at (3, 3) and not on the origin. Turning
// the marker would move the square slightly.
constexpr float kSteeringMarkerShape[][2] = {{-101, -101}, {107, -101}, {107, 107}, {-101, 107}};
// A static sensor, touched only by moving bodies such as the cars. It serves the first right, down
// and left markers; obj_CFPathUp has a smaller block of its own.
constexpr PhysicsBlock kSteeringMarkerBody{true, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kSteeringMarkerShape, 4};
// 144 square, from -69 to 75. The middle is at (3, 3) as in kSteeringMarkerShape, but each side is
// 64 shorter.
constexpr float kCFPathUpShape[][2] = {{-69, -69}, {75, -69}, {75, 75}, {-69, 75}};
// For obj_CFPathUp alone. Only the outline differs from kSteeringMarkerBody, so a car has to come
// closer before it touches this marker.
constexpr PhysicsBlock kCFPathUpBody{true, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kCFPathUpShape, 4};
// 160 by 144. The left edge lies 16 pixels further out than in kCFPathUpShape and the other three
// are the same, so the middle shifts to x = -5.
constexpr float kCFPathRight2Shape[][2] = {{-85, -69}, {75, -69}, {75, 75}, {-85, 75}};
// For obj_CFPathRight2. The second set of markers has different sizes for each direction, so check
// the row before reusing a block.
constexpr PhysicsBlock kCFPathRight2Body{true, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kCFPathRight2Shape, 4};
// 176 by 160, reaching further left, up and right than kCFPathUpShape but to the same lower edge
// of 75.
constexpr float kCFPathDown2Shape[][2] = {{-85, -85}, {91, -85}, {91, 75}, {-85, 75}};
// For obj_CFPathDown2 alone, with the values of the other steering markers.
constexpr PhysicsBlock kCFPathDown2Body{true, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kCFPathDown2Shape, 4};
// 298 square and centred on the origin, the largest of the steering markers.
constexpr float kCFPathLeft2Shape[][2] = {{-149, -149}, {149, -149}, {149, 149}, {-149, 149}};
// Shared by obj_CFPathLeft2 and obj_CFPathUp2, although the name mentions only the first. A change
// meant for one of them reaches both.
constexpr PhysicsBlock kCFPathLeft2Body{true, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kCFPathLeft2Shape, 4};
// 400 square and centred, so a body is noticed up to 200 pixels from the origin along each axis.
constexpr float kMCPathShape[][2] = {{-200, -200}, {200, -200}, {200, 200}, {-200, 200}};
// The steering markers' values with a larger box. obj_MCPath has no obj_CPParent as its parent, so
// the common block values do not make it one of that family.
constexpr PhysicsBlock kMCPathBody{true, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kMCPathShape, 4};
// 304 square, from -149 to 155, with its middle at (3, 3).
constexpr float kPathNodeShape[][2] = {{-149, -149}, {155, -149}, {155, 155}, {-149, 155}};
// The fifth value is 0 here and in kPath4Body, where the steering markers have 1. It is shared by
// obj_Path1 to obj_Path3 and by all eight EPath and E2Path nodes, so resizing it affects three
// sets of nodes at once.
constexpr PhysicsBlock kPathNodeBody{true, 1, 0, 0.1f, 0, 0, 0, 0.2f, true, false, kPathNodeShape, 4};
// 298 square and exactly centred, 6 pixels less per side than kPathNodeShape.
constexpr float kPath4Shape[][2] = {{-149, -149}, {149, -149}, {149, 149}, {-149, 149}};
// Used by obj_Path4 alone. obj_EPath4 and obj_E2Path4 show the same sprite but point at
// kPathNodeBody, so they do not follow a change made here.
constexpr PhysicsBlock kPath4Body{true, 1, 0, 0.1f, 0, 0, 0, 0.2f, true, false, kPath4Shape, 4};
// A disc of radius 50 on the origin.
constexpr float kCarGuideShape[][2] = {{0, 0}, {50, 50}};
// A moving sensor: its third, sixth and seventh values, 0.66, 5 and 13, are those of the cars, but
// it pushes nothing. If the cars' values change, decide whether these should follow, since they
// are separate numbers.
constexpr PhysicsBlock kCarGuideBody{true, 0, 0.66f, 0.1f, 1, 5, 13, 0.2f, true, false, kCarGuideShape, 2};
// Lies wholly to the right of the origin, from 93 to 301, and is 208 wide and 576 high. Turning
// the checkpoint therefore swings the zone around the origin: half a turn puts it on the left,
// from -301 to -93.
constexpr float kCheckpointShape[][2] = {{93, -291}, {301, -291}, {301, 285}, {93, 285}};
// A static sensor, so a passing car touches it and drives on. A position tested against the origin
// of obj_Checkpoint would miss the zone, which starts 93 pixels away.
constexpr PhysicsBlock kCheckpointBody{true, 1, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kCheckpointShape, 4};
// A disc of radius 74 on the origin, more than twice the player's radius of 35.
constexpr float kMarkerShape[][2] = {{0, 0}, {74, 74}};
// The common zone of the rows that show spr_Interact: the mission starts, the destinations and the
// three trash spots. The player's disc touches it once the centres are closer than 74 + 35 = 109
// pixels. Being a static sensor, it does not stop the player.
constexpr PhysicsBlock kMarkerBody{true, 0, 0, 0, 1, 0, 0, 0, true, false, kMarkerShape, 2};
// The same eight points as kCar1Shape, kept as a second array, so a correction to one does not
// reach the other.
constexpr float kEnemyCarShape[][2] = {{-160, -50}, {-140, -70}, {140, -70}, {160, -50}, {160, 50}, {140, 70}, {-140, 70}, {-160, 50}};
// Equal to what CAR_BODY gives, written out because the macro is gone by this point. The enemy
// cars, the three race cars, obj_DinoCar and obj_ThomasCar share it in spite of their different
// sprites.
constexpr PhysicsBlock kEnemyCarBody{false, 2, 0.66f, 0.5f, 1, 5, 13, 1, true, false, kEnemyCarShape, 8};
// kCar1Shape drawn out by 60 at each end: 440 long, still 140 wide, with the same corner cuts of
// 20.
constexpr float kLimoShape[][2] = {{-220, -50}, {-200, -70}, {200, -70}, {220, -50}, {220, 50}, {200, 70}, {-200, 70}, {-220, 50}};
// The values of the ordinary cars with the longer outline; only obj_Limo uses it.
constexpr PhysicsBlock kLimoBody{false, 2, 0.66f, 0.5f, 1, 5, 13, 1, true, false, kLimoShape, 8};
// 200 square and centred, a quarter of the area of kMCPathShape.
constexpr float kGameCheckpointShape[][2] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
// The values of kCheckpointBody with another box. This one is centred, so here, unlike there,
// turning the object by a quarter changes nothing.
constexpr PhysicsBlock kGameCheckpointBody{true, 1, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kGameCheckpointShape, 4};
// Radius 15, with the centre one pixel above the origin.
constexpr float kBottle1Shape[][2] = {{0, -1}, {15, 27}};
// A sensor, so a bottle can be touched without getting in the way. Both bottle objects use it, and
// both have obj_ParentBreak as their parent, whose own block is a sensor too.
constexpr PhysicsBlock kBottle1Body{true, 0, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kBottle1Shape, 2};
// 66 by 57, with its middle one pixel left of the origin and half a pixel above.
constexpr float kChair4PickShape[][2] = {{-34, -29}, {32, -29}, {32, 28}, {-34, 28}};
// Static and no sensor, so the standing chair is an obstacle. Three rows show spr_Chair4Throw,
// each with its own choice: this box for obj_Chair4Pick, the moving sensor kThrowHitBody for
// obj_ThrowHit, and no block for obj_Chair4Drop.
constexpr PhysicsBlock kChair4PickBody{false, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kChair4PickShape, 4};
// A disc of radius 30 on the origin.
constexpr float kLamp1Shape[][2] = {{0, 0}, {30, 50}};
// For obj_Lamp1 alone; static, so the lamp stands firm when something bumps into it.
constexpr PhysicsBlock kLamp1Body{false, 0, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kLamp1Shape, 2};
// Radius 25, five less than obj_Lamp1's disc.
constexpr float kSmallLampShape[][2] = {{0, 0}, {25, 50}};
// Shared by obj_Lamp2, obj_Lamp3 and obj_Lamp4. Their rows differ in depth, 110, -300 and -200,
// but not in collision.
constexpr PhysicsBlock kSmallLampBody{false, 0, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kSmallLampShape, 2};
// The same eight points as kCar4Shape, which obj_Police uses, so both police cars have equal
// outlines as long as the two arrays are changed together.
constexpr float kPoliceFixedShape[][2] = {{-175, -50}, {-165, -70}, {160, -70}, {175, -40}, {175, 40}, {160, 70}, {-165, 70}, {-175, 50}};
// Keeps the 0.66 of the other cars as its third value, so this car is a moving body and not a
// static one, whatever its name suggests.
constexpr PhysicsBlock kPoliceFixedBody{false, 2, 0.66f, 0.5f, 1, 5, 13, 1, true, false, kPoliceFixedShape, 8};
// Radius 48 around (3, 3), so the disc covers -45 to 51 on both axes.
constexpr float kChallengeMarkerShape[][2] = {{3, 3}, {48, 50}};
// One block for all eleven challenge objects, which show three different sprites. It is a static
// sensor like kMarkerBody but smaller, 48 against 74.
constexpr PhysicsBlock kChallengeMarkerBody{true, 0, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kChallengeMarkerShape, 2};
// Radius 32 around (-2, -2), close to a walker's size.
constexpr float kGiverShape[][2] = {{-2, -2}, {32, 50}};
// Static and no sensor: these figures block the way but cannot be pushed, unlike the moving
// kWalkerBody. The side mission givers, both Pedro objects, obj_Nabo and the three cats use it, so
// the cats take as much room as the people.
constexpr PhysicsBlock kGiverBody{false, 0, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kGiverShape, 2};
// The same eight points as kCar8Shape. obj_Car8 and obj_NeighborCar show the same sprite, so the
// two arrays have to stay equal to fit it alike.
constexpr float kNeighborCarShape[][2] = {{-175, -50}, {-165, -70}, {150, -70}, {170, -40}, {170, 40}, {150, 70}, {-165, 70}, {-175, 50}};
// The ordinary car values written out; used by obj_NeighborCar alone.
constexpr PhysicsBlock kNeighborCarBody{false, 2, 0.66f, 0.5f, 1, 5, 13, 1, true, false, kNeighborCarShape, 8};
// The same points as kCar9Shape, fractions included. The sprites differ here: obj_CarNabo shows
// spr_Car24Mask.
constexpr float kCarNaboShape[][2] = {{-165, -38}, {-152.5f, -70}, {130, -70}, {160, -45}, {160, 47.5f}, {130, 71.25f}, {-152.5f, 71.25f}, {-165, 40}};
// For obj_CarNabo alone. With the four other blocks that repeat the car values by hand, it has to
// be updated whenever CAR_BODY changes.
constexpr PhysicsBlock kCarNaboBody{false, 2, 0.66f, 0.5f, 1, 5, 13, 1, true, false, kCarNaboShape, 8};
// 48 wide and 1264 high, and far from centred: it reaches 701 above the origin and 563 below it.
constexpr float kStreetBillboardShape[][2] = {{-27, -701}, {21, -701}, {21, 563}, {-27, 563}};
// The fifth value is 0 here and in kBillboard2Body, while the poles and lamps around them have 1.
// The block is static and no sensor. The part at the foot of the billboard has its own block,
// kStreetBillboardPart1Body.
constexpr PhysicsBlock kStreetBillboardBody{false, 1, 0, 0.1f, 0, 0.1f, 0.1f, 1, true, false, kStreetBillboardShape, 4};
// Only the pole: radius 16. The 250 beside it is not used as a size of the circle.
constexpr float kStreetLampShape[][2] = {{0, 0}, {16, 250}};
// Static, so a car that hits the lamp is stopped and the lamp stays in place. Only obj_StreetLamp
// uses it.
constexpr PhysicsBlock kStreetLampBody{false, 0, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kStreetLampShape, 2};
// The lamp's radius of 16 with the centre one pixel to the right.
constexpr float kBillboard1Shape[][2] = {{1, 0}, {16, 250}};
// For obj_Billboard1, a round pole with the same values as the street lamp's.
constexpr PhysicsBlock kBillboard1Body{false, 0, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kBillboard1Shape, 2};
// 28 wide and 444 high, centred on the origin on both axes.
constexpr float kBillboard2Shape[][2] = {{-14, -222}, {14, -222}, {14, 222}, {-14, 222}};
// Static, with a fifth value of 0 like kStreetBillboardBody. obj_Billboard1 has a round block for
// its pole, while this object has a long box, so the two are not interchangeable.
constexpr PhysicsBlock kBillboard2Body{false, 1, 0, 0.1f, 0, 0, 0, 0.2f, true, false, kBillboard2Shape, 4};
// Radius 37 around a point 7 pixels right of the origin, so the disc covers -30 to 44 across. On a
// turned barrel the centre turns with it.
constexpr float kBarrelFireShape[][2] = {{7, 0}, {37, 46}};
// For obj_BarrelFire alone; the plain obj_Barrel uses kPropCircleBody, radius 30 and centred.
constexpr PhysicsBlock kBarrelFireBody{false, 0, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kBarrelFireShape, 2};
// 14 wide and 148 high: one thin upright piece, centred.
constexpr float kFence1Shape[][2] = {{-7, -74}, {7, -74}, {7, 74}, {-7, 74}};
// Static and no sensor. The box is only 14 pixels thick, so a fast mover covers it in very little
// time.
constexpr PhysicsBlock kFence1Body{false, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kFence1Shape, 4};
// Radius 16 again, with the centre at (1, 2), to suit the pole in the sprite.
constexpr float kTrafficLightHShape[][2] = {{1, 2}, {16, 250}};
// Serves both obj_TrafficLightH and obj_TrafficLightV. They show the same pole sprite, and a round
// shape needs no second version for the other direction.
constexpr PhysicsBlock kTrafficLightHBody{false, 0, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kTrafficLightHShape, 2};
// A disc of radius 54 on the origin.
constexpr float kFightClubShape[][2] = {{0, 0}, {54, 54}};
// A static sensor, like the challenge markers: the player can walk onto it. Its values equal
// theirs; only the disc is larger, 54 against 48.
constexpr PhysicsBlock kFightClubBody{true, 0, 0, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kFightClubShape, 2};
// A 64 pixel square that starts at the origin and extends right and down. Most of the other boxes
// have the origin near the middle, so the two kinds are placed differently.
constexpr float kParentBlockShape[][2] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
// Shared by obj_ParentBlock, obj_ParentBlockJump and obj_ParentBlockPass, which therefore differ
// by their identity as parents and not by their bodies. Most of the objects below them name blocks
// of their own.
constexpr PhysicsBlock kParentBlockBody{false, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kParentBlockShape, 4};
// The same four corners as kParentBlockShape, in a separate array.
constexpr float kParentBreakShape[][2] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
// Like kParentBlockBody except for the first value: this is a sensor, so things pass through what
// is breakable instead of stopping at it.
constexpr PhysicsBlock kParentBreakBody{true, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kParentBreakShape, 4};
// 56 square and centred on the origin.
constexpr float kStreetBillboardPart1Shape[][2] = {{-28, -28}, {28, -28}, {28, 28}, {-28, 28}};
// Static and no sensor, for obj_StreetBillboardPart1 alone. Its fifth value is 1, where the tall
// kStreetBillboardBody has 0.
constexpr PhysicsBlock kStreetBillboardPart1Body{false, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kStreetBillboardPart1Shape, 4};
// 148 square and centred, so it reaches 74 pixels to every side.
constexpr float kDeleteShape[][2] = {{-74, -74}, {74, -74}, {74, 74}, {-74, 74}};
// Static and no sensor. Its row is not visible, but the block is a real one all the same. The
// fourth value is 0, which otherwise only kMarkerBody has.
constexpr PhysicsBlock kDeleteBody{false, 1, 0, 0, 1, 0, 0, 0.2f, true, false, kDeleteShape, 4};

// The furniture whose art is still the stand-in square (64 pixels, origin at the centre): a box
// of the square, a disc inside it, and convex polygons inscribed in it, clockwise on the screen.
constexpr float kPropBoxShape[][2] = {{-32, -32}, {32, -32}, {32, 32}, {-32, 32}};
// The default for furniture without a closer fit: tables, chairs, beds, couches and kitchen pieces
// all point here, and so do the bench, the dumpster and the trash outdoors. It is as large as the
// square itself, so a piece that gets larger art needs a block of its own, because a change here
// would resize all the others.
constexpr PhysicsBlock kPropBoxBody{false, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kPropBoxShape, 4};
// The same box as a sensor, used by obj_Chip alone. Only the first value differs from
// kPropBoxBody, and it decides whether the piece is an obstacle or merely touched.
constexpr PhysicsBlock kPropSensorBoxBody{true, 1, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kPropBoxShape, 4};
// Radius 30 inside a square whose half side is 32, which leaves 2 pixels free on each side.
constexpr float kPropCircleShape[][2] = {{0, 0}, {30, 30}};
// For round pieces such as the glass table, three of the plants, the tires and the barrel. Being
// static, none of them rolls away when it is pushed.
constexpr PhysicsBlock kPropCircleBody{false, 0, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kPropCircleShape, 2};
// The sensor form of the disc, for obj_Laptop and obj_Papers. Like the bottles they belong to
// obj_ParentBreak, so shots and people can touch them without being held up.
constexpr PhysicsBlock kPropSensorCircleBody{true, 0, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kPropCircleShape, 2};
// A regular pentagon of radius 30 whose first corner points right. Each corner is 72 degrees after
// the last: the second is 30 cos 72 = 9.27 and 30 sin 72 = 28.53. Since y grows downward, rising
// angles run clockwise on the screen.
constexpr float kPropPolygon5Shape[][2] = {{30, 0}, {9.27f, 28.53f}, {-24.27f, 17.63f}, {-24.27f, -17.63f}, {9.27f, -28.53f}};
// Steps of 60 degrees on the same radius: 30 cos 60 = 15 and 30 sin 60 = 25.98. The flat sides end
// up at the top and the bottom.
constexpr float kPropPolygon6Shape[][2] = {{30, 0}, {15, 25.98f}, {-15, 25.98f}, {-30, 0}, {-15, -25.98f}, {15, -25.98f}};
constexpr float kPropPolygon7Shape[][2] = {{30, 0},           {18.7f, 23.45f},   {-6.68f, 29.25f}, {-27.03f, 13.02f},
                                           {-27.03f, -13.02f}, {-6.68f, -29.25f}, {18.7f, -23.45f}};
// Steps of 45 degrees, so the slanted corners have 30 cos 45 = 21.21 on both axes and the others
// lie on the axes at 30.
constexpr float kPropPolygon8Shape[][2] = {{30, 0},   {21.21f, 21.21f},   {0, 30},  {-21.21f, 21.21f},
                                           {-30, 0}, {-21.21f, -21.21f}, {0, -30}, {21.21f, -21.21f}};
// Shape kind 2 with a count of 5. A count that disagrees with the array would either drop corners
// or read past its end. obj_Shelf2, obj_Couch2, obj_Couch4 and obj_Roulette share it, so closer
// outlines for them mean separate blocks.
constexpr PhysicsBlock kPropPolygon5Body{false, 2, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kPropPolygon5Shape, 5};
// Six corners, for obj_Shelf4 and obj_Couch6. Apart from outline and count, the four polygon
// blocks hold the same values, and all are static.
constexpr PhysicsBlock kPropPolygon6Body{false, 2, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kPropPolygon6Shape, 6};
// Seven corners, used by obj_Blackjack alone, so this outline can be reshaped without touching
// another piece.
constexpr PhysicsBlock kPropPolygon7Body{false, 2, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kPropPolygon7Shape, 7};
// Eight corners, as many as the car outlines have. obj_Table5 and obj_Poker share it.
constexpr PhysicsBlock kPropPolygon8Body{false, 2, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kPropPolygon8Shape, 8};

}  // namespace

// index, name, sprite, depth, visible, persistent, parent, solid, physics block
const ObjectRecord kObjects[kObjectCount] = {
    {obj::obj_Init, "obj_Init", spr_Controller, -99, true, false, -100, false, nullptr},
    {obj::obj_Camera, "obj_Camera", spr_Camera, 0, false, false, -100, false, nullptr},
    {obj::obj_LightMap, "obj_LightMap", spr_Controller, -99999, true, false, -100, false, nullptr},
    {obj::obj_ShadowMap, "obj_ShadowMap", spr_Controller, 99999, true, false, -100, false, nullptr},
    {obj::obj_Game, "obj_Game", spr_Controller, -100000, true, false, -100, false, nullptr},
    {obj::obj_CutScene, "obj_CutScene", spr_Controller, -999999, true, true, -100, false, nullptr},
    {obj::obj_Map, "obj_Map", spr_Maps, -100000, true, false, -100, false, nullptr},
    {obj::obj_CityMap, "obj_CityMap", spr_CityMap, -100000, true, false, -100, false, nullptr},
    {obj::obj_Steam, "obj_Steam", spr_Controller, -999, false, true, -100, false, nullptr},
    {obj::obj_Achievements, "obj_Achievements", spr_Controller, 0, false, false, -100, false, nullptr},
    {obj::obj_Pause, "obj_Pause", spr_Controller, -100000, true, false, -100, false, nullptr},
    {obj::obj_ParentCar, "obj_ParentCar", spr_Car1Mask, -500, true, false, obj::obj_ParentBlock, true, &kParentCarBody},
    {obj::obj_Car1, "obj_Car1", spr_Car1Mask, -500, true, false, obj::obj_ParentCar, true, &kCar1Body},
    {obj::obj_Car2, "obj_Car2", spr_Car3Mask, -500, true, false, obj::obj_ParentCar, true, &kCar2Body},
    {obj::obj_Car3, "obj_Car3", spr_Car4Mask, -500, true, false, obj::obj_ParentCar, true, &kCar3Body},
    {obj::obj_Car4, "obj_Car4", spr_Car6Mask, -500, true, false, obj::obj_ParentCar, true, &kCar4Body},
    {obj::obj_Car5, "obj_Car5", spr_Car8Mask, -500, true, false, obj::obj_ParentCar, true, &kCar4Body},
    {obj::obj_Car6, "obj_Car6", spr_Car9Mask, -500, true, false, obj::obj_ParentCar, true, &kCar6Body},
    {obj::obj_Car7, "obj_Car7", spr_Car11Mask, -500, true, false, obj::obj_ParentCar, true, &kCar7Body},
    {obj::obj_Car8, "obj_Car8", spr_Car14Mask, -500, true, false, obj::obj_ParentCar, true, &kCar8Body},
    {obj::obj_Car9, "obj_Car9", spr_Car16Mask, -500, true, false, obj::obj_ParentCar, true, &kCar9Body},
    {obj::obj_Car10, "obj_Car10", spr_Car20Mask, -500, true, false, obj::obj_ParentCar, true, &kCar1Body},
    {obj::obj_Car11, "obj_Car11", spr_Car22Mask, -500, true, false, obj::obj_ParentCar, true, &kCar9Body},
    {obj::obj_Car12, "obj_Car12", spr_Car25Mask, -500, true, false, obj::obj_ParentCar, true, &kCar9Body},
    {obj::obj_Car13, "obj_Car13", spr_Car27Mask, -500, true, false, obj::obj_ParentCar, true, &kCar9Body},
    {obj::obj_Car14, "obj_Car14", spr_Car31Mask, -500, true, false, obj::obj_ParentCar, true, &kCar14Body},
    {obj::obj_Police, "obj_Police", spr_Car18Mask, -500, true, false, obj::obj_ParentCar, true, &kCar4Body},
    {obj::obj_Ambulance, "obj_Ambulance", spr_Car29Mask, -500, true, false, obj::obj_ParentCar, true, &kAmbulanceBody},
    {obj::obj_ParkedCar, "obj_ParkedCar", spr_Car6Mask, -500, false, false, -100, false, nullptr},
    {obj::obj_Croco, "obj_Croco", spr_CrocoBody, -500, true, false, obj::obj_ParentCar, true, &kCrocoBody},
    {obj::obj_CarNames, "obj_CarNames", spr_CarNames, -100000, true, false, -100, false, nullptr},
    {obj::obj_Building02D, "obj_Building02D", spr_Building02, -50, true, false, obj::obj_ParentBlock, true, &kSmallBuildingBody},
    {obj::obj_Building01D, "obj_Building01D", spr_Building01, -50, true, false, obj::obj_ParentBlock, true, &kSmallBuildingBody},
    {obj::obj_Building03D, "obj_Building03D", spr_Building03, -50, true, false, obj::obj_ParentBlock, true, &kBuildingBody},
    {obj::obj_Building04D, "obj_Building04D", spr_Building04, -50, true, false, obj::obj_ParentBlock, true, &kBuildingBody},
    {obj::obj_Building05D, "obj_Building05D", spr_Building05, -50, true, false, obj::obj_ParentBlock, true, &kBuildingBody},
    {obj::obj_Building06D, "obj_Building06D", spr_Building06, -50, true, false, obj::obj_ParentBlock, true, &kLongBuildingBody},
    {obj::obj_Building07D, "obj_Building07D", spr_Building07, -50, true, false, obj::obj_ParentBlock, true, &kSmallBuildingBody},
    {obj::obj_Building08D, "obj_Building08D", spr_Building08, -50, true, false, obj::obj_ParentBlock, true, &kBuildingBody},
    {obj::obj_Building10D, "obj_Building10D", spr_Building10, -50, true, false, obj::obj_ParentBlock, true, &kBuildingBody},
    {obj::obj_Building11D, "obj_Building11D", spr_Building11, -50, true, false, obj::obj_ParentBlock, true, &kBuildingBody},
    {obj::obj_Building12D, "obj_Building12D", spr_Building12, -50, true, false, obj::obj_ParentBlock, true, &kBuildingBody},
    {obj::obj_Building03U, "obj_Building03U", spr_Building03, -50, true, false, obj::obj_ParentBlock, true, &kBuildingBody},
    {obj::obj_Building04U, "obj_Building04U", spr_Building04, -50, true, false, obj::obj_ParentBlock, true, &kBuildingBody},
    {obj::obj_Building05U, "obj_Building05U", spr_Building05, -50, true, false, obj::obj_ParentBlock, true, &kBuildingBody},
    {obj::obj_Building06U, "obj_Building06U", spr_Building06, -50, true, false, obj::obj_ParentBlock, true, &kLongBuildingBody},
    {obj::obj_Building13U, "obj_Building13U", spr_Building13, -50, true, false, obj::obj_ParentBlock, true, &kBuildingBody},
    {obj::obj_Building01R, "obj_Building01R", spr_Building01, -50, true, false, obj::obj_ParentBlock, true, &kSmallBuildingBody},
    {obj::obj_Building03R, "obj_Building03R", spr_Building03R, -50, true, false, obj::obj_ParentBlock, true, &kBuildingRBody},
    {obj::obj_Building04R, "obj_Building04R", spr_Building04R, -50, true, false, obj::obj_ParentBlock, true, &kBuildingRBody},
    {obj::obj_Building05R, "obj_Building05R", spr_Building05R, -50, true, false, obj::obj_ParentBlock, true, &kBuildingRBody},
    {obj::obj_Building06R, "obj_Building06R", spr_Building06R, -50, true, false, obj::obj_ParentBlock, true, &kLongBuildingRBody},
    {obj::obj_Building07R, "obj_Building07R", spr_Building07, -50, true, false, obj::obj_ParentBlock, true, &kSmallBuildingBody},
    {obj::obj_Building03L, "obj_Building03L", spr_Building03R, -50, true, false, obj::obj_ParentBlock, true, &kBuildingRBody},
    {obj::obj_Building04L, "obj_Building04L", spr_Building04R, -50, true, false, obj::obj_ParentBlock, true, &kBuildingRBody},
    {obj::obj_Building05L, "obj_Building05L", spr_Building05R, -50, true, false, obj::obj_ParentBlock, true, &kBuildingRBody},
    {obj::obj_Building06L, "obj_Building06L", spr_Building06R, -50, true, false, obj::obj_ParentBlock, true, &kLongBuildingRBody},
    {obj::obj_Building09L, "obj_Building09L", spr_Building09, -50, true, false, obj::obj_ParentBlock, true, &kBuildingRBody},
    {obj::obj_BuildingAdd1, "obj_BuildingAdd1", spr_BuildingAdd1, -950, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd1R, "obj_BuildingAdd1R", spr_BuildingAdd1R, -950, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd2, "obj_BuildingAdd2", spr_BuildingAdd2, -1245, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd2R, "obj_BuildingAdd2R", spr_BuildingAdd2R, -1245, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd3, "obj_BuildingAdd3", spr_BuildingAdd3, -1245, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd3R, "obj_BuildingAdd3R", spr_BuildingAdd3R, -1245, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd4, "obj_BuildingAdd4", spr_BuildingAdd4T, -460, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd5, "obj_BuildingAdd5", spr_BuildingAdd4T, -1245, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd6, "obj_BuildingAdd6", spr_BuildingAdd4T, -1245, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd7, "obj_BuildingAdd7", spr_BuildingAdd4T, -1245, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd8, "obj_BuildingAdd8", spr_BuildingAdd8, -1245, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd8R, "obj_BuildingAdd8R", spr_BuildingAdd8R, -1245, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd9, "obj_BuildingAdd9", spr_BuildingAdd4T, -500, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd10, "obj_BuildingAdd10", spr_BuildingAdd10, -1245, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd10R, "obj_BuildingAdd10R", spr_BuildingAdd10R, -950, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd11, "obj_BuildingAdd11", spr_BuildingAdd4T, -500, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BuildingAdd12, "obj_BuildingAdd12", spr_BuildingAdd4T, -1245, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_InvisibleWall, "obj_InvisibleWall", spr_InvisibleWall, -500, false, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_Pool, "obj_Pool", spr_Pool, -20, true, false, obj::obj_ParentBlock, true, &kPoolBody},
    {obj::obj_Bush, "obj_Bush", spr_Bush, -110, true, false, obj::obj_ParentBlock, true, &kBushBody},
    {obj::obj_Bush2, "obj_Bush2", spr_Bush2, -110, true, false, obj::obj_ParentBlock, true, &kBush2Body},
    {obj::obj_Wall01, "obj_Wall01", spr_Wall01, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_Wall02, "obj_Wall02", spr_Wall02, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_Wall03, "obj_Wall03", spr_Wall03, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_Wall04, "obj_Wall04", spr_Wall04, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_Wall05, "obj_Wall05", spr_Wall05, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_Wall06, "obj_Wall06", spr_Wall06, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_Wall07, "obj_Wall07", spr_Wall07, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_Wall08, "obj_Wall08", spr_Wall08, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_Wall09, "obj_Wall09", spr_Wall09, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_Wall10, "obj_Wall10", spr_Wall10, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_PaintingLT01, "obj_PaintingLT01", spr_Wall01, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_PaintingRD02, "obj_PaintingRD02", spr_Wall01, -500, true, false, obj::obj_WallParent, true, &kWallSegmentBody},
    {obj::obj_RoadBlock, "obj_RoadBlock", spr_RoadBlock, -110, true, false, obj::obj_ParentBlock, true, &kRoadBlockBody},
    {obj::obj_BorderH, "obj_BorderH", spr_BorderH, -5000, true, false, obj::obj_ParentBlock, false, &kBorderBody},
    {obj::obj_BorderH2, "obj_BorderH2", spr_BorderH2, -5000, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_BorderV, "obj_BorderV", spr_BorderV, -5000, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_WallParent, "obj_WallParent", spr_Controller, 0, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_WindowBlock, "obj_WindowBlock", spr_Window, -500, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_Glass, "obj_Glass", spr_Window, -500, true, false, obj::obj_WindowBlock, false, nullptr},
    {obj::obj_Door, "obj_Door", spr_Door, -500, true, false, obj::obj_ParentBlock, false, nullptr},
    {obj::obj_DoorLocked, "obj_DoorLocked", spr_Door, -500, true, false, obj::obj_ParentBlock, true, &kDoorLockedBody},
    {obj::obj_GunShot, "obj_GunShot", spr_GunShot, -999999, true, false, -100, false, nullptr},
    {obj::obj_BorisBullet, "obj_BorisBullet", spr_Bullet, -50, true, false, -100, false, &kBulletBody},
    {obj::obj_PunchHit, "obj_PunchHit", spr_PunchHit, -50, false, false, obj::obj_BulletParent, false, &kHitBody},
    {obj::obj_ThrowHit, "obj_ThrowHit", spr_Chair4Throw, -50, true, false, obj::obj_BulletParent, false, &kThrowHitBody},
    {obj::obj_BatHit, "obj_BatHit", spr_PunchHit, -50, false, false, obj::obj_BulletParent, false, &kHitBody},
    {obj::obj_PistolBullet, "obj_PistolBullet", spr_Bullet, -50, true, false, obj::obj_BulletParent, false, &kBulletBody},
    {obj::obj_ShotgunBullet, "obj_ShotgunBullet", spr_Bullet, -50, true, false, obj::obj_BulletParent, false, &kBulletBody},
    {obj::obj_UziBullet, "obj_UziBullet", spr_Bullet, -50, true, false, obj::obj_BulletParent, false, &kBulletBody},
    {obj::obj_RifleBullet, "obj_RifleBullet", spr_Bullet, -50, true, false, obj::obj_BulletParent, false, &kBulletBody},
    {obj::obj_SniperBullet, "obj_SniperBullet", spr_Bullet, -50, true, false, obj::obj_BulletParent, false, &kBulletBody},
    {obj::obj_Grenade, "obj_Grenade", spr_Bullet, -50, true, false, obj::obj_BulletParent, false, &kBulletBody},
    {obj::obj_Explode, "obj_Explode", spr_Explode, -50, false, false, obj::obj_BulletParent, false, &kExplodeBody},
    {obj::obj_Pistol, "obj_Pistol", spr_Pistol, -50, true, false, -100, false, &kPistolBody},
    {obj::obj_Shotgun, "obj_Shotgun", spr_Shotgun, -50, true, false, -100, false, &kShotgunBody},
    {obj::obj_Uzi, "obj_Uzi", spr_Uzi, -50, true, false, -100, false, &kUziBody},
    {obj::obj_Rifle, "obj_Rifle", spr_Rifle, -50, true, false, -100, false, &kRifleBody},
    {obj::obj_Sniper, "obj_Sniper", spr_Sniper, -50, true, false, -100, false, &kSniperBody},
    {obj::obj_Bat, "obj_Bat", spr_Bat, -50, true, false, -100, false, &kBatBody},
    {obj::obj_GrenadeLauncher, "obj_GrenadeLauncher", spr_GrenadeLauncher, -50, true, false, -100, false, &kGrenadeLauncherBody},
    {obj::obj_BulletParent, "obj_BulletParent", spr_Controller, 0, true, false, -100, false, nullptr},
    {obj::obj_CarSpawnR, "obj_CarSpawnR", spr_Civilian, -999, false, false, -100, false, nullptr},
    {obj::obj_CarSpawnD, "obj_CarSpawnD", spr_Civilian, -999, false, false, -100, false, nullptr},
    {obj::obj_CarSpawnU, "obj_CarSpawnU", spr_Civilian, -999, false, false, -100, false, nullptr},
    {obj::obj_CarSpawnL, "obj_CarSpawnL", spr_Civilian, -999, false, false, -100, false, nullptr},
    {obj::obj_NPC, "obj_NPC", spr_Civilian, -99, true, false, obj::obj_Shadow, true, &kWalkerBody},
    {obj::obj_Homeless, "obj_Homeless", spr_Civilian, -99, true, false, obj::obj_NPC, true, &kWalkerBody},
    {obj::obj_Smoker, "obj_Smoker", spr_Civilian, -99, true, false, obj::obj_NPC, true, &kWalkerBody},
    {obj::obj_Cop, "obj_Cop", spr_Civilian, -99, true, false, obj::obj_NPC, true, &kWalkerBody},
    {obj::obj_04, "obj_04", spr_Civilian, -99, true, false, obj::obj_NPC, true, &kWalkerBody},
    {obj::obj_NPCSpawn, "obj_NPCSpawn", spr_Civilian, -999, false, false, -100, false, nullptr},
    {obj::obj_NPCSpawn2, "obj_NPCSpawn2", spr_Civilian, -999, false, false, -100, false, nullptr},
    {obj::obj_NPCDead, "obj_NPCDead", spr_Civilian, 200, true, false, -100, false, nullptr},
    {obj::obj_CFPathRight, "obj_CFPathRight", spr_CarPath1, -9999, false, false, obj::obj_CPParent, false, &kSteeringMarkerBody},
    {obj::obj_CFPathDown, "obj_CFPathDown", spr_CarPath2, -9999, false, false, obj::obj_CPParent, false, &kSteeringMarkerBody},
    {obj::obj_CFPathLeft, "obj_CFPathLeft", spr_CarPath3, -9999, false, false, obj::obj_CPParent, false, &kSteeringMarkerBody},
    {obj::obj_CFPathUp, "obj_CFPathUp", spr_CarPath4, -9999, false, false, obj::obj_CPParent, false, &kCFPathUpBody},
    {obj::obj_CFPathRight2, "obj_CFPathRight2", spr_CarPath5, -9999, false, false, obj::obj_CPParent, false, &kCFPathRight2Body},
    {obj::obj_CFPathDown2, "obj_CFPathDown2", spr_CarPath6, -9999, false, false, obj::obj_CPParent, false, &kCFPathDown2Body},
    {obj::obj_CFPathLeft2, "obj_CFPathLeft2", spr_CarPath7, -9999, false, false, obj::obj_CPParent, false, &kCFPathLeft2Body},
    {obj::obj_CFPathUp2, "obj_CFPathUp2", spr_CarPath8, -9999, false, false, obj::obj_CPParent, false, &kCFPathLeft2Body},
    {obj::obj_MCPath, "obj_MCPath", spr_MCPath, -9999, false, false, -100, false, &kMCPathBody},
    {obj::obj_Path1, "obj_Path1", spr_Path1, -9999, false, false, -100, false, &kPathNodeBody},
    {obj::obj_Path2, "obj_Path2", spr_Path2, -9999, false, false, -100, false, &kPathNodeBody},
    {obj::obj_Path3, "obj_Path3", spr_Path3, -9999, false, false, -100, false, &kPathNodeBody},
    {obj::obj_Path4, "obj_Path4", spr_Path4, -9999, false, false, -100, false, &kPath4Body},
    {obj::obj_CPParent, "obj_CPParent", spr_Controller, 0, false, false, -100, false, nullptr},
    {obj::obj_CarGuide, "obj_CarGuide", spr_Civilian, -99999, false, false, -100, false, &kCarGuideBody},
    {obj::obj_Checkpoint, "obj_Checkpoint", spr_Checkpoint, 7000, true, false, -100, false, &kCheckpointBody},
    {obj::obj_Mission1Start, "obj_Mission1Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Trash1, "obj_Trash1", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Trash2, "obj_Trash2", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Trash3, "obj_Trash3", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission2Start, "obj_Mission2Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_EnemyCar1, "obj_EnemyCar1", spr_Car13Mask, -500, true, false, obj::obj_ParentCar, true, &kEnemyCarBody},
    {obj::obj_M5NPC, "obj_M5NPC", spr_Enemy, -99, true, false, obj::obj_Shadow, false, &kWalkerBody},  // provisional: the enemy driver's
    {obj::obj_Mission5Start, "obj_Mission5Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission7Start, "obj_Mission7Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Limo, "obj_Limo", spr_Car19Mask, -500, true, false, obj::obj_ParentCar, true, &kLimoBody},
    {obj::obj_Mission9Start, "obj_Mission9Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_M9Dest, "obj_M9Dest", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission11Start, "obj_Mission11Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Kubo, "obj_Kubo", spr_Enemy, -99, true, false, obj::obj_Enemy1, false, &kWalkerBody},
    {obj::obj_ClubTile1, "obj_ClubTile1", spr_ClubTile1, 7000, true, false, -100, false, nullptr},
    {obj::obj_ClubTile2, "obj_ClubTile2", spr_ClubTile2, 7000, true, false, -100, false, nullptr},
    {obj::obj_RaceCar1, "obj_RaceCar1", spr_Car21Mask, -500, true, false, obj::obj_ParentCar, true, &kEnemyCarBody},
    {obj::obj_RaceCar2, "obj_RaceCar2", spr_Car20Mask, -500, true, false, obj::obj_ParentCar, true, &kEnemyCarBody},
    {obj::obj_RaceCar3, "obj_RaceCar3", spr_Car13Mask, -500, true, false, obj::obj_ParentCar, true, &kEnemyCarBody},
    {obj::obj_Mission13Start, "obj_Mission13Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission15Start, "obj_Mission15Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_DinoCar, "obj_DinoCar", spr_Car11Mask, -500, true, false, obj::obj_ParentCar, true, &kEnemyCarBody},
    {obj::obj_Mission17Start, "obj_Mission17Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission19Start, "obj_Mission19Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission21Start, "obj_Mission21Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_M21Dest, "obj_M21Dest", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission23Start, "obj_Mission23Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission25Start, "obj_Mission25Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_ThomasCar, "obj_ThomasCar", spr_Car10Mask, -500, true, false, obj::obj_ParentCar, true, &kEnemyCarBody},
    {obj::obj_M25Dest, "obj_M25Dest", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Thomas, "obj_Thomas", spr_Enemy, -99, true, false, obj::obj_Enemy1, false, &kWalkerBody},
    {obj::obj_Mission27Start, "obj_Mission27Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_EnemyCar, "obj_EnemyCar", spr_Car13Mask, -500, true, false, obj::obj_ParentCar, true, &kEnemyCarBody},
    {obj::obj_EnemyNPCCar, "obj_EnemyNPCCar", spr_Enemy, -99, true, false, obj::obj_Shadow, false, &kWalkerBody},
    {obj::obj_Mission29Start, "obj_Mission29Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission31Start, "obj_Mission31Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_ClubTile3, "obj_ClubTile3", spr_ClubTile3, 7000, true, false, -100, false, nullptr},
    {obj::obj_ClubTile4, "obj_ClubTile4", spr_ClubTile4, 7000, true, false, -100, false, nullptr},
    {obj::obj_Mission33Start, "obj_Mission33Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission35Start, "obj_Mission35Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Shuba, "obj_Shuba", spr_Enemy, -99, true, false, obj::obj_Enemy1, false, &kWalkerBody},
    {obj::obj_M37Dest, "obj_M37Dest", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission37Start, "obj_Mission37Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Mission39Start, "obj_Mission39Start", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Enemy1, "obj_Enemy1", spr_Enemy, -99, true, false, obj::obj_Shadow, false, &kWalkerBody},  // the record of obj_EnemyNPCCar
    {obj::obj_Boris, "obj_Boris", spr_BorisBody, -99, true, false, obj::obj_Shadow, false, &kWalkerBody},  // provisional: the enemy's body
    {obj::obj_Mission, "obj_Mission", spr_Controller2, -100000, true, false, -100, false, nullptr},
    {obj::obj_EPath1, "obj_EPath1", spr_Path1, -9999, false, false, -100, false, &kPathNodeBody},  // provisional: the pavement nodes' records
    {obj::obj_EPath2, "obj_EPath2", spr_Path2, -9999, false, false, -100, false, &kPathNodeBody},
    {obj::obj_EPath3, "obj_EPath3", spr_Path3, -9999, false, false, -100, false, &kPathNodeBody},
    {obj::obj_EPath4, "obj_EPath4", spr_Path4, -9999, false, false, -100, false, &kPathNodeBody},
    {obj::obj_E2Path1, "obj_E2Path1", spr_Path1, -9999, false, false, -100, false, &kPathNodeBody},
    {obj::obj_E2Path2, "obj_E2Path2", spr_Path2, -9999, false, false, -100, false, &kPathNodeBody},
    {obj::obj_E2Path3, "obj_E2Path3", spr_Path3, -9999, false, false, -100, false, &kPathNodeBody},
    {obj::obj_E2Path4, "obj_E2Path4", spr_Path4, -9999, false, false, -100, false, &kPathNodeBody},
    {obj::obj_MissionComplete, "obj_MissionComplete", spr_MissionComplete, -100001, true, false, -100, false, nullptr},
    {obj::obj_ShowCheckpoint, "obj_ShowCheckpoint", spr_ShowCheckpoint, -100001, true, false, -100, false, nullptr},
    {obj::obj_MissionDead, "obj_MissionDead", spr_Dead, -100001, true, false, -100, false, nullptr},
    {obj::obj_MissionFailed, "obj_MissionFailed", spr_MissionFailed, -100001, true, false, -100, false, nullptr},
    {obj::obj_BtnContinue2, "obj_BtnContinue2", spr_BtnSmall, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnRetry2, "obj_BtnRetry2", spr_BtnSmall, -100002, true, false, -100, false, nullptr},
    {obj::obj_Fight, "obj_Fight", spr_Fight, 0, true, false, -100, false, nullptr},
    {obj::obj_Countdown, "obj_Countdown", spr_RaceCount, -999999, true, false, -100, false, nullptr},
    {obj::obj_Timer, "obj_Timer", spr_Timer, -999999, true, false, -100, false, nullptr},
    {obj::obj_RaceTurn, "obj_RaceTurn", spr_RaceTurn, -999999, false, false, -100, false, nullptr},
    {obj::obj_Intro, "obj_Intro", spr_Controller, -3000000, true, false, -100, false, nullptr},
    {obj::obj_IntroOther, "obj_IntroOther", spr_Controller, -3000000, true, false, -100, false, nullptr},
    {obj::obj_GameCheckpoint, "obj_GameCheckpoint", spr_GameCheckpoint, -1000, false, false, -100, false, &kGameCheckpointBody},
    {obj::obj_GameCheckpoint2, "obj_GameCheckpoint2", spr_GameCheckpoint, -1000, false, false, -100, false, &kGameCheckpointBody},
    {obj::obj_Bottle1, "obj_Bottle1", spr_Bottle1, -400, true, false, obj::obj_ParentBreak, true, &kBottle1Body},
    {obj::obj_Bottle2, "obj_Bottle2", spr_Bottle2, -400, true, false, obj::obj_ParentBreak, true, &kBottle1Body},
    {obj::obj_Laptop, "obj_Laptop", spr_Laptop, -400, true, false, obj::obj_ParentBreak, true, &kPropSensorCircleBody},
    {obj::obj_Papers, "obj_Papers", spr_Papers, -400, true, false, obj::obj_ParentBreak, true, &kPropSensorCircleBody},
    {obj::obj_Chip, "obj_Chip", spr_Chip, -400, true, false, obj::obj_ParentBreak, true, &kPropSensorBoxBody},
    {obj::obj_Table1, "obj_Table1", spr_Table1, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Table2, "obj_Table2", spr_Table2, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Table3, "obj_Table3", spr_Table3, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Table4, "obj_Table4", spr_Table4, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Table5, "obj_Table5", spr_Table5, 110, true, false, obj::obj_ParentBlockJump, true, &kPropPolygon8Body},
    {obj::obj_Table6, "obj_Table6", spr_Table6, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_GlassTable, "obj_GlassTable", spr_GlassTable, 110, true, false, obj::obj_ParentBlockJump, true, &kPropCircleBody},
    {obj::obj_GlassTable2, "obj_GlassTable2", spr_GlassTable2, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Tumbo1, "obj_Tumbo1", spr_Tumbo1, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Tumbo2, "obj_Tumbo2", spr_Tumbo2, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Tumbo3, "obj_Tumbo3", spr_Tumbo3, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Tumbo4, "obj_Tumbo4", spr_Tumbo4, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Shelf1, "obj_Shelf1", spr_Shelf1, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Shelf2, "obj_Shelf2", spr_Shelf2, 110, true, false, obj::obj_ParentBlockPass, true, &kPropPolygon5Body},
    {obj::obj_Shelf3, "obj_Shelf3", spr_Shelf3, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Shelf4, "obj_Shelf4", spr_Shelf4, 110, true, false, obj::obj_ParentBlockPass, true, &kPropPolygon6Body},
    {obj::obj_TableBar1, "obj_TableBar1", spr_TableBar1, 110, true, false, obj::obj_ParentBlockJump, true, nullptr},
    {obj::obj_TableBar2, "obj_TableBar2", spr_TableBar2, 110, true, false, obj::obj_ParentBlockJump, true, nullptr},
    {obj::obj_TableBar3, "obj_TableBar3", spr_TableBar3, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Chair1, "obj_Chair1", spr_Chair1, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Chair2, "obj_Chair2", spr_Chair2, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Chair3, "obj_Chair3", spr_Chair3, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Chair4Pick, "obj_Chair4Pick", spr_Chair4Throw, 110, true, false, obj::obj_ParentBlock, true, &kChair4PickBody},
    {obj::obj_Chair5, "obj_Chair5", spr_Chair5, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Chair6, "obj_Chair6", spr_Chair6, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Chair7, "obj_Chair7", spr_Chair7, 110, true, false, obj::obj_ParentBlockPass, true, &kPropCircleBody},
    {obj::obj_Chair8, "obj_Chair8", spr_Chair8, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Chair9, "obj_Chair9", spr_Chair9, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Chair10, "obj_Chair10", spr_Chair10, 110, true, false, obj::obj_ParentBlockJump, true, &kPropCircleBody},
    {obj::obj_Chair11, "obj_Chair11", spr_Chair11, 110, true, false, obj::obj_ParentBlockJump, true, &kPropCircleBody},
    {obj::obj_Chair12, "obj_Chair12", spr_Chair12, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Chair13, "obj_Chair13", spr_Chair13, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_Rug1, "obj_Rug1", spr_Rug1, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug2, "obj_Rug2", spr_Rug2, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug3, "obj_Rug3", spr_Rug3, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug4, "obj_Rug4", spr_Rug4, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug5, "obj_Rug5", spr_Rug5, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug6, "obj_Rug6", spr_Rug6, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug7, "obj_Rug7", spr_Rug7, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug8, "obj_Rug8", spr_Rug8, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug9, "obj_Rug9", spr_Rug9, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug10, "obj_Rug10", spr_Rug10, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug11, "obj_Rug11", spr_Rug11, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug12, "obj_Rug12", spr_Rug12, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug13, "obj_Rug13", spr_Rug13, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug14, "obj_Rug14", spr_Rug14, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug15, "obj_Rug15", spr_Rug15, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug16, "obj_Rug16", spr_Rug16, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug17, "obj_Rug17", spr_Rug17, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug18, "obj_Rug18", spr_Rug18, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug19, "obj_Rug19", spr_Rug19, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug20, "obj_Rug20", spr_Rug20, 9000, true, false, -100, false, nullptr},
    {obj::obj_Rug21, "obj_Rug21", spr_Rug21, 9000, true, false, -100, false, nullptr},
    {obj::obj_Couch1, "obj_Couch1", spr_Couch1, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Couch2, "obj_Couch2", spr_Couch2, 110, true, false, obj::obj_ParentBlockPass, true, &kPropPolygon5Body},
    {obj::obj_Couch3, "obj_Couch3", spr_Couch3, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Couch4, "obj_Couch4", spr_Couch4, 110, true, false, obj::obj_ParentBlock, true, &kPropPolygon5Body},
    {obj::obj_Couch5, "obj_Couch5", spr_Couch5, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Couch6, "obj_Couch6", spr_Couch6, 110, true, false, obj::obj_ParentBlock, true, &kPropPolygon6Body},
    {obj::obj_Couch7, "obj_Couch7", spr_Couch7, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Couch8, "obj_Couch8", spr_Couch8, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Plant1, "obj_Plant1", spr_Plant1, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Plant2, "obj_Plant2", spr_Plant2, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Plant3, "obj_Plant3", spr_Plant3, 110, true, false, obj::obj_ParentBlock, true, &kPropCircleBody},
    {obj::obj_Plant4, "obj_Plant4", spr_Plant4, 110, true, false, obj::obj_ParentBlock, true, &kPropCircleBody},
    {obj::obj_Plant5, "obj_Plant5", spr_Plant5, 110, true, false, obj::obj_ParentBlock, true, &kPropCircleBody},
    {obj::obj_Bed, "obj_Bed", spr_Bed, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Bed2, "obj_Bed2", spr_Bed2, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Bed3, "obj_Bed3", spr_Bed3, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Bed4, "obj_Bed4", spr_Bed4, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Lamp1, "obj_Lamp1", spr_Lamp1, 110, true, false, obj::obj_ParentBlock, true, &kLamp1Body},
    {obj::obj_Lamp2, "obj_Lamp2", spr_Lamp2, 110, true, false, obj::obj_ParentBlock, true, &kSmallLampBody},
    {obj::obj_Lamp3, "obj_Lamp3", spr_Lamp3, -300, true, false, obj::obj_ParentBlock, true, &kSmallLampBody},
    {obj::obj_Lamp4, "obj_Lamp4", spr_Lamp4, -200, true, false, obj::obj_ParentBlock, true, &kSmallLampBody},
    {obj::obj_Bath, "obj_Bath", spr_Bath, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Sink, "obj_Sink", spr_Sink, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Toilet, "obj_Toilet", spr_Toilet, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Stove, "obj_Stove", spr_Stove, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_KitchenCounter, "obj_KitchenCounter", spr_KitchenCounter, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Fridge, "obj_Fridge", spr_Fridge, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Billiard, "obj_Billiard", spr_Billiard, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_TV, "obj_TV", spr_TV, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Pole2, "obj_Pole2", spr_Pole2, 110, true, false, obj::obj_ParentBlockJump, true, &kPropCircleBody},
    {obj::obj_Pole3, "obj_Pole3", spr_Pole3, 110, true, false, obj::obj_ParentBlockJump, true, &kPropBoxBody},
    {obj::obj_ClubPole1, "obj_ClubPole1", spr_ClubPole1, 110, true, false, obj::obj_ParentBlock, true, &kPropCircleBody},
    {obj::obj_Crate1, "obj_Crate1", spr_Crate1, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Pallet1, "obj_Pallet1", spr_Pallet1, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Pallet2, "obj_Pallet2", spr_Pallet2, 110, true, false, obj::obj_ParentBlockPass, true, &kPropBoxBody},
    {obj::obj_Tires1, "obj_Tires1", spr_Tires1, 110, true, false, obj::obj_ParentBlockPass, true, &kPropCircleBody},
    {obj::obj_Tires2, "obj_Tires2", spr_Tires2, 110, true, false, obj::obj_ParentBlockPass, true, &kPropCircleBody},
    {obj::obj_Roulette, "obj_Roulette", spr_Roulette, 110, true, false, obj::obj_ParentBlockJump, true, &kPropPolygon5Body},
    {obj::obj_Blackjack, "obj_Blackjack", spr_Blackjack, 110, true, false, obj::obj_ParentBlockJump, true, &kPropPolygon7Body},
    {obj::obj_Poker, "obj_Poker", spr_Poker, 110, true, false, obj::obj_ParentBlockJump, true, &kPropPolygon8Body},
    {obj::obj_Slots, "obj_Slots", spr_Slots, 110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_ParentLight, "obj_ParentLight", spr_Lights, -9999, true, false, -100, false, nullptr},
    {obj::obj_LampLight, "obj_LampLight", spr_Lights, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_WindowLight, "obj_WindowLight", spr_WindowLight, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_ExplosionLight, "obj_ExplosionLight", spr_Lights, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_TrafficLight, "obj_TrafficLight", spr_TrafficLights01, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_BillboardLight, "obj_BillboardLight", spr_BillboardLights01, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_RoomLight, "obj_RoomLight", spr_Lights, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_BrokenLight, "obj_BrokenLight", spr_Lights, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_BuildingLight, "obj_BuildingLight", spr_Lights, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_Building2Light, "obj_Building2Light", spr_Lights, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_Building3Light, "obj_Building3Light", spr_Lights, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_Building4Light, "obj_Building4Light", spr_Lights, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_Building5Light, "obj_Building5Light", spr_Lights, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_Building13Light, "obj_Building13Light", spr_Lights, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_CarLight, "obj_CarLight", spr_CarLight, -9999, false, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_CarLight2, "obj_CarLight2", spr_CarLight, -9999, false, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_PoliceLight, "obj_PoliceLight", spr_PoliceLight, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_ClubLight, "obj_ClubLight", spr_ClubLight, -9999, true, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_Sun, "obj_Sun", spr_Lights, -9999, false, false, obj::obj_ParentLight, false, nullptr},
    {obj::obj_BtnUnpause, "obj_BtnUnpause", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnQuitMenu, "obj_BtnQuitMenu", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnExitGame, "obj_BtnExitGame", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnQuitMission, "obj_BtnQuitMission", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnRetryPause, "obj_BtnRetryPause", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnContinue, "obj_BtnContinue", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnNewGame, "obj_BtnNewGame", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnOptions, "obj_BtnOptions", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnStats, "obj_BtnStats", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnQuit, "obj_BtnQuit", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnBack, "obj_BtnBack", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnBack2, "obj_BtnBack2", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnGame, "obj_BtnGame", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnVideo, "obj_BtnVideo", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnAudio, "obj_BtnAudio", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnControls, "obj_BtnControls", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnGame1, "obj_BtnGame1", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnGame2, "obj_BtnGame2", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnGame3, "obj_BtnGame3", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnGame4, "obj_BtnGame4", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_Audio1, "obj_Audio1", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_Audio2, "obj_Audio2", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_Slider1, "obj_Slider1", spr_SliderBar, -100002, true, false, -100, false, nullptr},
    {obj::obj_Slider2, "obj_Slider2", spr_SliderBar, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnControls1, "obj_BtnControls1", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnControls2, "obj_BtnControls2", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnControls3, "obj_BtnControls3", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnControls4, "obj_BtnControls4", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnControls5, "obj_BtnControls5", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnControls6, "obj_BtnControls6", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnControls7, "obj_BtnControls7", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnControls8, "obj_BtnControls8", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnControls9, "obj_BtnControls9", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_BtnVideo1, "obj_BtnVideo1", spr_MenuItem, -100002, true, false, -100, false, nullptr},
    {obj::obj_ShowStats, "obj_ShowStats", spr_Controller, -100002, true, false, -100, false, nullptr},
    {obj::obj_Menu, "obj_Menu", spr_Controller, -999999, true, false, -100, false, nullptr},
    {obj::obj_NPCDeadFixed, "obj_NPCDeadFixed", spr_Civilian, 200, true, false, -100, false, nullptr},
    {obj::obj_JohnDead, "obj_JohnDead", spr_JohnDead, 200, true, false, -100, false, nullptr},
    {obj::obj_PoliceFixed, "obj_PoliceFixed", spr_Car18Mask, -500, true, false, obj::obj_ParentCar, true, &kPoliceFixedBody},
    {obj::obj_Poster1, "obj_Poster1", spr_Poster, -50, false, false, -100, false, &kPistolBody},
    {obj::obj_Poster2, "obj_Poster2", spr_Poster, -50, false, false, -100, false, &kPistolBody},
    {obj::obj_Poster3, "obj_Poster3", spr_Poster, -50, false, false, -100, false, &kPistolBody},
    {obj::obj_Poster4, "obj_Poster4", spr_Poster, -50, false, false, -100, false, &kPistolBody},
    {obj::obj_Poster5, "obj_Poster5", spr_Poster, -50, false, false, -100, false, &kPistolBody},
    {obj::obj_Poster6, "obj_Poster6", spr_Poster, -50, false, false, -100, false, &kPistolBody},
    {obj::obj_Poster7, "obj_Poster7", spr_Poster, -50, false, false, -100, false, &kPistolBody},
    {obj::obj_Poster8, "obj_Poster8", spr_Poster, -50, false, false, -100, false, &kPistolBody},
    {obj::obj_ShowPoster, "obj_ShowPoster", spr_Controller, -2000000, true, false, -100, false, nullptr},
    {obj::obj_PosterBtn, "obj_PosterBtn", spr_PosterBtn, -3000000, false, false, -100, false, nullptr},
    {obj::obj_Challenge1, "obj_Challenge1", spr_Shizo, -50, false, false, -100, false, &kChallengeMarkerBody},
    {obj::obj_Challenge2, "obj_Challenge2", spr_Shizo, -50, false, false, -100, false, &kChallengeMarkerBody},
    {obj::obj_Challenge3, "obj_Challenge3", spr_Shizo, -50, false, false, -100, false, &kChallengeMarkerBody},
    {obj::obj_Challenge4, "obj_Challenge4", spr_TimeAttack, -50, false, false, -100, false, &kChallengeMarkerBody},
    {obj::obj_Challenge5, "obj_Challenge5", spr_TimeAttack, -50, false, false, -100, false, &kChallengeMarkerBody},
    {obj::obj_Challenge6, "obj_Challenge6", spr_TimeAttack, -50, false, false, -100, false, &kChallengeMarkerBody},
    {obj::obj_Challenge7, "obj_Challenge7", spr_Race, -50, false, false, -100, false, &kChallengeMarkerBody},
    {obj::obj_Challenge8, "obj_Challenge8", spr_Race, -50, false, false, -100, false, &kChallengeMarkerBody},
    {obj::obj_Challenge9, "obj_Challenge9", spr_Race, -50, false, false, -100, false, &kChallengeMarkerBody},
    {obj::obj_Challenge10, "obj_Challenge10", spr_Shizo, -50, false, false, -100, false, &kChallengeMarkerBody},
    {obj::obj_Challenge11, "obj_Challenge11", spr_TimeAttack, -50, false, false, -100, false, &kChallengeMarkerBody},
    {obj::obj_TimeAttackDest, "obj_TimeAttackDest", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_ShizoCount, "obj_ShizoCount", spr_Controller, -999999, true, false, -100, false, nullptr},
    {obj::obj_ChallengeStart, "obj_ChallengeStart", spr_Controller, -999999, true, true, -100, false, nullptr},
    {obj::obj_ChallengeComplete, "obj_ChallengeComplete", spr_ChallengeComplete, -100001, true, false, -100, false, nullptr},
    {obj::obj_ChallengeFailed, "obj_ChallengeFailed", spr_ChallengeFailed, -100001, true, false, -100, false, nullptr},
    {obj::obj_SideMission1, "obj_SideMission1", spr_SideManBody, -99, false, false, -100, false, &kGiverBody},
    {obj::obj_SideMission1Dest, "obj_SideMission1Dest", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_SideMission2, "obj_SideMission2", spr_SideManBody, -99, false, false, -100, false, &kGiverBody},
    {obj::obj_SideMission3, "obj_SideMission3", spr_SideManBody, -99, false, false, -100, false, &kGiverBody},
    {obj::obj_SideMission4, "obj_SideMission4", spr_SideManBody, -99, false, false, -100, false, &kGiverBody},
    {obj::obj_Cat2, "obj_Cat2", spr_Cat2Body, -99, false, false, -100, false, &kGiverBody},
    {obj::obj_Pedro1, "obj_Pedro1", spr_PedroBody, -99, false, false, -100, false, &kGiverBody},
    {obj::obj_HuiGuard, "obj_HuiGuard", spr_Enemy, -99, true, false, obj::obj_Enemy1, false, &kWalkerBody},
    {obj::obj_Pedro2, "obj_Pedro2", spr_PedroBody, -99, false, false, -100, false, &kGiverBody},
    {obj::obj_CopRiot, "obj_CopRiot", spr_Civilian, -99, true, false, obj::obj_Cop, true, &kWalkerBody},
    {obj::obj_Protester, "obj_Protester", spr_Civilian, -99, true, false, obj::obj_NPC, true, &kWalkerBody},
    {obj::obj_Nabo, "obj_Nabo", spr_NaboBody, -99, false, false, -100, false, &kGiverBody},
    {obj::obj_Cat1, "obj_Cat1", spr_Cat1Body, -99, true, false, -100, false, &kGiverBody},
    {obj::obj_Cat3, "obj_Cat3", spr_Cat3Body, -99, true, false, -100, false, &kGiverBody},
    {obj::obj_Keath, "obj_Keath", spr_Enemy, -99, true, false, obj::obj_Enemy1, false, &kWalkerBody},
    {obj::obj_SideMission7Dest, "obj_SideMission7Dest", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_Virtha, "obj_Virtha", spr_Enemy, -99, true, false, obj::obj_Enemy1, false, &kWalkerBody},
    {obj::obj_SideMission9Dest1, "obj_SideMission9Dest1", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_SideMission9Dest2, "obj_SideMission9Dest2", spr_Interact, -1000000, false, false, -100, false, &kMarkerBody},
    {obj::obj_PedrosFriend, "obj_PedrosFriend", spr_Civilian, -99, true, false, obj::obj_Shadow, true, &kWalkerBody},
    {obj::obj_SideMission12Dest, "obj_SideMission12Dest", spr_Interact, -1000000, true, false, -100, false, &kMarkerBody},
    {obj::obj_NeighborCar, "obj_NeighborCar", spr_Car14Mask, -500, true, false, obj::obj_ParentCar, true, &kNeighborCarBody},
    {obj::obj_CarNabo, "obj_CarNabo", spr_Car24Mask, -500, true, false, obj::obj_ParentCar, true, &kCarNaboBody},
    {obj::obj_Neighbor, "obj_Neighbor", spr_Civilian, -99, true, false, obj::obj_NPC, true, &kWalkerBody},
    {obj::obj_HuiSmoll, "obj_HuiSmoll", spr_Enemy, -99, true, false, obj::obj_Enemy1, false, &kWalkerBody},  // provisional: obj_Keath's
    {obj::obj_StreetBillboard, "obj_StreetBillboard", spr_StreetBillboardTop, -5950, true, false, -100, false, &kStreetBillboardBody},
    {obj::obj_StreetLamp, "obj_StreetLamp", spr_StreetLamp, -110, true, false, obj::obj_ParentBlock, true, &kStreetLampBody},
    {obj::obj_Billboard1, "obj_Billboard1", spr_Pole, -110, true, false, obj::obj_ParentBlock, true, &kBillboard1Body},
    {obj::obj_Billboard2, "obj_Billboard2", spr_PoleTop, -110, true, false, -100, false, &kBillboard2Body},
    {obj::obj_Bench, "obj_Bench", spr_Bench, -110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_BarrelFire, "obj_BarrelFire", spr_BarrelFire, -110, true, false, obj::obj_ParentBlock, true, &kBarrelFireBody},
    {obj::obj_Barrel, "obj_Barrel", spr_Barrel, -110, true, false, obj::obj_ParentBlock, true, &kPropCircleBody},
    {obj::obj_Dumpster, "obj_Dumpster", spr_Dumpster, -110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Fence1, "obj_Fence1", spr_Fence1Top, -550, true, false, obj::obj_ParentBlock, true, &kFence1Body},
    {obj::obj_Trash, "obj_Trash", spr_Trash, -110, true, false, obj::obj_ParentBlock, true, &kPropBoxBody},
    {obj::obj_Tree1, "obj_Tree1", spr_Tree1, -110, true, false, obj::obj_ParentBlock, true, &kPropCircleBody},
    {obj::obj_TrafficLightH, "obj_TrafficLightH", spr_TrafficLightPole, -110, true, false, obj::obj_ParentBlock, true, &kTrafficLightHBody},
    {obj::obj_TrafficLightV, "obj_TrafficLightV", spr_TrafficLightPole, -110, true, false, obj::obj_ParentBlock, true, &kTrafficLightHBody},
    {obj::obj_Duck, "obj_Duck", spr_Duck, -51, true, false, -100, false, nullptr},
    {obj::obj_FixedPuddle, "obj_FixedPuddle", spr_Puddle, 2000, true, false, obj::obj_Optimize, false, &kPuddleBody},
    {obj::obj_FightClub, "obj_FightClub", spr_FightClub, -50, false, false, -100, false, &kFightClubBody},
    {obj::obj_Fighter, "obj_Fighter", spr_Enemy, -99, true, false, obj::obj_Shadow, false, &kWalkerBody},
    {obj::obj_Spectator, "obj_Spectator", spr_Civilian, -99, true, false, obj::obj_Shadow, true, &kWalkerBody},
    {obj::obj_FightClubController, "obj_FightClubController", spr_Controller, 0, true, false, -100, false, nullptr},
    {obj::obj_Dialog, "obj_Dialog", spr_DialogBG, -999999, true, false, -100, false, nullptr},
    {obj::obj_DialogYes, "obj_DialogYes", spr_DialogYes, -1000000, true, false, -100, false, nullptr},
    {obj::obj_DialogNo, "obj_DialogNo", spr_DialogNo, -1000000, true, false, -100, false, nullptr},
    {obj::obj_Loading, "obj_Loading", spr_LoadingBG, -9999999, true, true, -100, false, nullptr},
    {obj::obj_Credits, "obj_Credits", spr_Credits, -100, true, false, -100, false, nullptr},
    {obj::obj_Shadow, "obj_Shadow", -1, 0, true, false, -100, false, nullptr},
    {obj::obj_ParentBlock, "obj_ParentBlock", spr_Controller, -50, true, false, -100, false, &kParentBlockBody},
    {obj::obj_ParentBlockJump, "obj_ParentBlockJump", spr_Controller, -50, true, false, -100, false, &kParentBlockBody},
    {obj::obj_ParentBreak, "obj_ParentBreak", spr_Controller, -50, true, false, -100, false, &kParentBreakBody},
    {obj::obj_ParentBlockPass, "obj_ParentBlockPass", spr_Controller, -50, true, false, -100, false, &kParentBlockBody},
    {obj::obj_Player, "obj_Player", spr_Player, -450, true, false, obj::obj_Shadow, true, &kPlayerBody},
    {obj::obj_PlayerDead, "obj_PlayerDead", spr_PlayerFall, 200, true, false, -100, false, nullptr},
    {obj::obj_Mouse, "obj_Mouse", spr_Mouse, -9999999, true, true, -100, false, nullptr},
    {obj::obj_StreetBillboardPart1, "obj_StreetBillboardPart1", spr_StreetBillboardPart1Top, -110, true, false, obj::obj_ParentBlock, true, &kStreetBillboardPart1Body},
    {obj::obj_BorderV2, "obj_BorderV2", spr_BorderV2, -5000, true, false, obj::obj_ParentBlock, false, &kBorderBody},
    {obj::obj_TrafficStopV, "obj_TrafficStopV", spr_TrafficStopV, 0, false, false, -100, true, nullptr},
    {obj::obj_TrafficStopH, "obj_TrafficStopH", spr_TrafficStopH, 0, false, false, -100, true, nullptr},
    {obj::obj_Delete, "obj_Delete", spr_Delete, -99, false, false, -100, false, &kDeleteBody},
    {obj::obj_FightClubBG, "obj_FightClubBG", spr_FightClubBG, 20000, true, false, -100, false, nullptr},
    {obj::obj_Divide, "obj_Divide", spr_Controller, 0, false, false, -100, false, nullptr},
    {obj::obj_Rain, "obj_Rain", spr_Controller, 0, false, false, -100, false, nullptr},
    {obj::obj_BloodFloor, "obj_BloodFloor", spr_BloodFloor, 99999, true, false, -100, false, nullptr},
    {obj::obj_BloodSplat, "obj_BloodSplat", spr_BloodSplat, 99998, true, false, -100, false, nullptr},
    {obj::obj_Explosion, "obj_Explosion", spr_Explo1, 99999, true, false, -100, false, nullptr},
    {obj::obj_Explosion2, "obj_Explosion2", spr_Explo1, 99999, false, false, -100, false, nullptr},
    {obj::obj_ThrownStuff, "obj_ThrownStuff", spr_ThrownStuff, 200, true, false, obj::obj_Optimize, false, nullptr},
    {obj::obj_Puddle, "obj_Puddle", spr_Puddle, 2000, true, false, obj::obj_Optimize, false, &kPuddleBody},
    {obj::obj_Chair4Drop, "obj_Chair4Drop", spr_Chair4Throw, 7000, true, false, -100, false, nullptr},
    {obj::obj_Say, "obj_Say", spr_TalkBox, -110000, true, false, obj::obj_Optimize, false, nullptr},
    {obj::obj_FadeOut, "obj_FadeOut", spr_Controller, -9999999, true, true, -100, false, nullptr},
    {obj::obj_RoomFade, "obj_RoomFade", spr_Controller, -9999999, true, true, -100, false, nullptr},
    {obj::obj_Crow, "obj_Crow", spr_Crow, -999999, true, false, -100, false, &kCrowBody},
    {obj::obj_Rat, "obj_Rat", spr_Rat, 100, true, false, obj::obj_Optimize, false, nullptr},
    {obj::obj_CutSceneNext, "obj_CutSceneNext", spr_Controller2, -9999999, true, true, -100, false, nullptr},
    {obj::obj_TIP, "obj_TIP", spr_TIP, 99999, true, false, -100, false, nullptr},
    {obj::obj_Penis, "obj_Penis", spr_Penis, 99999, true, false, -100, false, nullptr},
    {obj::obj_ComeLater, "obj_ComeLater", spr_ComeLater, 99999, true, false, -100, false, nullptr},
    {obj::obj_Optimize, "obj_Optimize", spr_Controller, 0, false, false, -100, false, nullptr},
    {obj::obj_Wanted, "obj_Wanted", spr_Controller, 0, true, false, -100, false, nullptr},
    {obj::obj_HelpSign, "obj_HelpSign", spr_HelpSign, 200, true, false, obj::obj_Optimize, false, nullptr},
};

// Returns a reference into the constant table, so nothing is copied and the result stays valid for
// the whole run. The index is a plain array position and is not checked: callers must pass 0 to
// kObjectCount - 1. The -100 that many rows hold as their parent is outside that range, so test
// for it before looking up a parent. The lookup also needs every row to stand at the position its
// obj constant gives. Rows that move without their constants would make one object answer for
// another, and no compile-time check here would catch it.
const ObjectRecord& Object(int32_t index) { return kObjects[index]; }

}  // namespace game
