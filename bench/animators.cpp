// The follow-spline animator's positions beside GLM's Catmull-Rom curve (same points,
// same times, tightness 0.5), and the rotation animator's step beside GLM's quaternion
// power and product.
//
// Instructions per animateNode of every stock animator and both camera controls, in one
// animation pass over 10,000 nodes, under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_animators --instructions
// Each pass is dumped under its own name ("<type>_x10000").
#define GLM_ENABLE_EXPERIMENTAL
#include "bench/support/RatioReporter.h"
#include "engine/animators/CSceneNodeAnimatorFollowSpline.h"
#include "engine/animators/CSceneNodeAnimatorRotation.h"
#include "engine/os/os.h"
#include "engine/scene/CCameraSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/video/SMaterial.h"
#include "tests/engine/support/ScriptedCursor.h"

#include <glm/ext/quaternion_exponential.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/spline.hpp>
#include <valgrind/callgrind.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <random>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{
const int kPoints = 16;
const int kTimes = 4096;

//! A bare node: the rotation animator reads and writes only its rotation.
class CBareNode : public ISceneNode
{
public:
	CBareNode() : ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)) {}
	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	video::SMaterial* getMaterial(u32 i) override { return i == 0 ? &Material : nullptr; }
	u32 getMaterialCount() const override { return 1; }
	core::aabbox3df Box;
	video::SMaterial Material;
};

struct SplineData
{
	core::array<core::vector3df> points;
	std::vector<glm::vec3> gpoints;
	std::vector<f32> times;

	SplineData()
	{
		std::mt19937 rng(7);
		std::uniform_real_distribution<f32> coord(-100.f, 100.f), t(0.f, (f32)kPoints * 3);
		for (int i = 0; i < kPoints; ++i)
		{
			const core::vector3df p(coord(rng), coord(rng), coord(rng));
			points.push_back(p);
			gpoints.push_back(glm::vec3(p.X, p.Y, p.Z));
		}
		for (int i = 0; i < kTimes; ++i)
			times.push_back(t(rng));
		// both sides must place the node on the same curve before they are timed
		CSceneNodeAnimatorFollowSpline a(0, points, 1.f, 0.5f);
		for (f32 dt : times)
		{
			core::vector3df p;
			a.getPointAt(dt, p);
			const glm::vec3 g = glmAt(dt);
			if (std::fabs(p.X - g.x) + std::fabs(p.Y - g.y) + std::fabs(p.Z - g.z) > 1e-2f)
			{
				std::fprintf(stderr, "spline positions disagree at %f\n", dt);
				std::abort();
			}
		}
	}
	glm::vec3 glmAt(f32 dt) const
	{
		// the point count is a run-time value on both sides
		const int n = (int)gpoints.size();
		const f32 whole = std::floor(dt);
		const int i = (int)whole % n;
		// one modulo and the neighbours wrapped by comparison, as the animator does
		const auto at = [&](int k) {
			const int j = i + k;
			return gpoints[(size_t)(j < 0 ? j + n : (j >= n ? j - n : j))];
		};
		return glm::catmullRom(at(-1), at(0), at(1), at(2), dt - whole);
	}
};

const SplineData& spline()
{
	static const SplineData data;
	return data;
}

void BM_Spline_Engine(benchmark::State& st)
{
	const SplineData& d = spline();
	CSceneNodeAnimatorFollowSpline a(0, d.points, 1.f, 0.5f);
	core::vector3df p;
	for (auto _ : st)
	{
		for (f32 dt : d.times)
		{
			a.getPointAt(dt, p);
			benchmark::DoNotOptimize(p);
		}
	}
	st.SetItemsProcessed(st.iterations() * kTimes);
}

void BM_Spline_Glm(benchmark::State& st)
{
	const SplineData& d = spline();
	for (auto _ : st)
	{
		for (f32 dt : d.times)
		{
			glm::vec3 p = d.glmAt(dt);
			benchmark::DoNotOptimize(p);
		}
	}
	st.SetItemsProcessed(st.iterations() * kTimes);
}

const core::vector3df kEuler(0.3f, 0.1f, -0.2f);

void checkRotationAgreement()
{
	CBareNode node;
	CSceneNodeAnimatorRotation a(0, core::quaternion(kEuler));
	const core::quaternion r(kEuler);
	glm::quat g(1, 0, 0, 0);
	// the engine's product q * r is the rotation r then q in GLM's order
	const glm::quat gr(r.W, r.X, r.Y, r.Z);
	for (u32 t = 16; t <= 1600; t += 16)
	{
		a.animateNode(&node, t);
		g = glm::normalize(glm::pow(gr, 1.6f) * g);
	}
	const core::quaternion& q = node.getRotation();
	const f32 dot = q.X * g.x + q.Y * g.y + q.Z * g.z + q.W * g.w;
	if (std::fabs(std::fabs(dot) - 1.f) > 1e-3f)
	{
		std::fprintf(stderr, "rotation steps disagree (%f)\n", dot);
		std::abort();
	}
}

void BM_Rotation_Engine(benchmark::State& st)
{
	CBareNode node;
	CSceneNodeAnimatorRotation a(0, core::quaternion(kEuler));
	u32 t = 0;
	for (auto _ : st)
	{
		t += 16;
		a.animateNode(&node, t);
		benchmark::DoNotOptimize(node.getRotation());
	}
}

void BM_Rotation_Glm(benchmark::State& st)
{
	const core::quaternion r(kEuler);
	const glm::quat gr(r.W, r.X, r.Y, r.Z);
	glm::quat g(1, 0, 0, 0);
	for (auto _ : st)
	{
		g = glm::normalize(glm::pow(gr, 1.6f) * g);
		benchmark::DoNotOptimize(g);
	}
}

const u32 kPassNodes = 10000;

int countInstructions()
{
	os::Timer::setTime(0);
	// the cursor stays in the middle, as the device's does between touches
	kvtest::CScriptedCursor* cursor = new (EMH_DEFAULT) kvtest::CScriptedCursor();
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(nullptr, nullptr, cursor);
	ISceneNodeAnimatorFactory* factory = smgr->getDefaultSceneNodeAnimatorFactory();
	for (u32 type = 0; type < factory->getCreatableSceneNodeAnimatorTypeCount(); ++type)
	{
		const ESCENE_NODE_ANIMATOR_TYPE t = factory->getCreateableSceneNodeAnimatorType(type);
		ISceneNodeAnimator* proto = factory->createSceneNodeAnimator(t, nullptr);
		if (!proto)
			continue;
		if (t == ESNAT_TEXTURE)
		{
			// three textures (null ones, which the node's layer takes as well)
			core::array<video::ITexture*> textures;
			for (int i = 0; i < 3; ++i)
				textures.push_back(nullptr);
			proto->drop();
			proto = smgr->createTextureAnimator(textures, 10, true);
		}
		const bool camera = t == ESNAT_CAMERA_FPS || t == ESNAT_CAMERA_MAYA;
		std::vector<ISceneNode*> nodes;
		std::vector<ISceneNodeAnimator*> animators;
		for (u32 i = 0; i < kPassNodes; ++i)
		{
			nodes.push_back(camera ? (ISceneNode*)new (EMH_DEFAULT) CCameraSceneNode(-1) :
				(ISceneNode*)new (EMH_DEFAULT) CBareNode());
			animators.push_back(proto->createClone());
		}
		proto->drop();
		// the deletion animator is measured before its time, when it queues nothing
		auto pass = [&](u32 time) {
			for (u32 i = 0; i < kPassNodes; ++i)
				animators[i]->animateNode(nodes[i], time);
		};
		pass(16);
		pass(32);
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		pass(48);
		CALLGRIND_STOP_INSTRUMENTATION;
		const std::string dump = std::string(factory->getCreateableSceneNodeAnimatorTypeName(type)) + "_x" +
			std::to_string(kPassNodes);
		CALLGRIND_DUMP_STATS_AT(dump.c_str());
		for (u32 i = 0; i < kPassNodes; ++i)
		{
			animators[i]->drop();
			nodes[i]->drop();
		}
	}
	smgr->drop();
	cursor->drop();
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0)
		return countInstructions();
	spline();
	checkRotationAgreement();
	benchmark::RegisterBenchmark("spline/engine", BM_Spline_Engine);
	benchmark::RegisterBenchmark("spline/glm", BM_Spline_Glm);
	benchmark::RegisterBenchmark("rotation/engine", BM_Rotation_Engine);
	benchmark::RegisterBenchmark("rotation/glm", BM_Rotation_Glm);
	return kvbench::runWithRatios(argc, argv, "engine");
}
