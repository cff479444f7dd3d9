// A generated character (60 joints, 5,000 vertices of 4 weights each, 100 keys on each
// position, rotation and scale track), animated and skinned on the CPU:
//  - Frame/ours against Frame/osg: one frame is animateMesh plus skinMesh, beside an
//    osgAnimation rig with the same skeleton and channels skinned in software
//    (RigTransformSoftware), driven by one update traversal. Normals are skinned by both.
//  - Sample/ours against Sample/glm: sampling every joint's tracks and building its local
//    matrix, beside the same key lookup with glm::mix, glm::slerp and glm::mat4_cast.
// The program prints ours/peer time ratios after the table, and checks first that both
// sides of each pair pose the character alike.
//
// Instructions per weighted vertex, repeatable under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_skinned_mesh --instructions
#include "bench/support/RatioReporter.h"
#include "bench/support/SkinnedCharacter.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{
const u32 kJoints = kvbench::kCharacterJoints;
const u32 kVertices = kvbench::kCharacterVertices;
const u32 kWeights = kvbench::kCharacterWeights;
const u32 kKeys = kvbench::kCharacterKeys;
//! The frame step of consecutive benchmark iterations: never a whole key apart.
const f32 kStep = 0.37f;

CSkinnedMesh* buildOurs()
{
	return kvbench::buildCharacter(kvbench::character());
}

//! The osgAnimation character, updated alone.
struct OsgRig
{
	kvbench::OsgCharacter Character;
	kvbench::OsgUpdater Updater;

	explicit OsgRig(const CSkinnedMesh& ours) : Character(kvbench::character(), ours) { frame(0.f); }
	void frame(f32 frame) { Updater.frame(Character.Root.get(), frame); }
	osg::Vec3 position(u32 v) const { return Character.position(v); }
	const osg::Array* vertices() const { return Character.Rig->getVertexArray(); }
};

// ---- the GLM sampler ----

struct GlmTrack
{
	std::vector<f32> Frames;
	std::vector<glm::vec3> Values;
	std::vector<glm::quat> Rotations;
};

struct GlmJoint
{
	GlmTrack Position, Scale, Rotation;
	s32 PositionHint = -1, ScaleHint = -1, RotationHint = -1;
	glm::vec3 P, S;
	glm::quat R;
	glm::mat4 Local;
};

s32 glmFind(const std::vector<f32>& f, f32 frame, s32& hint)
{
	const s32 n = (s32)f.size();
	if (hint >= 0 && hint < n)
	{
		if (hint > 0 && f[hint - 1] < frame && frame <= f[hint])
			return hint;
		if (hint + 1 < n && f[hint] < frame && frame <= f[hint + 1])
			return ++hint;
	}
	for (s32 i = 0; i < n; ++i)
		if (f[i] >= frame)
			return hint = i;
	return -1;
}

//! The key share of the frame between key i - 1 and key i, 0 at key i - 1.
f32 share(const std::vector<f32>& f, s32 i, f32 frame)
{
	return (frame - f[i - 1]) / (f[i] - f[i - 1]);
}

struct GlmCharacter
{
	std::vector<GlmJoint> Joints;

	explicit GlmCharacter(const CSkinnedMesh& ours)
	{
		// the tracks as finalisation left them
		for (u32 j = 0; j < ours.getAllJoints().size(); ++j)
		{
			const ISkinnedMesh::SJoint* s = ours.getAllJoints()[j];
			GlmJoint g;
			for (u32 k = 0; k < s->PositionKeys.size(); ++k)
			{
				const core::vector3d<f32>& p = s->PositionKeys[k].Position;
				g.Position.Frames.push_back(s->PositionKeys[k].Frame);
				g.Position.Values.push_back(glm::vec3(p.X, p.Y, p.Z));
			}
			for (u32 k = 0; k < s->ScaleKeys.size(); ++k)
			{
				const core::vector3d<f32>& p = s->ScaleKeys[k].Scale;
				g.Scale.Frames.push_back(s->ScaleKeys[k].Frame);
				g.Scale.Values.push_back(glm::vec3(p.X, p.Y, p.Z));
			}
			for (u32 k = 0; k < s->RotationKeys.size(); ++k)
			{
				// the conjugate: glm's matrix of a quaternion is the transpose of the mesh's
				const core::quaternion& q = s->RotationKeys[k].Rotation;
				g.Rotation.Frames.push_back(s->RotationKeys[k].Frame);
				g.Rotation.Rotations.push_back(glm::quat(q.W, -q.X, -q.Y, -q.Z));
			}
			Joints.push_back(g);
		}
	}

	void sample(f32 frame)
	{
		for (GlmJoint& j : Joints)
		{
			s32 i = glmFind(j.Position.Frames, frame, j.PositionHint);
			if (i == 0)
				j.P = j.Position.Values[0];
			else if (i > 0)
				j.P = glm::mix(j.Position.Values[i - 1], j.Position.Values[i], share(j.Position.Frames, i, frame));
			i = glmFind(j.Scale.Frames, frame, j.ScaleHint);
			if (i == 0)
				j.S = j.Scale.Values[0];
			else if (i > 0)
				j.S = glm::mix(j.Scale.Values[i - 1], j.Scale.Values[i], share(j.Scale.Frames, i, frame));
			i = glmFind(j.Rotation.Frames, frame, j.RotationHint);
			if (i == 0)
				j.R = j.Rotation.Rotations[0];
			else if (i > 0)
				j.R = glm::slerp(
					j.Rotation.Rotations[i - 1], j.Rotation.Rotations[i], share(j.Rotation.Frames, i, frame));

			glm::mat4 m = glm::mat4_cast(j.R);
			m[0] *= j.S.x;
			m[1] *= j.S.y;
			m[2] *= j.S.z;
			m[3] = glm::vec4(j.P, 1.f);
			j.Local = m;
		}
	}
};

f32 frameAt(u64 i)
{
	return std::fmod(kStep * (f32)(i + 1), (f32)(kKeys - 1));
}

// ---- benchmarks ----

void BM_FrameOurs(benchmark::State& state)
{
	CSkinnedMesh* m = buildOurs();
	u64 i = 0;
	for (auto _ : state)
	{
		m->animateMesh(frameAt(i++), 1.f);
		m->skinMesh();
		benchmark::DoNotOptimize(m->getMeshBuffers()[0]->getVertices());
	}
	state.SetItemsProcessed(state.iterations() * kVertices);
	m->drop();
}

void BM_FrameOsg(benchmark::State& state)
{
	CSkinnedMesh* ours = buildOurs();
	OsgRig rig(*ours);
	ours->drop();
	u64 i = 0;
	for (auto _ : state)
	{
		rig.frame(frameAt(i++));
		benchmark::DoNotOptimize(rig.vertices());
	}
	state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_SampleOurs(benchmark::State& state)
{
	CSkinnedMesh* m = buildOurs();
	u64 i = 0;
	for (auto _ : state)
	{
		m->animateMesh(frameAt(i++), 1.f);
		benchmark::DoNotOptimize(m->getAllJoints()[kJoints - 1]->LocalAnimatedMatrix.pointer());
	}
	state.SetItemsProcessed(state.iterations() * kJoints);
	m->drop();
}

void BM_SampleGlm(benchmark::State& state)
{
	CSkinnedMesh* ours = buildOurs();
	GlmCharacter g(*ours);
	ours->drop();
	u64 i = 0;
	for (auto _ : state)
	{
		g.sample(frameAt(i++));
		benchmark::DoNotOptimize(&g.Joints[kJoints - 1].Local);
	}
	state.SetItemsProcessed(state.iterations() * kJoints);
}

//! Both sides of each pair pose the character alike; prints the largest differences.
bool checkAgreement()
{
	CSkinnedMesh* ours = buildOurs();
	OsgRig rig(*ours);
	GlmCharacter g(*ours);
	f32 vertexError = 0.f, matrixError = 0.f;
	for (u32 i = 0; i < 40; ++i)
	{
		const f32 frame = frameAt(i * 29);
		ours->animateMesh(frame, 1.f);
		ours->skinMesh();
		rig.frame(frame);
		g.sample(frame);
		for (u32 v = 0; v < kVertices; v += 7)
		{
			const core::vector3d<f32> a = *ours->getMeshBuffers()[0]->getPosition(v);
			const osg::Vec3 b = rig.position(v);
			vertexError = std::max(vertexError, (a - core::vector3d<f32>(b.x(), b.y(), b.z())).getLength());
		}
		for (u32 j = 0; j < kJoints; ++j)
		{
			const f32* a = ours->getAllJoints()[j]->LocalAnimatedMatrix.pointer();
			const f32* b = &g.Joints[j].Local[0][0];
			for (u32 e = 0; e < 16; ++e)
				matrixError = std::max(matrixError, std::fabs(a[e] - b[e]));
		}
	}
	ours->drop();
	std::printf("largest difference: vertex %.2g against osgAnimation, local matrix element %.2g against GLM\n",
		vertexError, matrixError);
	return vertexError < 1e-3f && matrixError < 1e-4f;
}

int countInstructions()
{
	CSkinnedMesh* m = buildOurs();
	const u32 frames = 100;
	m->animateMesh(frameAt(0), 1.f);
	m->skinMesh();
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (u32 i = 1; i <= frames; ++i)
	{
		m->animateMesh(frameAt(i), 1.f);
		m->skinMesh();
	}
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("skinned_frames");
	m->drop();
	std::printf("%u frames of %u vertices with %u weights each: divide the dumped Ir by %u for one weighted vertex\n",
		frames, kVertices, kWeights, frames * kVertices);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--instructions") == 0)
			return countInstructions();
	if (!checkAgreement())
	{
		std::printf("the two sides disagree: the ratios would compare different work\n");
		return 1;
	}
	benchmark::RegisterBenchmark("Frame/ours", BM_FrameOurs);
	benchmark::RegisterBenchmark("Frame/osg", BM_FrameOsg);
	benchmark::RegisterBenchmark("Sample/ours", BM_SampleOurs);
	benchmark::RegisterBenchmark("Sample/glm", BM_SampleGlm);
	return kvbench::runWithRatios(argc, argv, "ours");
}
