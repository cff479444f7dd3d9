// The first-person rig's camera shake beside GLM doing the same job. Each step of a shake (as
// each frame's spine lean) turns a small Euler vector by the node's current rotation, reads the
// result as Euler angles and stores it, normalised, as the node's new rotation. Ours runs the
// rig's own shake update on a camera node, a continuous kind-2 shake of 500 ms stepped by 33 ms;
// the peer keeps a GLM quaternion and does the same arithmetic with glm::quat. After the run the
// program prints the time ratio (goal: ours / GLM <= 1.2).
#include "bench/support/RatioReporter.h"
#include "game/objects/FPArms.h"
#include "game/world/CustomCameraSceneNode.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <benchmark/benchmark.h>

#include <cmath>

using ruv::core::vector3df;

namespace
{

const int Steps = 1000;
const int StepMs = 33;
const float DegToRad = 0.017453292f;

void BM_Ours(benchmark::State& st)
{
	WorldDescriptor none;
	World level(none, -1);
	FPArms arms(nullptr, level);
	CustomCameraSceneNode* camera = new CustomCameraSceneNode(-1, vector3df(0, 50, 0), vector3df(0, 50, 100));
	arms.Camera = camera;
	arms.StartShake(2);
	for (auto _ : st)
	{
		for (int i = 0; i < Steps; ++i)
			arms.UpdateShake(StepMs);
		benchmark::DoNotOptimize(camera->getRotation().W);
	}
	arms.Camera = nullptr;
	camera->drop();
}

//! The shake with GLM: the same table entry, the same restart, the same turn of the Euler vector.
struct GlmShake
{
	glm::quat rotation{1, 0, 0, 0};
	int duration = 500, left = 500;
	float amplitude = 300;

	void update(int ms)
	{
		if (left <= 0)
		{
			left = duration;
			return;
		}
		const float e = (float)(left - duration) / 1000.0f;
		const float s = (float)left / (float)duration * amplitude * DegToRad * 0.1f;
		const glm::vec3 turned = rotation * glm::vec3(s * std::sin(48 * e), s * std::sin(16 * e), 0);
		rotation = glm::normalize(glm::quat(turned));
		left -= ms;
	}
};

void BM_Glm(benchmark::State& st)
{
	GlmShake shake;
	for (auto _ : st)
	{
		for (int i = 0; i < Steps; ++i)
			shake.update(StepMs);
		benchmark::DoNotOptimize(shake.rotation.w);
	}
}

} // namespace

int main(int argc, char** argv)
{
	benchmark::RegisterBenchmark("arms_shake/ours", BM_Ours)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("arms_shake/glm", BM_Glm)->Unit(benchmark::kMicrosecond);
	return kvbench::runWithRatios(argc, argv, "ours");
}
