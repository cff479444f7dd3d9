// Model animation playback: models of the skinning benchmarks' 60-joint character
// (its skeleton as asset nodes, its 100 keys on every position, rotation and scale
// track as two animation files, "walk" and "run", the keys of run reversed), each
// playing the mixed animation walk + run (weights 0.6 and 0.4) during a transition
// from the pose captured at the switch, one Update per frame, beside osgAnimation
// sampling the same channels and blending them with the same weights into its
// targets.
//  - mixed20/ours: 20 models sharing the animation set, Update (16 ms) each;
//    mixed20/osg: osgAnimation channels of 20 instances updated at the same times
//    with the same weights (transition share of the captured pose included); the
//    channels of all instances share their keys (one sampler per track), as the
//    models share their animation set.
// The program prints ours/peer time ratios after the table, and checks first that a
// model and the osgAnimation targets pose the joints alike.
//
// Instructions per model and frame (with and without the motion filter), and per
// node of construction (clean-up and boxes of a 500-node model), repeatable under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_model_animation --instructions [frames]
// Each phase dumps its own counts, named after the phase; the program prints what to
// divide each dump's Ir by.
#include "bench/support/RatioReporter.h"
#include "bench/support/SkinnedCharacter.h"
#include "engine/device/VezirariDevice.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "game/app/Application.h"
#include "game/app/GameState.h"
#include "game/io/FileManager.h"
#include "game/world/SceneAnimationSet.h"
#include "game/world/SceneObject.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/AssetAnimationFixtures.h"
#include "tools/writers/GameDataWriter.h"

#include <osgAnimation/Channel>
#include <osgAnimation/Target>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ruv;
using kvtest::BdaeWriter;

namespace
{

const u32 kModels = 20;
const int kStepMs = 16;
//! Milliseconds per key: the character's keys are frames at 25 per second.
const f32 kKeyMs = 1000.f / kvbench::kCharacterFramesPerSecond;
const f32 kWalkShare = 0.6f, kRunShare = 0.4f;
//! A transition that outlasts every run, entered half way: the captured pose keeps
//! about half the weight throughout (osgAnimation skips shares below 1e-4).
const int kBlendMs = 1 << 28;
//! Nodes of the construction model.
const u32 kConstructionNodes = 500;

const kvtest::SkinnedMeshDesc& desc()
{
	static const kvtest::SkinnedMeshDesc d = kvbench::character();
	return d;
}

//! The key of joint j's track at index k of walk (run plays the keys backwards).
u32 keyIndex(u32 k, bool run) { return run ? kvbench::kCharacterKeys - 1 - k : k; }

//! The character's skeleton as nested asset nodes "joint<j>" at their rest translations.
BdaeWriter::Node jointNode(u32 j)
{
	const kvtest::SkinJointDesc& jd = desc().joints[j];
	std::vector<BdaeWriter::Node> children;
	for (u32 c = 0; c < desc().joints.size(); ++c)
		if (c != j && desc().joints[c].parent == (int32_t)j)
			children.push_back(jointNode(c));
	// ids as exporters write them, the form channels address and the motion filter matches
	BdaeWriter::Node n = kvtest::assets::node(jd.name + "-node", {}, children);
	n.name = jd.name;
	for (int i = 0; i < 3; ++i)
		n.translation[i] = jd.local[12 + i];
	return n;
}

std::string modelFile()
{
	BdaeWriter w;
	w.withScene({jointNode(0)});
	const std::vector<uint8_t> b = w.build();
	return std::string(b.begin(), b.end());
}

std::string animationFile(bool run)
{
	BdaeWriter w;
	for (const kvtest::SkinJointDesc& jd : desc().joints)
	{
		std::vector<int32_t> times;
		std::vector<float> moves, turns, sizes;
		for (u32 k = 0; k < jd.positions.size(); ++k)
		{
			const u32 i = keyIndex(k, run);
			times.push_back((int32_t)std::lround(jd.positions[k].frame * kKeyMs));
			moves.insert(moves.end(), jd.positions[i].v, jd.positions[i].v + 3);
			turns.insert(turns.end(), jd.rotations[i].v, jd.rotations[i].v + 4);
			sizes.insert(sizes.end(), jd.scales[i].v, jd.scales[i].v + 3);
		}
		w.animations.push_back(kvtest::assets::keyed(jd.name + "-node", 1, times, moves));
		w.animations.push_back(kvtest::assets::keyed(jd.name + "-node", 5, times, turns));
		w.animations.push_back(kvtest::assets::keyed(jd.name + "-node", 10, times, sizes));
	}
	const std::vector<uint8_t> b = w.build();
	return std::string(b.begin(), b.end());
}

//! A model of kConstructionNodes nodes the way exporters write them: each named
//! group holds a mesh-less pivot, a bone end and an unnamed group with a child.
std::string constructionFile()
{
	std::vector<BdaeWriter::Node> top;
	for (u32 i = 0; i < kConstructionNodes / 5; ++i)
	{
		BdaeWriter::Node inner = kvtest::assets::node("leaf" + std::to_string(i));
		inner.translation[0] = (f32)i;
		BdaeWriter::Node unnamed = kvtest::assets::node("g" + std::to_string(i), {}, {inner});
		unnamed.name.clear();
		unnamed.translation[1] = 1;
		top.push_back(kvtest::assets::node("part" + std::to_string(i), {},
			{kvtest::assets::node("p" + std::to_string(i) + "_PIVOT"), kvtest::assets::node("Bone_" + std::to_string(i)),
				unnamed}));
	}
	BdaeWriter w;
	w.withScene(top);
	const std::vector<uint8_t> b = w.build();
	return std::string(b.begin(), b.end());
}

class BenchApplication : public Application
{
public:
	GameState* GetCurrentState() override { return nullptr; }
};

//! A content folder with the character (id 0), its animations (1, 2) and the
//! construction model (3), the application's file system on it and a null device.
struct SContent
{
	SContent()
	{
		char dir[] = "/tmp/kvbench-models-XXXXXX";
		if (!mkdtemp(dir) || chdir(dir) != 0)
			std::abort();
		Dir = dir;
		mkdir("data", 0755);
		mkdir("data/models", 0755);
		mkdir("data/anims", 0755);
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", dir);
		kvtest::ResourceTableWriter table;
		table.add("data/models/character.bdae").add("data/anims/walk.bdae").add("data/anims/run.bdae");
		table.add("data/models/exported.bdae");
		kvtest::writeFileBytes("data/Res.array", table.build());
		kvtest::writeFileBytes("data/models/character.bdae", modelFile());
		kvtest::writeFileBytes("data/anims/walk.bdae", animationFile(false));
		kvtest::writeFileBytes("data/anims/run.bdae", animationFile(true));
		kvtest::writeFileBytes("data/models/exported.bdae", constructionFile());
		// the device opens SDL: never a window or a terminal driver
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		App = new BenchApplication();
		App->InitRiruPre(nullptr, 0, 0, 320, 480);
		FileManager::Init();
		SVezirariCreationParameters p;
		p.DriverType = video::EDT_NULL;
		p.WindowSize = core::dimension2d<s32>(64, 64);
		Device = createDeviceEx(p);
		if (!Device)
			std::abort();
		App->Init(Device);
	}
	~SContent()
	{
		SceneAnimationSet::ClearAnimationSets();
		Device->drop();
		FileManager::Destroy();
		delete App;
		std::system(("rm -rf " + Dir).c_str());
	}
	SContent(const SContent&) = delete;
	SContent& operator=(const SContent&) = delete;

	std::string Dir;
	BenchApplication* App;
	VezirariDevice* Device;
};

SContent& content()
{
	static SContent c;
	return c;
}

//! Models playing walk + run during a transition from the pose at 16 ms of walk.
struct SModels
{
	explicit SModels(u32 count, bool filter = false)
	{
		for (u32 i = 0; i < count; ++i)
		{
			std::unique_ptr<SceneObject> m(new SceneObject(0));
			const int walk = m->FindAndLoadAnim("walk_bdae");
			const int run = m->FindAndLoadAnim("run_bdae");
			m->animationSet->Compile();
			m->InitAnimators(true, true);
			if (filter)
			{
				m->InitMotion("joint0", false, 0);
				m->SetMotionFilterEnabled(true);
			}
			m->SwitchAnim(walk, 0, true);
			m->Update(kStepMs);
			m->SwitchAnim(m->FindMixedAnim(walk, run), kBlendMs, false);
			m->transitionTimeLeft = kBlendMs / 2;
			m->SetMixedAnimWeight(0, kWalkShare, kRunShare);
			Models.push_back(std::move(m));
		}
	}

	void frame()
	{
		for (std::unique_ptr<SceneObject>& m : Models)
			m->Update(kStepMs);
	}

	std::vector<std::unique_ptr<SceneObject>> Models;
};

//! osgAnimation's side: per instance and joint, the walk and run channels of
//! position, rotation and scale sampled into shared targets with the model's
//! weights, the captured pose joining as a third value.
struct SOsgModels
{
	struct SJoint
	{
		osg::ref_ptr<osgAnimation::Vec3LinearChannel> Position[2], Scale[2];
		osg::ref_ptr<osgAnimation::QuatSphericalLinearChannel> Rotation[2];
		osg::Vec3 CapturedPosition, CapturedScale;
		osg::Quat CapturedRotation;
	};

	//! One joint's keys of walk (side 0) and run (side 1), shared by every instance
	//! as the model's animation set shares its keys.
	struct SSamplers
	{
		osg::ref_ptr<osgAnimation::Vec3LinearSampler> Position[2], Scale[2];
		osg::ref_ptr<osgAnimation::QuatSphericalLinearSampler> Rotation[2];
	};

	static const std::vector<SSamplers>& samplers()
	{
		static std::vector<SSamplers> all;
		if (!all.empty())
			return all;
		for (const kvtest::SkinJointDesc& jd : desc().joints)
		{
			SSamplers j;
			for (int side = 0; side < 2; ++side)
			{
				j.Position[side] = new osgAnimation::Vec3LinearSampler;
				j.Rotation[side] = new osgAnimation::QuatSphericalLinearSampler;
				j.Scale[side] = new osgAnimation::Vec3LinearSampler;
				for (u32 k = 0; k < jd.positions.size(); ++k)
				{
					const u32 i = keyIndex(k, side == 1);
					const f64 t = std::lround(jd.positions[k].frame * kKeyMs) / 1000.0;
					const f32* p = jd.positions[i].v;
					const f32* r = jd.rotations[i].v;
					const f32* s = jd.scales[i].v;
					j.Position[side]->getOrCreateKeyframeContainer()->push_back(
						osgAnimation::Vec3Keyframe(t, osg::Vec3(p[0], p[1], p[2])));
					j.Rotation[side]->getOrCreateKeyframeContainer()->push_back(
						osgAnimation::QuatKeyframe(t, osg::Quat(r[0], r[1], r[2], r[3])));
					j.Scale[side]->getOrCreateKeyframeContainer()->push_back(
						osgAnimation::Vec3Keyframe(t, osg::Vec3(s[0], s[1], s[2])));
				}
			}
			all.push_back(j);
		}
		return all;
	}

	explicit SOsgModels(u32 count) : Instances(count)
	{
		for (std::vector<SJoint>& joints : Instances)
			for (const SSamplers& keys : samplers())
			{
				SJoint j;
				// the two sides of a value blend into one target
				j.Position[0] = new osgAnimation::Vec3LinearChannel(keys.Position[0].get());
				j.Rotation[0] = new osgAnimation::QuatSphericalLinearChannel(keys.Rotation[0].get());
				j.Scale[0] = new osgAnimation::Vec3LinearChannel(keys.Scale[0].get());
				j.Position[1] =
					new osgAnimation::Vec3LinearChannel(keys.Position[1].get(), j.Position[0]->getTargetTyped());
				j.Rotation[1] = new osgAnimation::QuatSphericalLinearChannel(
					keys.Rotation[1].get(), j.Rotation[0]->getTargetTyped());
				j.Scale[1] = new osgAnimation::Vec3LinearChannel(keys.Scale[1].get(), j.Scale[0]->getTargetTyped());
				// the pose at the switch: walk at 16 ms
				j.Position[0]->update(kStepMs / 1000.0, 1.f, 0);
				j.Rotation[0]->update(kStepMs / 1000.0, 1.f, 0);
				j.Scale[0]->update(kStepMs / 1000.0, 1.f, 0);
				j.CapturedPosition = target(j.Position[0])->getValue();
				j.CapturedRotation = target(j.Rotation[0])->getValue();
				j.CapturedScale = target(j.Scale[0])->getValue();
				joints.push_back(j);
			}
	}

	template <class C>
	static typename C::TargetType* target(const osg::ref_ptr<C>& c)
	{
		return c->getTargetTyped();
	}

	void frame()
	{
		Ms += kStepMs;
		Left -= kStepMs;
		// the transition's shares as the model steps them: [1 - x, x], x the captured pose's
		const f32 x = (f32)Left / (f32)kBlendMs;
		const f32 walk = (1 - x) * kWalkShare, run = (1 - x) * kRunShare;
		const f64 t = std::fmod((f64)Ms, (f64)LengthMs) / 1000.0;
		for (std::vector<SJoint>& joints : Instances)
			for (SJoint& j : joints)
			{
				target(j.Position[0])->reset();
				target(j.Rotation[0])->reset();
				target(j.Scale[0])->reset();
				target(j.Position[0])->update(x, j.CapturedPosition, 0);
				target(j.Rotation[0])->update(x, j.CapturedRotation, 0);
				target(j.Scale[0])->update(x, j.CapturedScale, 0);
				j.Position[0]->update(t, walk, 0);
				j.Rotation[0]->update(t, walk, 0);
				j.Scale[0]->update(t, walk, 0);
				j.Position[1]->update(t, run, 0);
				j.Rotation[1]->update(t, run, 0);
				j.Scale[1]->update(t, run, 0);
			}
	}

	std::vector<std::vector<SJoint>> Instances;
	int Ms = kStepMs;
	int Left = kBlendMs / 2;
	int LengthMs = (int)std::lround((f32)(kvbench::kCharacterKeys - 1) * kKeyMs);
};

// ---- benchmarks

void BM_Models(benchmark::State& state)
{
	SModels s((u32)state.range(0));
	for (auto _ : state)
		s.frame();
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Osg(benchmark::State& state)
{
	SOsgModels o((u32)state.range(0));
	for (auto _ : state)
	{
		o.frame();
		benchmark::DoNotOptimize(SOsgModels::target(o.Instances[0][5].Position[0])->getValue());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

//! A model and the osgAnimation targets place the joints alike over some frames;
//! prints the largest difference of a joint's position.
bool checkAgreement()
{
	SModels s(1);
	SOsgModels o(1);
	f32 error = 0.f;
	for (u32 i = 0; i < 60; ++i)
	{
		s.frame();
		o.frame();
		for (u32 j = 0; j < kvbench::kCharacterJoints; j += 3)
		{
			scene::ISceneNode* n = s.Models[0]->root->getSceneNodeFromName(desc().joints[j].name.c_str());
			if (!n)
				return false;
			const osg::Vec3 b = SOsgModels::target(o.Instances[0][j].Position[0])->getValue();
			error = std::max(error, (n->getPosition() - core::vector3df(b.x(), b.y(), b.z())).getLength());
		}
	}
	std::printf("largest joint position difference against osgAnimation: %.2g\n", error);
	return error < 1e-3f;
}

template <class T>
void countPhase(T& work, u32 frames, const char* name, u32 models)
{
	work.frame();
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (u32 i = 0; i < frames; ++i)
		work.frame();
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT(name);
	std::printf("%-16s %u frames of %u models: divide its Ir by %u for one model and frame\n", name, frames, models,
		frames * models);
}

int countInstructions(u32 frames)
{
	{
		SModels s(kModels);
		countPhase(s, frames, "models_mixed", kModels);
	}
	{
		SModels s(kModels, true);
		countPhase(s, frames, "models_filtered", kModels);
	}
	{
		SOsgModels o(kModels);
		countPhase(o, frames, "osg_mixed", kModels);
	}
	{
		// construction of a file already in the cache: the scene, clean-up and boxes
		delete new SceneObject(3);
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		SceneObject* m = new SceneObject(3);
		CALLGRIND_STOP_INSTRUMENTATION;
		CALLGRIND_DUMP_STATS_AT("construction");
		std::printf("%-16s 1 model of %u nodes: divide its Ir by %u for one node\n", "construction",
			kConstructionNodes, kConstructionNodes);
		delete m;
	}
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	os::Printer::setLogLevel(ELL_NONE);
	content();
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--instructions") == 0)
			return countInstructions(i + 1 < argc ? (u32)std::max(1, std::atoi(argv[i + 1])) : 10u);
	if (!checkAgreement())
	{
		std::printf("the model and osgAnimation disagree: the ratio would compare different work\n");
		return 1;
	}
	const s64 n = kModels;
	benchmark::RegisterBenchmark("mixed20/ours", BM_Models)->Arg(n)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("mixed20/osg", BM_Osg)->Arg(n)->Unit(benchmark::kMicrosecond);
	return kvbench::runWithRatios(argc, argv, "ours");
}
