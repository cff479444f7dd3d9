// Asset animation: one frame of 200 channels (100 translations and 100
// rotations of 30 keys each) sampled by the file's animator into its nodes,
// beside a glm loop doing the same key search (std::upper_bound) and
// glm::mix / glm::slerp on the same keys into its own outputs.
//  - sample/engine, sample/glm: the ratio is printed after the run.
// A blender of two set animators over 60 bones (120 channels: a translation
// and a rotation each) has no peer: its figure is instructions per channel and
// child under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_asset_animation --instructions
// The program prints what to divide each dumped Ir by; the same mode also
// dumps both sides of the sampling job, whose ratio there does not depend on
// the machine's load.
#include "bench/support/RatioReporter.h"
#include "engine/collada/CAnimationSet.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CSceneNodeAnimator.h"
#include "engine/collada/CSceneNodeAnimatorBlender.h"
#include "engine/collada/CSceneNodeAnimatorSet.h"
#include "engine/core/vector3d.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/video/CNullDriver.h"
#include "tools/writers/AssetAnimationFixtures.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

using namespace ruv;
using kvtest::BdaeWriter;

namespace
{

const int Keys = 30;

//! Bones b0..b(n-1), each with a translation and a rotation of 30 keys; phase
//! shifts the values so that two files differ.
BdaeWriter bones(int n, float phase)
{
	BdaeWriter w;
	std::vector<BdaeWriter::Node> nodes;
	for (int b = 0; b < n; ++b)
	{
		const std::string id = "b" + std::to_string(b);
		nodes.push_back(kvtest::assets::node(id));
		std::vector<int32_t> times;
		std::vector<float> moves, turns;
		for (int k = 0; k < Keys; ++k)
		{
			times.push_back(k * 33 + (k * b) % 7);
			moves.insert(moves.end(), {std::sin(k + b + phase), std::cos(k * 0.5f + phase), k * 0.1f});
			const float a = 0.2f * k + b + phase;
			turns.insert(turns.end(), {0, std::sin(a / 2), 0, std::cos(a / 2)});
		}
		w.animations.push_back(kvtest::assets::keyed(id, 1, times, moves));
		w.animations.push_back(kvtest::assets::keyed(id, 5, times, turns));
	}
	w.withScene(nodes);
	return w;
}

struct SServices
{
	SServices()
		: FileSystem(new (EMH_DEFAULT) io::CFileSystem()),
		  Driver(video::createNullDriver(FileSystem, core::dimension2d<s32>(16, 16))),
		  Cache(new (EMH_DEFAULT) collada::CResFileManager(nullptr))
	{
		Cache->setServices(FileSystem, Driver);
	}
	~SServices()
	{
		Cache->unloadAll();
		Cache->drop();
		Driver->drop();
		FileSystem->drop();
	}
	collada::CColladaDatabase load(const BdaeWriter& w, const char* name)
	{
		const std::vector<uint8_t> bytes = w.build();
		Blocks.emplace_back(bytes.size() / 4 + 1);
		std::memcpy(Blocks.back().data(), bytes.data(), bytes.size());
		io::IReadFile* f = io::createMemoryReadFile(Blocks.back().data(), static_cast<long>(bytes.size()), name, false);
		collada::CColladaDatabase db(f, true, &collada::CColladaDatabase::DefaultFactory);
		f->drop();
		return db;
	}
	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	collada::CResFileManager* Cache;
	std::vector<std::vector<uint32_t>> Blocks;
};

//! The file's animator bound to its scene.
struct SSampled
{
	SSampled() : Db(Services.load(bones(100, 0), "bones.bdae"))
	{
		Root = Db.constructScene(false);
		Animator = Db.constructAnimator();
		Root->addAnimator(Animator);
		Animator->applyAnimationValues(0);
	}
	~SSampled()
	{
		Animator->drop();
		Root->drop();
	}
	SServices Services;
	collada::CColladaDatabase Db;
	scene::ISceneNode* Root;
	collada::CSceneNodeAnimator* Animator;
	u32 Now = 0;
};

__attribute__((noinline)) void measuredSample(SSampled& s)
{
	s.Now = (s.Now + 16) % 1000;
	s.Animator->applyAnimationValues(s.Now);
}

//! The same keys as plain arrays, sampled with the standard search and glm.
struct SGlmChannels
{
	SGlmChannels()
	{
		const BdaeWriter w = bones(100, 0);
		for (const BdaeWriter::Animation& a : w.animations)
		{
			SChannel c;
			for (uint32_t t : a.sources[0].values)
				c.Times.push_back(static_cast<int32_t>(t));
			for (uint32_t v : a.sources[1].values)
			{
				float f;
				std::memcpy(&f, &v, 4);
				c.Values.push_back(f);
			}
			c.Rotation = a.type == 5;
			Channels.push_back(c);
		}
		Moves.resize(Channels.size());
		Turns.resize(Channels.size());
	}
	struct SChannel
	{
		std::vector<int32_t> Times;
		std::vector<float> Values;
		bool Rotation;
	};
	std::vector<SChannel> Channels;
	std::vector<glm::vec3> Moves;
	std::vector<glm::quat> Turns;
	int32_t Now = 0;
};

__attribute__((noinline)) void measuredGlm(SGlmChannels& g)
{
	g.Now = (g.Now + 16) % 1000;
	const int32_t t = g.Now;
	for (size_t i = 0; i < g.Channels.size(); ++i)
	{
		const SGlmChannels::SChannel& c = g.Channels[i];
		const auto it = std::upper_bound(c.Times.begin() + 1, c.Times.end(), t);
		const size_t k = static_cast<size_t>(it - c.Times.begin()) - 1;
		const float* v = c.Values.data();
		if (k + 1 >= c.Times.size() || t == c.Times[k])
		{
			if (c.Rotation)
				g.Turns[i] = glm::quat(v[4 * k + 3], v[4 * k], v[4 * k + 1], v[4 * k + 2]);
			else
				g.Moves[i] = glm::vec3(v[3 * k], v[3 * k + 1], v[3 * k + 2]);
			continue;
		}
		const float f = std::min(1.f, std::max(0.f, float(t - c.Times[k]) / float(c.Times[k + 1] - c.Times[k])));
		if (c.Rotation)
			g.Turns[i] = glm::slerp(glm::quat(v[4 * k + 3], v[4 * k], v[4 * k + 1], v[4 * k + 2]),
				glm::quat(v[4 * k + 7], v[4 * k + 4], v[4 * k + 5], v[4 * k + 6]), f);
		else
			g.Moves[i] = glm::mix(glm::vec3(v[3 * k], v[3 * k + 1], v[3 * k + 2]),
				glm::vec3(v[3 * k + 3], v[3 * k + 4], v[3 * k + 5]), f);
	}
	benchmark::DoNotOptimize(g.Moves.data());
	benchmark::DoNotOptimize(g.Turns.data());
}

void BM_Sample(benchmark::State& state)
{
	SSampled s;
	for (auto _ : state)
		measuredSample(s);
}

void BM_Glm(benchmark::State& state)
{
	SGlmChannels g;
	for (auto _ : state)
		measuredGlm(g);
}

//! Two set animators on a set of two files over 60 bones, blended.
struct SBlended
{
	SBlended()
	{
		collada::CColladaDatabase walk = Services.load(bones(60, 0), "walk.bdae");
		collada::CColladaDatabase run = Services.load(bones(60, 1), "run.bdae");
		Root = walk.constructScene(false);
		Set = new (EMH_DEFAULT) collada::CAnimationSet();
		Set->addAnimationLibrary(walk);
		Set->addAnimationLibrary(run);
		Set->compile();
		First = new (EMH_DEFAULT) collada::CSceneNodeAnimatorSet(Set);
		Second = new (EMH_DEFAULT) collada::CSceneNodeAnimatorSet(Set);
		Second->setCurrentAnimation(1);
		Blender = new (EMH_DEFAULT) collada::CSceneNodeAnimatorBlender();
		Blender->addAnimator(First);
		Blender->addAnimator(Second);
		Root->addAnimator(Blender);
		Blender->compile();
		Blender->Weights[0] = 1;
		Blender->Weights[1] = 3;
		Blender->applyAnimationValues(0);
	}
	~SBlended()
	{
		Blender->drop();
		First->drop();
		Second->drop();
		Set->drop();
		Root->drop();
	}
	SServices Services;
	scene::ISceneNode* Root;
	collada::CAnimationSet* Set;
	collada::CSceneNodeAnimatorSet* First;
	collada::CSceneNodeAnimatorSet* Second;
	collada::CSceneNodeAnimatorBlender* Blender;
	u32 Now = 0;
};

__attribute__((noinline)) void measuredBlend(SBlended& b)
{
	b.Now = (b.Now + 16) % 1000;
	b.Blender->applyAnimationValues(b.Now);
}

void BM_Blend(benchmark::State& state)
{
	SBlended b;
	for (auto _ : state)
		measuredBlend(b);
}

//! Counts frames between two dumps; the first frame, which settles the key
//! slots and the timelines, is left out.
template <class Fixture, class Step>
void countFrames(Fixture& f, Step step, const char* dump, int frames)
{
	step(f);
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < frames; ++i)
		step(f);
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT(dump);
}

int countInstructions()
{
	const int frames = 100;
	{
		SBlended b;
		const int channels = b.Blender->getTargetCount();
		const int children = static_cast<int>(b.Blender->getChildCount());
		countFrames(b, measuredBlend, "blend60", frames);
		std::printf("blend60: %d frames of %d channels and %d children: divide the dumped Ir by %d\n", frames,
			channels, children, frames * channels * children);
	}
	{
		SSampled s;
		countFrames(s, measuredSample, "sample200", frames);
		std::printf("sample200: %d frames of 200 channels: divide the dumped Ir by %d\n", frames, frames * 200);
	}
	{
		SGlmChannels g;
		countFrames(g, measuredGlm, "glm200", frames);
		std::printf("glm200: the same frames and channels sampled by the glm loop\n");
	}
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--instructions") == 0)
			return countInstructions();
	benchmark::RegisterBenchmark("sample/engine", BM_Sample);
	benchmark::RegisterBenchmark("sample/glm", BM_Glm);
	benchmark::RegisterBenchmark("blend60", BM_Blend);
	return kvbench::runWithRatios(argc, argv, "engine");
}
