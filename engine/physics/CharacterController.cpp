#include "engine/physics/CharacterController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorldCalls.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dv {

namespace {
constexpr int kSlideIterations = 4;
constexpr float kMinCos = 0.05f; ///< keeps the back-off finite for grazing hits
} // namespace

void CharacterController::Reflect(TypeBuilder<CharacterController>& b) {
    b.Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance);
}

bool CharacterController::Walkable(const Vector3& normal) const {
    return normal.y >= std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad) - 1e-4f;
}

float CharacterController::Skin() const {
    return std::clamp(skinWidth, 0.001f, std::max(radius * 0.5f, 0.001f));
}

void CharacterController::Depenetrate(Vector3& position) {
    PhysicsWorld::Calls world(PhysicsWorld::Of(Engine::Current()));
    for (int i = 0; i < kSlideIterations; ++i) {
        Vector3 push;
        if (!world.ControllerPenetration(*this, position, Skin(), push) || push.SqrMagnitude() < 1e-12f)
            return;
        // Out to the skin's distance, where every move keeps the shrunk capsule.
        position += push + push.Normalized() * Skin();
    }
}

Vector3 CharacterController::Slide(Vector3 position, Vector3 motion, bool sidePass, uint32_t& flags) {
    PhysicsWorld::Calls world(PhysicsWorld::Of(Engine::Current()));
    const float skin = Skin();
    const Vector3 intended = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = motion.Magnitude();
        if (len < 1e-6f) break;
        const Vector3 dir = motion / len;
        // Swept past the move by the skin: the gap kept from surfaces is part of the motion.
        PhysicsWorld::Calls::SweepHit hit;
        const bool blocked =
            world.SweepController(*this, position, position + dir * (len + 2 * skin), skin, hit);
        const float cosine = blocked ? std::max(-Vector3::Dot(dir, hit.normal), kMinCos) : 1.0f;
        const float reach = blocked ? hit.distance - skin / cosine : len;
        if (reach >= len) {
            position += motion;
            break;
        }
        const float moved = std::max(reach, 0.0f);
        position += dir * moved;
        Vector3 plane = hit.normal;
        if (sidePass) {
            if (!Walkable(plane)) {
                // Walls and steep slopes stop horizontal motion without lifting the capsule.
                flags |= CollisionFlagsSides;
                Vector3 flat(plane.x, 0, plane.z);
                if (flat.SqrMagnitude() > 1e-8f) plane = flat.Normalized();
                if (hit.normal.y < -0.1f) flags |= CollisionFlagsAbove;
            }
        } else if (Walkable(plane)) {
            flags |= CollisionFlagsBelow;
        } else if (plane.y < -0.1f) {
            flags |= CollisionFlagsAbove;
        } else {
            flags |= CollisionFlagsSides;
        }
        motion = Vector3::ProjectOnPlane(dir * (len - moved), plane);
        if (Vector3::Dot(motion, intended) <= 0) break; // never bounce back against the request
    }
    return position;
}

bool CharacterController::OnLedge(const Vector3& position, const Vector3& contact) const {
    // The capsule's round bottom meets a step's edge at a slant; the surface just past the edge
    // tells a ledge one may stand on from a steep face.
    Vector3 outward(contact.x - position.x, 0, contact.z - position.z);
    if (outward.SqrMagnitude() < 1e-10f) return false;
    const Vector3 probe = contact + outward.Normalized() * 0.02f + Vector3(0, 0.05f, 0);
    PhysicsWorld::Calls::SweepHit below;
    PhysicsWorld::Calls world(PhysicsWorld::Of(Engine::Current()));
    return world.RaycastForController(*this, probe, probe - Vector3(0, 0.15f, 0), below) &&
           Walkable(below.normal);
}

Vector3 CharacterController::Descend(Vector3 position, float distance, float ledgeTop, uint32_t& flags,
                                     bool& steepLanding) {
    PhysicsWorld::Calls world(PhysicsWorld::Of(Engine::Current()));
    const float skin = Skin();
    PhysicsWorld::Calls::SweepHit hit;
    // The sweep looks a little further than the move: ground within the skin below the end counts
    // as standing on it, or a small fall would never find the ground it keeps its distance from.
    const float probe = distance + 2 * skin;
    if (!world.SweepController(*this, position, position - Vector3(0, probe, 0), skin, hit))
        return position - Vector3(0, distance, 0);
    const float reach = hit.distance - skin / std::max(hit.normal.y, kMinCos);
    const float moved = std::clamp(reach, 0.0f, distance);
    position.y -= moved;
    if (reach > distance + skin * 0.5f) return position; // still in the air
    if (Walkable(hit.normal) || (hit.point.y <= ledgeTop && OnLedge(position, hit.point))) {
        flags |= CollisionFlagsBelow;
        return position;
    }
    // A face too steep to stand on: what is left of the fall slides down along it.
    steepLanding = true;
    flags |= CollisionFlagsSides;
    return Slide(position, Vector3::ProjectOnPlane(Vector3(0, moved - distance, 0), hit.normal), false,
                 flags);
}

uint32_t CharacterController::Move(const Vector3& displacement) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Move on the inactive character controller of '", GetGameObject().Name(), "'");
        return CollisionFlagsNone;
    }
    const float dt = Time::DeltaTime();
    if (displacement.SqrMagnitude() < minMoveDistance * minMoveDistance ||
        displacement.SqrMagnitude() < 1e-14f) {
        velocity_ = Vector3::zero();
        return flags_;
    }
    Transform& t = GetTransform();
    const Vector3 start = t.Position() + center;
    Vector3 origin = start;
    Depenetrate(origin);

    const Vector3 horizontal(displacement.x, 0, displacement.z);
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    const bool walking = horizontal.SqrMagnitude() > 1e-12f;
    // The shrunk capsule already clears a skin's height; lifting it by the rest makes ledges up to
    // exactly stepOffset climbable.
    const float stepUp = IsGrounded() && walking ? std::max(stepOffset - Skin(), 0.0f) : 0.0f;

    auto attempt = [&](float step, uint32_t& flags, bool& steep) {
        PhysicsWorld::Calls world(PhysicsWorld::Of(Engine::Current()));
        Vector3 p = origin;
        float stepped = 0;
        if (rise + step > 0) {
            PhysicsWorld::Calls::SweepHit hit;
            float up = rise + step;
            if (world.SweepController(*this, p, p + Vector3(0, up + 2 * Skin(), 0), Skin(), hit)) {
                const float room = std::clamp(hit.distance - Skin(), 0.0f, up);
                if (room < rise) flags |= CollisionFlagsAbove;
                up = room;
            }
            p.y += up;
            stepped = std::max(0.0f, up - rise);
        }
        p = Slide(p, horizontal, true, flags);
        const float feet = origin.y - std::fabs(height) * 0.5f;
        const float ledgeTop =
            stepped > 0 ? feet + stepOffset + 1e-3f : -std::numeric_limits<float>::infinity();
        if (stepped + fall > 0) p = Descend(p, stepped + fall, ledgeTop, flags, steep);
        return p;
    };

    uint32_t flags = CollisionFlagsNone;
    bool steep = false;
    Vector3 end = attempt(0, flags, steep);
    if (stepUp > 0) {
        // The stepped move counts only when it climbed onto standing ground; otherwise it would
        // reach closer to walls than the plain move may, or up faces too steep to walk.
        uint32_t steppedFlags = CollisionFlagsNone;
        bool steppedSteep = false;
        const Vector3 stepped = attempt(stepUp, steppedFlags, steppedSteep);
        if (!steppedSteep && (steppedFlags & CollisionFlagsBelow) && stepped.y > end.y + 1e-3f) {
            end = stepped;
            flags = steppedFlags;
        }
    }

    t.SetPosition(end - center);
    PhysicsWorld::Calls(PhysicsWorld::Of(Engine::Current())).PlaceController(*this, end);
    flags_ = flags;
    velocity_ = dt > 0 ? (end - start) / dt : Vector3::zero();
    return flags_;
}

} // namespace dv
