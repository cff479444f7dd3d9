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
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <osg/FrameStamp>
#include <osg/Geode>
#include <osgAnimation/BasicAnimationManager>
#include <osgAnimation/Bone>
#include <osgAnimation/Channel>
#include <osgAnimation/RigGeometry>
#include <osgAnimation/RigTransformSoftware>
#include <osgAnimation/Skeleton>
#include <osgAnimation/StackedQuaternionElement>
#include <osgAnimation/StackedScaleElement>
#include <osgAnimation/StackedTranslateElement>
#include <osgAnimation/UpdateBone>
#include <osgUtil/UpdateVisitor>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{
const u32 kJoints = 60;
const u32 kVertices = 5000;
const u32 kWeights = 4;
const u32 kKeys = 100;
const f32 kFramesPerSecond = 25.f;
//! The frame step of consecutive benchmark iterations: never a whole key apart.
const f32 kStep = 0.37f;

u32 parentOf(u32 j)
{
	return j == 0 ? 0 : (j - 1) / 3;
}

f32 wave(u32 j, u32 k, f32 phase)
{
	return std::sin(0.17f * (f32)k + 0.7f * (f32)j + phase);
}

//! The character: a three-way tree of joints, keyed tracks that never repeat a value,
//! and vertices whose four weights differ from vertex to vertex.
kvtest::SkinnedMeshDesc character()
{
	kvtest::SkinnedMeshDesc d;
	d.updateNormals = true;
	d.buffers.resize(1);
	for (u32 v = 0; v < kVertices; ++v)
	{
		kvtest::SkinVertex sv;
		sv.pos[0] = 0.3f * std::sin(0.011f * v);
		sv.pos[1] = 0.002f * v;
		sv.pos[2] = 0.3f * std::cos(0.013f * v);
		sv.normal[0] = std::sin(0.011f * v);
		sv.normal[1] = 0.f;
		sv.normal[2] = std::cos(0.011f * v);
		d.buffers[0].vertices.push_back(sv);
	}
	for (u32 j = 0; j < kJoints; ++j)
	{
		kvtest::SkinJointDesc& joint = d.joint("joint" + std::to_string(j), j == 0 ? -1 : (s32)parentOf(j));
		core::matrix4 local;
		local.setTranslation(core::vector3d<f32>(0.05f * (f32)(j % 3) - 0.05f, 0.1f, 0.f));
		joint.setLocal(local);
		for (u32 k = 0; k < kKeys; ++k)
		{
			const f32 frame = (f32)k;
			joint.position(frame, 0.05f * (f32)(j % 3) - 0.05f + 0.01f * wave(j, k, 0.f), 0.1f, 0.01f * wave(j, k, 1.f));
			core::quaternion q;
			q.set(0.3f * wave(j, k, 2.f), 0.3f * wave(j, k, 3.f), 0.3f * wave(j, k, 4.f));
			joint.rotation(frame, q);
			const f32 s = 1.f + 0.05f * wave(j, k, 5.f);
			joint.scale(frame, s, s, s);
		}
	}
	for (u32 v = 0; v < kVertices; ++v)
	{
		const u32 first = (v * 7) % kJoints;
		const f32 a = 0.4f + 0.05f * std::sin(0.05f * v);
		const f32 shares[kWeights] = {a, 0.3f, 0.15f, 0.55f - a};
		for (u32 w = 0; w < kWeights; ++w)
			d.joints[(first + w * 13) % kJoints].weight(0, v, shares[w]);
	}
	return d;
}

CSkinnedMesh* buildOurs()
{
	CSkinnedMesh* m = kvtest::buildSkinnedMesh(character());
	m->finalize();
	return m;
}

// ---- the osgAnimation rig ----

osg::Quat osgQuat(const kvtest::SkinKey& k)
{
	// the mesh's rotation matrix is the transpose of osg's for the same quaternion
	return osg::Quat(-k.v[0], -k.v[1], -k.v[2], k.v[3]);
}

struct OsgRig
{
	osg::ref_ptr<osg::Group> Root;
	osg::ref_ptr<osgAnimation::RigGeometry> Rig;
	osg::ref_ptr<osg::FrameStamp> Stamp;
	osgUtil::UpdateVisitor Update;

	OsgRig(const kvtest::SkinnedMeshDesc& d, const CSkinnedMesh& ours)
	{
		Root = new osg::Group;
		osg::ref_ptr<osgAnimation::Skeleton> skeleton = new osgAnimation::Skeleton;
		skeleton->setDefaultUpdateCallback();
		Root->addChild(skeleton);

		osg::ref_ptr<osgAnimation::Animation> animation = new osgAnimation::Animation;
		std::vector<osgAnimation::Bone*> bones;
		for (u32 j = 0; j < d.joints.size(); ++j)
		{
			const kvtest::SkinJointDesc& jd = d.joints[j];
			osgAnimation::Bone* bone = new osgAnimation::Bone(jd.name);
			bone->setInvBindMatrixInSkeletonSpace(
				osg::Matrix(ours.getAllJoints()[j]->GlobalInverseMatrix.pointer()));
			osgAnimation::UpdateBone* update = new osgAnimation::UpdateBone(jd.name);
			update->getStackedTransforms().push_back(new osgAnimation::StackedTranslateElement(
				"translate", osg::Vec3(jd.local[12], jd.local[13], jd.local[14])));
			update->getStackedTransforms().push_back(new osgAnimation::StackedQuaternionElement("quaternion"));
			update->getStackedTransforms().push_back(new osgAnimation::StackedScaleElement("scale"));
			bone->setUpdateCallback(update);
			if (j == 0)
				skeleton->addChild(bone);
			else
				bones[jd.parent]->addChild(bone);
			bones.push_back(bone);

			osgAnimation::Vec3LinearChannel* position = new osgAnimation::Vec3LinearChannel;
			position->setName("translate");
			position->setTargetName(jd.name);
			osgAnimation::QuatSphericalLinearChannel* rotation = new osgAnimation::QuatSphericalLinearChannel;
			rotation->setName("quaternion");
			rotation->setTargetName(jd.name);
			osgAnimation::Vec3LinearChannel* scale = new osgAnimation::Vec3LinearChannel;
			scale->setName("scale");
			scale->setTargetName(jd.name);
			for (u32 k = 0; k < jd.positions.size(); ++k)
			{
				const f64 t = jd.positions[k].frame / kFramesPerSecond;
				const f32* p = jd.positions[k].v;
				position->getOrCreateSampler()->getOrCreateKeyframeContainer()->push_back(
					osgAnimation::Vec3Keyframe(t, osg::Vec3(p[0], p[1], p[2])));
				rotation->getOrCreateSampler()->getOrCreateKeyframeContainer()->push_back(
					osgAnimation::QuatKeyframe(t, osgQuat(jd.rotations[k])));
				const f32* s = jd.scales[k].v;
				scale->getOrCreateSampler()->getOrCreateKeyframeContainer()->push_back(
					osgAnimation::Vec3Keyframe(t, osg::Vec3(s[0], s[1], s[2])));
			}
			animation->addChannel(position);
			animation->addChannel(rotation);
			animation->addChannel(scale);
		}
		animation->setPlayMode(osgAnimation::Animation::LOOP);

		osg::ref_ptr<osg::Geometry> source = new osg::Geometry;
		osg::ref_ptr<osg::Vec3Array> positions = new osg::Vec3Array;
		osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
		for (const kvtest::SkinVertex& v : d.buffers[0].vertices)
		{
			positions->push_back(osg::Vec3(v.pos[0], v.pos[1], v.pos[2]));
			normals->push_back(osg::Vec3(v.normal[0], v.normal[1], v.normal[2]));
		}
		source->setVertexArray(positions);
		source->setNormalArray(normals, osg::Array::BIND_PER_VERTEX);
		source->addPrimitiveSet(new osg::DrawArrays(GL_POINTS, 0, (GLsizei)positions->size()));

		// the weights as the mesh holds them after finalisation, so both blend the same shares
		osg::ref_ptr<osgAnimation::VertexInfluenceMap> influences = new osgAnimation::VertexInfluenceMap;
		for (u32 j = 0; j < ours.getAllJoints().size(); ++j)
		{
			const ISkinnedMesh::SJoint* joint = ours.getAllJoints()[j];
			osgAnimation::VertexInfluence& vi = (*influences)[joint->Name.c_str()];
			vi.setName(joint->Name.c_str());
			for (u32 w = 0; w < joint->Weights.size(); ++w)
				vi.push_back(osgAnimation::VertexIndexWeight(joint->Weights[w].VertexIndex, joint->Weights[w].Strength));
		}

		Rig = new osgAnimation::RigGeometry;
		Rig->setSourceGeometry(source);
		Rig->copyFrom(*source);
		Rig->setInfluenceMap(influences);
		Rig->setRigTransformImplementation(new osgAnimation::RigTransformSoftware);
		Rig->setUpdateCallback(new osgAnimation::UpdateRigGeometry);
		Rig->setUseDisplayList(false);
		Rig->setDataVariance(osg::Object::DYNAMIC);
		osg::ref_ptr<osg::Geode> geode = new osg::Geode;
		geode->addDrawable(Rig);
		skeleton->addChild(geode);

		osg::ref_ptr<osgAnimation::BasicAnimationManager> manager = new osgAnimation::BasicAnimationManager;
		manager->registerAnimation(animation);
		Root->setUpdateCallback(manager);
		manager->playAnimation(animation);

		Stamp = new osg::FrameStamp;
		Update.setFrameStamp(Stamp);
		frame(0.f);
	}

	void frame(f32 frame)
	{
		Stamp->setFrameNumber(Stamp->getFrameNumber() + 1);
		Stamp->setSimulationTime(frame / kFramesPerSecond);
		Update.reset();
		Root->accept(Update);
	}

	osg::Vec3 position(u32 v) const
	{
		return (*static_cast<const osg::Vec3Array*>(Rig->getVertexArray()))[v];
	}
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
	OsgRig rig(character(), *ours);
	ours->drop();
	u64 i = 0;
	for (auto _ : state)
	{
		rig.frame(frameAt(i++));
		benchmark::DoNotOptimize(rig.Rig->getVertexArray());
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
	OsgRig rig(character(), *ours);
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
