#include "bench/support/SkinnedCharacter.h"

#include "engine/skinned/CSkinnedMesh.h"

#include <osg/Geode>
#include <osgAnimation/BasicAnimationManager>
#include <osgAnimation/Bone>
#include <osgAnimation/Channel>
#include <osgAnimation/RigTransformSoftware>
#include <osgAnimation/Skeleton>
#include <osgAnimation/StackedQuaternionElement>
#include <osgAnimation/StackedScaleElement>
#include <osgAnimation/StackedTranslateElement>
#include <osgAnimation/UpdateBone>

#include <cmath>
#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace kvbench
{

namespace
{
u32 parentOf(u32 j)
{
	return j == 0 ? 0 : (j - 1) / 3;
}

f32 wave(u32 j, u32 k, f32 phase)
{
	return std::sin(0.17f * (f32)k + 0.7f * (f32)j + phase);
}

osg::Quat osgQuat(const kvtest::SkinKey& k)
{
	// the mesh's rotation matrix is the transpose of osg's for the same quaternion
	return osg::Quat(-k.v[0], -k.v[1], -k.v[2], k.v[3]);
}
} // namespace

kvtest::SkinnedMeshDesc character(bool triangles)
{
	kvtest::SkinnedMeshDesc d;
	d.updateNormals = true;
	d.buffers.resize(1);
	for (u32 v = 0; v < kCharacterVertices; ++v)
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
	if (triangles)
	{
		for (u32 v = 0; v + 2 < kCharacterVertices; ++v)
		{
			d.buffers[0].indices.push_back((uint16_t)v);
			d.buffers[0].indices.push_back((uint16_t)(v + 1 + (v & 1)));
			d.buffers[0].indices.push_back((uint16_t)(v + 2 - (v & 1)));
		}
	}
	for (u32 j = 0; j < kCharacterJoints; ++j)
	{
		kvtest::SkinJointDesc& joint = d.joint("joint" + std::to_string(j), j == 0 ? -1 : (s32)parentOf(j));
		core::matrix4 local;
		local.setTranslation(core::vector3d<f32>(0.05f * (f32)(j % 3) - 0.05f, 0.1f, 0.f));
		joint.setLocal(local);
		for (u32 k = 0; k < kCharacterKeys; ++k)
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
	for (u32 v = 0; v < kCharacterVertices; ++v)
	{
		const u32 first = (v * 7) % kCharacterJoints;
		const f32 a = 0.4f + 0.05f * std::sin(0.05f * v);
		const f32 shares[kCharacterWeights] = {a, 0.3f, 0.15f, 0.55f - a};
		for (u32 w = 0; w < kCharacterWeights; ++w)
			d.joints[(first + w * 13) % kCharacterJoints].weight(0, v, shares[w]);
	}
	return d;
}

CSkinnedMesh* buildCharacter(const kvtest::SkinnedMeshDesc& d)
{
	CSkinnedMesh* m = kvtest::buildSkinnedMesh(d);
	m->finalize();
	return m;
}

OsgCharacter::OsgCharacter(const kvtest::SkinnedMeshDesc& d, const CSkinnedMesh& ours)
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
		bone->setInvBindMatrixInSkeletonSpace(osg::Matrix(ours.getAllJoints()[j]->GlobalInverseMatrix.pointer()));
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
			const f64 t = jd.positions[k].frame / kCharacterFramesPerSecond;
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
}

osg::Vec3 OsgCharacter::position(u32 v) const
{
	return (*static_cast<const osg::Vec3Array*>(Rig->getVertexArray()))[v];
}

OsgUpdater::OsgUpdater() : Stamp(new osg::FrameStamp)
{
	Update.setFrameStamp(Stamp);
}

void OsgUpdater::frame(osg::Node* root, f32 frame)
{
	Stamp->setFrameNumber(Stamp->getFrameNumber() + 1);
	Stamp->setSimulationTime(frame / kCharacterFramesPerSecond);
	Update.reset();
	root->accept(Update);
}

} // namespace kvbench
