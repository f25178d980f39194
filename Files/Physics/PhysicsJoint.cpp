// The joint table, the joint creators of a world and the values scripts read and write.
#include "Files/Physics/PhysicsJoint.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "Files/Debug/Debug_Error.h"
#include "Files/Physics/PhysicsWorld_Class.h"

namespace {

// One constant serves both directions of the limit values, so that an angle written through
// SetValue reads back through GetValue as the same number of degrees, give or take float rounding.
constexpr float kPi = 3.1415927410125732f;

// Owns the records: Physics_RegisterJoint allocates them, and Physics_DestroyJoint and
// PhysicsJoint_Reset delete them. Pointers handed out by the look-ups are borrowed and end with
// the record.
struct JointTable {
    // Raised before it is used, so 0 never names a joint and can stay the id of an unregistered
    // record.
    int32_t lastId = 0;
    std::map<int32_t, CPhysicsJoint*> records;
};
JointTable g_joints;

bool Finite(float v) { return std::isfinite(v); }
bool ValidPoint(const b2Vec2& p) { return Physics_ValidLength(p.x) && Physics_ValidLength(p.y); }

// The longest length the engine keeps for a distance joint without limits.
constexpr float kNoMaxLength = 1.0e7f;

// Scale and step of the current room's world, or of the joint's own when there is none.
const CPhysicsWorld* MeasuringWorld(const CPhysicsWorld* own) {
    // The current world wins even over the world the joint lives in, so lengths of a joint from
    // another world are converted with the scale of the current one.
    const CPhysicsWorld* current = Physics_CurrentWorld();
    return current ? current : own;
}

// No world or a speed of 0 gives 0, which makes the forces and torques multiplied by it read 0
// instead of infinity.
float InverseStep(const CPhysicsWorld* w) { return w && w->updateSpeed != 0 ? 1.0f / float(w->updateSpeed) : 0.0f; }

// A distance joint held at one length (rigid), or pulling towards it as a spring when a
// frequency is given; a rope only keeps its ends within the length.
void ShapeDistance(b2DistanceJoint* j, int32_t kind, float length, float frequency, float dampingRatio) {
    // The order of the calls matters because the engine clamps each limit against the other. The
    // minimum drops first: going from a rigid 5 to 2 with the minimum still at 5, the new maximum
    // would be held at 5.
    j->SetLength(length);
    j->SetMinLength(0.0f);
    // With no stiffness and a minimum near zero, the ends move freely until they are the full
    // length apart.
    if (kind == kJointRope) {
        j->SetMaxLength(length);
        j->SetStiffness(0.0f);
        j->SetDamping(0.0f);
        return;
    }
    if (frequency > 0.0f) {
        float stiffness = 0.0f, damping = 0.0f;
        // The stiffness comes from the masses the two bodies have at this moment. With a combined
        // mass of 1 and a frequency of 1 it is (2 * pi)^2, about 39.5; if one body is static, the
        // mass of the other counts alone.
        b2LinearStiffness(stiffness, damping, frequency, dampingRatio, j->GetBodyA(), j->GetBodyB());
        j->SetMaxLength(kNoMaxLength);
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
        return;
    }
    // Equal limits are what make the joint rigid. The maximum goes first here, because a minimum
    // of 5 set under an old maximum of 2 would be cut to 2.
    j->SetMaxLength(length);
    j->SetMinLength(length);
    j->SetStiffness(0.0f);
    j->SetDamping(0.0f);
}

// The engine does not solve sleeping bodies, so a change to their joint would show no effect until
// something else woke them.
void WakeBoth(b2Joint* j) {
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

}  // namespace

// Text that does not fit the buffer is cut by snprintf, so a long expression is shortened and
// cannot run past the end.
void Physics_ReportEngineCheck(const char* expression) {
    // The engine's check text followed by a context text that is always empty.
    char text[1024];
    snprintf(text, sizeof text, "%s %s", expression, "");
    Error_ShowAction(text, false);
}

// ---------------------------------------------------------------------------------------------
// The table

CPhysicsJoint* Physics_RegisterJoint(CPhysicsWorld* world, const b2JointDef& def, int32_t kind) {
    if (!world) return nullptr;
    // The engine makes no joint while its world is locked in a step. The id is raised after this
    // test, so a failed creation uses up no number.
    b2Joint* joint = world->world.CreateJoint(&def);
    if (!joint) return nullptr;
    auto* record = new CPhysicsJoint;
    record->world = world;
    record->joint = joint;
    record->id = ++g_joints.lastId;
    record->kind = kind;
    // Leads from the engine joint back to its record for code that holds nothing but the engine's
    // pointer. It must not be followed once the record is deleted.
    joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(record);
    g_joints.records[record->id] = record;
    return record;
}

// An unknown id gives null, and so does the -1 that the creators return on failure.
CPhysicsJoint* FindPhysicsJoint(int32_t id) {
    auto it = g_joints.records.find(id);
    return it == g_joints.records.end() ? nullptr : it->second;
}

// Walks the whole table and compares pointers without looking into the joint, so a joint that was
// never registered simply gives null. The cost grows with the number of joints in all worlds.
CPhysicsJoint* Physics_FindJointRecord(const b2Joint* joint) {
    if (!joint) return nullptr;
    for (const auto& [id, record] : g_joints.records)
        if (record->joint == joint) return record;
    return nullptr;
}

// The world passed in needs only to be non-null: the joint is taken out of the world kept on its
// record, so an id from another world is destroyed there.
bool Physics_DestroyJoint(CPhysicsWorld* world, int32_t id) {
    CPhysicsJoint* record = FindPhysicsJoint(id);
    if (!record || !world) return false;
    // The engine's gear joints keep pointers to the joints they couple: a gear goes before
    // either of its joints, never after.
    std::vector<int32_t> gears;
    // The ids are gathered first and destroyed afterwards, since each destruction erases from the
    // map this loop is walking.
    for (const auto& [gearId, gear] : g_joints.records) {
        // The kind is tested before the cast below, which holds for gear joints alone.
        if (gear->kind != kJointGear || gear == record) continue;
        auto* g = static_cast<b2GearJoint*>(gear->joint);
        if (g->GetJoint1() == record->joint || g->GetJoint2() == record->joint) gears.push_back(gearId);
    }
    // CreateGearJoint couples revolute and prismatic joints only, so no gear hangs on another
    // gear. The recursion therefore goes one level deep, and each id gathered above is still in
    // the table when its turn comes.
    for (int32_t gearId : gears) Physics_DestroyJoint(FindPhysicsJoint(gearId)->world, gearId);
    g_joints.records.erase(id);
    // The engine joint goes while the record is still alive, because both the world and the joint
    // pointer are read from it.
    record->world->world.DestroyJoint(record->joint);
    delete record;
    return true;
}

// Frees the records without touching the engine joints, which stay with their worlds. Their user
// data must not be followed afterwards, and the next joint registered gets id 1 again.
void PhysicsJoint_Reset() {
    for (auto& [id, record] : g_joints.records) delete record;
    g_joints = JointTable{};
}

// ---------------------------------------------------------------------------------------------
// A world's joints

bool CPhysicsWorld::DestroyJoint(int32_t id) { return Physics_DestroyJoint(this, id); }

void CPhysicsWorld::DestroyAllJoints() {
    // The head of the list is read anew each round. Destroying one joint may take gears with it,
    // so a saved next pointer could already be freed.
    while (b2Joint* j = world.GetJointList()) {
        CPhysicsJoint* record = Physics_FindJointRecord(j);
        // A joint without a record is destroyed directly; skipping it would leave it at the head
        // of the list and the loop would never end.
        if (record)
            Physics_DestroyJoint(this, record->id);
        else
            world.DestroyJoint(j);
    }
}

void CPhysicsWorld::DestroyBodyJoints(b2Body* body) {
    // The engine deletes a body's joints along with the body, which would leave records pointing
    // at freed joints. Emptying the list through the table first keeps the two in step.
    while (b2JointEdge* edge = body->GetJointList()) {
        CPhysicsJoint* record = Physics_FindJointRecord(edge->joint);
        if (record)
            Physics_DestroyJoint(this, record->id);
        else
            world.DestroyJoint(edge->joint);
    }
}

namespace {

// The checks every creator shares: two different bodies.
bool TwoBodies(b2Body* a, b2Body* b) {
    // A missing body fails silently, whereas joining a body to itself is reported, since that is a
    // check the engine makes itself.
    if (!a || !b) return false;
    if (a == b) {
        Physics_ReportEngineCheck("def->bodyA != def->bodyB");
        return false;
    }
    return true;
}

// Last step of the creators: wakes the bodies, enters the joint in the table, keeps the spring
// values and returns the id, or -1 when no joint was made.
int32_t Register(CPhysicsWorld* world, b2JointDef& def, int32_t kind, float frequency = 0, float ratio = 0) {
    def.bodyA->SetAwake(true);
    def.bodyB->SetAwake(true);
    CPhysicsJoint* record = Physics_RegisterJoint(world, def, kind);
    if (!record) return -1;
    // The values must be on the record before ApplySpring, which reads them from there.
    record->frequency = frequency;
    record->dampingRatio = ratio;
    // This runs even with a frequency of 0. A rope depends on it: its definition carries a length
    // but no maximum, and the maximum is set here.
    if (kind == kJointDistance || kind == kJointRope || kind == kJointWheel || kind == kJointWeld) record->ApplySpring();
    return record->id;
}

}  // namespace

// The anchors are world points, and the distance between them becomes the length of the joint: (0,
// 0) and (3, 4) give 5. Since no frequency is passed on, the joint starts rigid.
int32_t CPhysicsWorld::CreateDistanceJoint(b2Body* a, b2Body* b, b2Vec2 anchor1, b2Vec2 anchor2, bool collide) {
    if (!TwoBodies(a, b) || !ValidPoint(anchor1) || !ValidPoint(anchor2)) return -1;
    b2DistanceJointDef def;
    def.Initialize(a, b, anchor1, anchor2);
    def.collideConnected = collide;
    return Register(this, def, kJointDistance);
}

int32_t CPhysicsWorld::CreateRopeJoint(b2Body* a, b2Body* b, b2Vec2 anchor1, b2Vec2 anchor2, float maxLength,
                                       bool collide) {
    if (!TwoBodies(a, b) || !ValidPoint(anchor1) || !ValidPoint(anchor2) || !Physics_ValidLength(maxLength))
        return -1;
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    // The definition is filled in by hand because Initialize would measure the length between the
    // anchors, while a rope takes the length it is given, even if the bodies now stand closer or
    // farther apart.
    def.localAnchorA = a->GetLocalPoint(anchor1);
    def.localAnchorB = b->GetLocalPoint(anchor2);
    def.length = maxLength;
    def.collideConnected = collide;
    return Register(this, def, kJointRope);
}

// The limits are passed to the engine as they come, in radians, while GetValue and SetValue speak
// of the same limits in degrees.
int32_t CPhysicsWorld::CreateRevoluteJoint(b2Body* a, b2Body* b, b2Vec2 anchor, float lower, float upper,
                                           bool enableLimit, float maxMotorTorque, float motorSpeed,
                                           bool enableMotor, bool collide) {
    if (!TwoBodies(a, b) || !ValidPoint(anchor) || !Finite(lower) || !Finite(upper) || !Finite(maxMotorTorque) ||
        !Finite(motorSpeed))
        return -1;
    b2RevoluteJointDef def;
    // Takes the bodies' present angle to each other as zero, so the limits count from the pose at
    // creation.
    def.Initialize(a, b, anchor);
    def.lowerAngle = lower;
    def.upperAngle = upper;
    def.enableLimit = enableLimit;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = motorSpeed;
    def.enableMotor = enableMotor;
    def.collideConnected = collide;
    return Register(this, def, kJointRevolute);
}

int32_t CPhysicsWorld::CreatePrismaticJoint(b2Body* a, b2Body* b, b2Vec2 anchor, b2Vec2 axis, float lower,
                                            float upper, bool enableLimit, float maxMotorForce, float motorSpeed,
                                            bool enableMotor, bool collide) {
    // A zero axis leaves the engine no direction to keep the bodies on.
    if (!TwoBodies(a, b) || !ValidPoint(anchor) || !ValidPoint(axis) || axis.Length() < b2_epsilon ||
        !Physics_ValidLength(lower) || !Physics_ValidLength(upper) || !Finite(maxMotorForce) || !Finite(motorSpeed))
        return -1;
    b2PrismaticJointDef def;
    // The anchor and axis are world values that the engine stores relative to the first body, so
    // the axis turns with that body. Translation counts from the pose at creation.
    def.Initialize(a, b, anchor, axis);
    def.lowerTranslation = lower;
    def.upperTranslation = upper;
    def.enableLimit = enableLimit;
    def.maxMotorForce = maxMotorForce;
    def.motorSpeed = motorSpeed;
    def.enableMotor = enableMotor;
    def.collideConnected = collide;
    return Register(this, def, kJointPrismatic);
}

int32_t CPhysicsWorld::CreatePulleyJoint(b2Body* a, b2Body* b, b2Vec2 ground1, b2Vec2 ground2, b2Vec2 local1,
                                         b2Vec2 local2, float ratio, bool collide) {
    if (!TwoBodies(a, b) || !ValidPoint(ground1) || !ValidPoint(ground2) || !ValidPoint(local1) ||
        !ValidPoint(local2) || !Finite(ratio))
        return -1;
    // A ratio of 0 would divide the engine's rope lengths by zero.
    if (!(ratio > b2_epsilon)) {
        Physics_ReportEngineCheck("ratio > b2_epsilon");
        return -1;
    }
    b2PulleyJointDef def;
    // Initialize expects world points, so the anchors given in body coordinates are carried over
    // first. The engine then keeps length 1 + ratio * length 2 constant: with lengths 4 and 3 and
    // a ratio of 2 the sum is 10, so when side 2 shortens to 2, side 1 may reach 6.
    def.Initialize(a, b, ground1, ground2, b2Mul(a->GetTransform(), local1), b2Mul(b->GetTransform(), local2), ratio);
    def.collideConnected = collide;
    return Register(this, def, kJointPulley);
}

int32_t CPhysicsWorld::CreateWheelJoint(b2Body* a, b2Body* b, b2Vec2 anchor, b2Vec2 axis, bool enableMotor,
                                        float maxMotorTorque, float motorSpeed, float frequency, float dampingRatio,
                                        bool collide) {
    if (!TwoBodies(a, b) || !ValidPoint(anchor) || !ValidPoint(axis) || axis.Length() < b2_epsilon ||
        !Finite(maxMotorTorque) || !Finite(motorSpeed) || !Finite(frequency) || !Finite(dampingRatio))
        return -1;
    b2WheelJointDef def;
    def.Initialize(a, b, anchor, axis);
    def.enableMotor = enableMotor;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = motorSpeed;
    def.collideConnected = collide;
    // The spring values are not part of the definition; they reach the engine through the record,
    // as stiffness and damping.
    return Register(this, def, kJointWheel, frequency, dampingRatio);
}

int32_t CPhysicsWorld::CreateWeldJoint(b2Body* a, b2Body* b, b2Vec2 anchor, float referenceAngle, float frequency,
                                       float dampingRatio, bool collide) {
    if (!TwoBodies(a, b) || !ValidPoint(anchor) || !Finite(referenceAngle) || !Finite(frequency) ||
        !Finite(dampingRatio))
        return -1;
    b2WeldJointDef def;
    def.Initialize(a, b, anchor);
    // Must follow Initialize, which stores the angle the bodies have now; the angle given by the
    // caller replaces it.
    def.referenceAngle = referenceAngle;
    def.collideConnected = collide;
    return Register(this, def, kJointWeld, frequency, dampingRatio);
}

int32_t CPhysicsWorld::CreateFrictionJoint(b2Body* a, b2Body* b, b2Vec2 anchor, float maxForce, float maxTorque,
                                           bool collide) {
    if (!TwoBodies(a, b) || !ValidPoint(anchor) || !Finite(maxForce) || !Finite(maxTorque)) return -1;
    b2FrictionJointDef def;
    def.Initialize(a, b, anchor);
    def.maxForce = maxForce;
    def.maxTorque = maxTorque;
    def.collideConnected = collide;
    return Register(this, def, kJointFriction);
}

int32_t CPhysicsWorld::CreateGearJoint(b2Body* a, b2Body* b, b2Joint* joint1, b2Joint* joint2, float ratio) {
    if (!joint1 || !joint2 || !Finite(ratio)) return -1;
    // The engine can gear only these two types. The test reads the joint's own type, so it also
    // holds for joints that have no record.
    const auto coupled = [](const b2Joint* j) {
        return j->GetType() == e_revoluteJoint || j->GetType() == e_prismaticJoint;
    };
    if (!coupled(joint1) || !coupled(joint2) || !TwoBodies(a, b)) return -1;
    b2GearJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.joint1 = joint1;
    def.joint2 = joint2;
    // The engine keeps coordinate 1 + ratio * coordinate 2 constant, where a coordinate is an
    // angle for a revolute joint and a translation for a prismatic one.
    def.ratio = ratio;
    return Register(this, def, kJointGear);
}

// ---------------------------------------------------------------------------------------------
// Values

void CPhysicsJoint::ApplySpring() {
    switch (kind) {
    case kJointDistance:
    case kJointRope: {
        auto* j = static_cast<b2DistanceJoint*>(joint);
        // The present length is handed back unchanged, so only the spring changes. For a rope this
        // sets its maximum to the length stored in the joint.
        ShapeDistance(j, kind, j->GetLength(), frequency, dampingRatio);
        break;
    }
    case kJointWheel: {
        auto* j = static_cast<b2WheelJoint*>(joint);
        float stiffness = 0.0f, damping = 0.0f;
        // Without a frequency the stiffness stays 0, which leaves the wheel free to slide along
        // its axis; a distance joint becomes rigid in the same case.
        if (frequency > 0.0f) b2LinearStiffness(stiffness, damping, frequency, dampingRatio, j->GetBodyA(), j->GetBodyB());
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
        break;
    }
    case kJointWeld: {
        auto* j = static_cast<b2WeldJoint*>(joint);
        float stiffness = 0.0f, damping = 0.0f;
        // A weld is soft in rotation only, so the stiffness comes from the bodies' rotational
        // inertia and not from their masses. With a stiffness of 0 the angle is held rigidly.
        if (frequency > 0.0f) b2AngularStiffness(stiffness, damping, frequency, dampingRatio, j->GetBodyA(), j->GetBodyB());
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
        break;
    }
    default: break;
    }
}

void CPhysicsJoint::EnableMotor(bool flag) {
    switch (kind) {
    case kJointRevolute: static_cast<b2RevoluteJoint*>(joint)->EnableMotor(flag); break;
    case kJointPrismatic: static_cast<b2PrismaticJoint*>(joint)->EnableMotor(flag); break;
    case kJointWheel: static_cast<b2WheelJoint*>(joint)->EnableMotor(flag); break;
    default: break;
    }
}

// Codes that apply to any joint are answered first, then those of the joint's kind. A code the
// kind does not have gives 0, which a caller cannot tell from a real 0.
double CPhysicsJoint::GetValue(int32_t code) const {
    const CPhysicsWorld* measure = MeasuringWorld(world);
    // Turns engine lengths into script lengths: with a scale of 0.1, an anchor at 2.5 reads as 25.
    // The scale must not be 0.
    const float inverse = 1.0f / measure->scale;
    switch (code) {
    case kJointAnchor1X: return joint->GetAnchorA().x * inverse;
    case kJointAnchor1Y: return joint->GetAnchorA().y * inverse;
    case kJointAnchor2X: return joint->GetAnchorB().x * inverse;
    case kJointAnchor2Y: return joint->GetAnchorB().y * inverse;
    case kJointReactionForceX: return joint->GetReactionForce(InverseStep(measure)).x;
    case kJointReactionForceY: return joint->GetReactionForce(InverseStep(measure)).y;
    case kJointReactionTorque: return joint->GetReactionTorque(InverseStep(measure));
    default: break;
    }
    switch (kind) {
    case kJointRevolute: {
        const auto* j = static_cast<const b2RevoluteJoint*>(joint);
        switch (code) {
        case kJointMotorSpeed: return j->GetMotorSpeed();
        case kJointAngle: return j->GetJointAngle();
        // Motor torques and forces use the step of the joint's own world, while the reaction
        // values above use that of the measuring world.
        case kJointMotorTorque: return j->GetMotorTorque(InverseStep(world));
        case kJointMaxMotorTorque: return j->GetMaxMotorTorque();
        // Limits are given in degrees, so a quarter turn reads as 90; the joint angle above stays
        // in radians.
        case kJointLowerAngleLimit: return j->GetLowerLimit() * 180.0f / kPi;
        case kJointUpperAngleLimit: return j->GetUpperLimit() * 180.0f / kPi;
        case kJointLimitEnabled: return j->IsLimitEnabled() ? 1.0 : 0.0;
        default: return 0.0;
        }
    }
    case kJointPrismatic: {
        const auto* j = static_cast<const b2PrismaticJoint*>(joint);
        switch (code) {
        case kJointMotorSpeed: return j->GetMotorSpeed();
        case kJointTranslation: return j->GetJointTranslation() * inverse;
        case kJointSpeed: return j->GetJointSpeed();
        case kJointMotorForce: return j->GetMotorForce(InverseStep(world));
        case kJointMaxMotorForce: return j->GetMaxMotorForce();
        default: return 0.0;
        }
    }
    case kJointWheel: {
        const auto* j = static_cast<const b2WheelJoint*>(joint);
        switch (code) {
        case kJointMotorSpeed: return j->GetMotorSpeed();
        case kJointMotorTorque: return j->GetMotorTorque(InverseStep(world));
        case kJointMaxMotorTorque: return j->GetMaxMotorTorque();
        case kJointTranslation: return j->GetJointTranslation() * inverse;
        // For a wheel this is the speed of its turning, not of its sliding along the axis as for a
        // prismatic joint.
        case kJointSpeed: return j->GetJointAngularSpeed();
        // Read from the record, since the engine joint knows only the stiffness and damping worked
        // out from it.
        case kJointDampingRatio: return dampingRatio;
        case kJointFrequency: return frequency;
        default: return 0.0;
        }
    }
    case kJointDistance: {
        const auto* j = static_cast<const b2DistanceJoint*>(joint);
        switch (code) {
        case kJointLength1: return j->GetLength() * inverse;
        case kJointDampingRatio: return dampingRatio;
        case kJointFrequency: return frequency;
        default: return 0.0;
        }
    }
    case kJointRope:
        return code == kJointMaxLength ? static_cast<const b2DistanceJoint*>(joint)->GetMaxLength() * inverse : 0.0;
    case kJointPulley: {
        const auto* j = static_cast<const b2PulleyJoint*>(joint);
        // These are the lengths measured when the pulley was made; they do not follow the bodies.
        if (code == kJointLength1) return j->GetLengthA() * inverse;
        if (code == kJointLength2) return j->GetLengthB() * inverse;
        return 0.0;
    }
    case kJointWeld: {
        const auto* j = static_cast<const b2WeldJoint*>(joint);
        switch (code) {
        // The angle the weld aims for, which may differ from the bodies' actual angle while a soft
        // weld gives way.
        case kJointAngle: return j->GetReferenceAngle();
        case kJointDampingRatio: return dampingRatio;
        case kJointFrequency: return frequency;
        default: return 0.0;
        }
    }
    case kJointFriction: {
        const auto* j = static_cast<const b2FrictionJoint*>(joint);
        if (code == kJointMaxTorque) return j->GetMaxTorque();
        if (code == kJointMaxForce) return j->GetMaxForce();
        return 0.0;
    }
    default: return 0.0;
    }
}

// Codes without a case here, such as anchors, reaction values and the joint angle, can only be
// read; writing them does nothing.
void CPhysicsJoint::SetValue(int32_t code, double value) {
    // The test comes after the narrowing, so a double too large for a float, such as 1e39, is
    // turned away along with infinities and NaN.
    const float v = float(value);
    if (!std::isfinite(v)) return;
    const float scale = MeasuringWorld(world)->scale;
    switch (code) {
    case kJointMotorSpeed:
        // Tested before waking, so that a motor speed sent to a joint without a motor does not
        // disturb sleeping bodies.
        if (kind != kJointRevolute && kind != kJointPrismatic && kind != kJointWheel) return;
        WakeBoth(joint);
        if (kind == kJointRevolute) static_cast<b2RevoluteJoint*>(joint)->SetMotorSpeed(v);
        if (kind == kJointPrismatic) static_cast<b2PrismaticJoint*>(joint)->SetMotorSpeed(v);
        if (kind == kJointWheel) static_cast<b2WheelJoint*>(joint)->SetMotorSpeed(v);
        return;
    case kJointMaxMotorTorque:
        if (kind == kJointRevolute) static_cast<b2RevoluteJoint*>(joint)->SetMaxMotorTorque(v);
        if (kind == kJointWheel) static_cast<b2WheelJoint*>(joint)->SetMaxMotorTorque(v);
        return;
    case kJointMaxMotorForce:
        if (kind == kJointPrismatic) static_cast<b2PrismaticJoint*>(joint)->SetMaxMotorForce(v);
        return;
    case kJointLength1:
    case kJointMaxLength: {
        // Pairs each code with its one kind. The first length on a rope gives true != false and
        // returns; the maximum length on a rope makes both comparisons false and goes on.
        if ((code == kJointLength1) != (kind == kJointDistance) || (code == kJointMaxLength) != (kind == kJointRope))
            return;
        const float length = v * scale;
        if (!Physics_ValidLength(length)) return;
        ShapeDistance(static_cast<b2DistanceJoint*>(joint), kind, length, frequency, dampingRatio);
        return;
    }
    case kJointDampingRatio:
    case kJointFrequency:
        // A rope is turned away here, so its frequency stays 0.
        if (kind != kJointDistance && kind != kJointWheel && kind != kJointWeld) return;
        (code == kJointFrequency ? frequency : dampingRatio) = v;
        // Stiffness and damping both depend on the frequency, so a change of either value means
        // working out the pair again.
        ApplySpring();
        return;
    case kJointLowerAngleLimit:
    case kJointUpperAngleLimit: {
        if (kind != kJointRevolute) return;
        auto* j = static_cast<b2RevoluteJoint*>(joint);
        const float angle = v * kPi / 180.0f;
        // The other limit is taken from the joint, so the order of two writes matters: to move
        // -30..30 to 60..90 the upper limit must be set first, because a lower limit of 60 would
        // cross the old 30.
        const float lower = code == kJointLowerAngleLimit ? angle : j->GetLowerLimit();
        const float upper = code == kJointUpperAngleLimit ? angle : j->GetUpperLimit();
        // The engine stops the program on crossed limits; they are reported and left as they were.
        if (!(lower <= upper)) {
            Physics_ReportEngineCheck("lower <= upper");
            return;
        }
        j->SetLimits(lower, upper);
        return;
    }
    case kJointLimitEnabled:
        // Scripts pass a number, so 1 switches the limit on and 0 switches it off; values up to
        // 0.5 count as off.
        if (kind == kJointRevolute) static_cast<b2RevoluteJoint*>(joint)->EnableLimit(value > 0.5);
        return;
    case kJointMaxTorque:
    case kJointMaxForce: {
        if (kind != kJointFriction) return;
        // Values that are not finite were dropped at the top, so what is caught here is a negative
        // one.
        if (!(v >= 0.0f)) {
            Physics_ReportEngineCheck(code == kJointMaxTorque ? "b2IsValid(torque) && torque >= 0.0f"
                                                              : "b2IsValid(force) && force >= 0.0f");
            return;
        }
        auto* j = static_cast<b2FrictionJoint*>(joint);
        if (code == kJointMaxTorque)
            j->SetMaxTorque(v);
        else
            j->SetMaxForce(v);
        return;
    }
    default: return;
    }
}
