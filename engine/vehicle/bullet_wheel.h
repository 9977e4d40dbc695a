// Bullet wheel details shared by the car and the raw-Bullet benchmark. Private to engine/vehicle.
#pragma once

#include <BulletDynamics/Vehicle/btWheelInfo.h>

namespace vk {

// Bullet leaves a new wheel's ray results unset until the first step: start it "hanging free".
inline void start_hanging_free(btWheelInfo& wheel) {
    wheel.m_raycastInfo = btWheelInfo::RaycastInfo();
    wheel.m_raycastInfo.m_isInContact = false;
    wheel.m_raycastInfo.m_suspensionLength = wheel.getSuspensionRestLength();
    wheel.m_raycastInfo.m_contactNormalWS = btVector3(0, 1, 0);
    wheel.m_raycastInfo.m_wheelDirectionWS = btVector3(0, -1, 0);
    wheel.m_raycastInfo.m_wheelAxleWS = btVector3(-1, 0, 0);
    wheel.m_raycastInfo.m_groundObject = nullptr;
}

}  // namespace vk
