// Joints made by scripts between the bodies of two instances, and the global table through which
// scripts reach them by id. Ids count from 1 for the whole run and are never given twice.
//
// The engine here has no rope joint and measures springs in stiffness rather than frequency: a
// rope is a distance joint that only limits the maximum length, and the frequency and damping
// ratio that scripts give are kept on the record and turned into the engine's stiffness and
// damping whenever they or the joint change.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

class CPhysicsWorld;

// The kinds scripts see, by the numbers they have always had.
enum PhysicsJointKind : int32_t {
    kJointRevolute = 1,
    kJointPrismatic = 2,
    kJointDistance = 3,
    kJointPulley = 4,
    kJointGear = 6,
    kJointWheel = 7,
    kJointWeld = 8,
    kJointFriction = 9,
    kJointRope = 10,
};

// Value codes of physics_joint_get_value and physics_joint_set_value.
enum PhysicsJointValue : int32_t {
    kJointAnchor1X = 0,
    kJointAnchor1Y = 1,
    kJointAnchor2X = 2,
    kJointAnchor2Y = 3,
    kJointReactionForceX = 4,
    kJointReactionForceY = 5,
    kJointReactionTorque = 6,
    kJointMotorSpeed = 7,
    kJointAngle = 8,
    kJointMotorTorque = 9,
    kJointMaxMotorTorque = 10,
    kJointTranslation = 11,
    kJointSpeed = 12,
    kJointMotorForce = 13,
    kJointMaxMotorForce = 14,
    kJointLength1 = 15,
    kJointLength2 = 16,
    kJointDampingRatio = 17,
    kJointFrequency = 18,
    kJointLowerAngleLimit = 19,
    kJointUpperAngleLimit = 20,
    kJointLimitEnabled = 21,
    kJointMaxLength = 22,
    kJointMaxTorque = 23,
    kJointMaxForce = 24,
};

class CPhysicsJoint {
public:
    // Sets the motor flag of revolute, prismatic and wheel joints (the engine wakes the bodies).
    void EnableMotor(bool flag);
    double GetValue(int32_t code) const;
    void SetValue(int32_t code, double value);

    CPhysicsWorld* world = nullptr;
    b2Joint* joint = nullptr;
    int32_t id = 0;
    int32_t kind = 0;
    // Springs of distance, wheel and weld joints as scripts give them.
    float frequency = 0.0f;
    float dampingRatio = 0.0f;

    // Puts the kept frequency and damping ratio into the engine joint.
    void ApplySpring();
};

// Creates the engine joint in the world and enters its record under the next id; null when the
// engine joint could not be made.
CPhysicsJoint* Physics_RegisterJoint(CPhysicsWorld* world, const b2JointDef& def, int32_t kind);
CPhysicsJoint* FindPhysicsJoint(int32_t id);
// Removes the record and destroys its engine joint; false when the id names no joint.
bool Physics_DestroyJoint(CPhysicsWorld* world, int32_t id);
CPhysicsJoint* Physics_FindJointRecord(const b2Joint* joint);
// Forgets every record and restarts the ids (tests).
void PhysicsJoint_Reset();

// The engine checks a script value would fail, reported as the engine words them.
void Physics_ReportEngineCheck(const char* expression);
