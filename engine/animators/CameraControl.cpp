#include "engine/animators/CameraControl.h"

#include <cmath>

namespace ruv
{
namespace scene
{

namespace
{
const f64 RadToDeg = 57.29577951308232;
const f32 DegToRad = 0.017453292f;
const f32 MaxVerticalAngle = 88.f;
} // namespace

void setDefaultCamKeyMap(core::array<SCamKeyMap>& map)
{
	static const SCamKeyMap defaults[] = {{EKA_MOVE_FORWARD, 0x26}, {EKA_MOVE_BACKWARD, 0x28},
		{EKA_STRAFE_LEFT, 0x25}, {EKA_STRAFE_RIGHT, 0x27}, {EKA_JUMP_UP, 0x4A}};
	map.clear();
	for (const SCamKeyMap& k : defaults)
		map.push_back(k);
}

void appendCamKeyMap(core::array<SCamKeyMap>& map, const SKeyMap* keys, u32 count)
{
	if (!keys)
		return;
	for (u32 i = 0; i < count; ++i)
		if (keys[i].Action >= 0 && keys[i].Action < EKA_COUNT)
			map.push_back(SCamKeyMap{keys[i].Action, keys[i].KeyCode});
}

void getHorizontalAngle(const core::vector3df& v, f32& pitch, f32& yaw)
{
	f64 y = std::atan2((f64)v.X, (f64)v.Z) * RadToDeg;
	if (y < 0)
		y += 360;
	if (y >= 360)
		y -= 360;
	const f64 z1 = std::sqrt((f64)v.X * v.X + (f64)v.Z * v.Z);
	f64 p = std::atan2(z1, (f64)v.Y) * RadToDeg - 90.0;
	if (p < 0)
		p += 360;
	if (p >= 360)
		p -= 360;
	pitch = (f32)p;
	yaw = (f32)y;
}

f32 holdPitch(f32 pitch)
{
	const f32 m = MaxVerticalAngle;
	if (pitch > m * 2 && pitch < 360.f - m)
		return 360.f - m;
	if (pitch > m && pitch < 360.f - m)
		return m;
	return pitch;
}

core::vector3df viewDirection(f32 pitch, f32 yaw)
{
	const f64 p = (f64)(pitch * DegToRad);
	const f64 y = (f64)(yaw * DegToRad);
	return core::vector3df((f32)(std::cos(p) * std::sin(y)), (f32)-std::sin(p), (f32)(std::cos(p) * std::cos(y)));
}

core::vector3df unitOrZero(const core::vector3df& v)
{
	const f32 sq = v.dotProduct(v);
	return sq != 0.f ? v * (1.f / std::sqrt(sq)) : v;
}

} // namespace scene
} // namespace ruv
