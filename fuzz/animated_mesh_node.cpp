// Plays a decoded skinned mesh in an animated mesh node and runs a decoded sequence of
// node operations over it: loops, speeds, frames, transitions and joint modes, bones
// moved by hand or removed at any depth, clone-then-drop of the node, debug views, and
// animation and drawing at times before and after the node's start.
#include "engine/io/CFileSystem.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/skinned/CAnimatedMeshSceneNode.h"
#include "engine/skinned/IBoneSceneNode.h"
#include "engine/video/CNullDriver.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ruv;
using namespace ruv::scene;

namespace
{

//! The scene graph walks bones recursively: keep the joint tree shallow enough for the stack.
const uint32_t MaxJoints = 256;

class ClearingCallback : public IAnimationEndCallBack
{
public:
	void animationEnded(IAnimatedMeshSceneNode* node) override
	{
		if (++Calls % 3 == 0)
			node->setAnimationEndCallback(nullptr);
	}
	unsigned Calls = 0;
};

struct Ops
{
	const uint8_t* p;
	const uint8_t* end;
	bool more() const { return p < end; }
	uint8_t u8() { return p < end ? *p++ : 0; }
	int16_t s16() { return (int16_t)(u8() | (u8() << 8)); }
	f32 f()
	{
		uint32_t v = (uint32_t)u8() | ((uint32_t)u8() << 8) | ((uint32_t)u8() << 16) | ((uint32_t)u8() << 24);
		f32 x;
		std::memcpy(&x, &v, 4);
		return x;
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvtest::SkinnedMeshDesc desc;
	size_t used = 0;
	if (!kvtest::decodeSkinnedMesh(data, size, desc, &used))
		return 0;
	uint64_t joints = 0;
	for (const kvtest::SkinJointDesc& j : desc.joints)
		joints += j.repeat;
	if (joints > MaxJoints)
		return 0;

	os::Timer::setTime(100000);
	io::CFileSystem* fs = new (EMH_DEFAULT) io::CFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(64, 64));
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(driver, fs, nullptr);
	smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -20), core::vector3df(0, 0, 0));

	CSkinnedMesh* mesh = kvtest::buildSkinnedMesh(desc);
	mesh->finalize();
	CAnimatedMeshSceneNode* node = static_cast<CAnimatedMeshSceneNode*>(smgr->addAnimatedMeshSceneNode(mesh));
	mesh->drop();
	ClearingCallback* callback = new (EMH_DEFAULT) ClearingCallback();

	Ops ops{data + used, data + size};
	for (unsigned step = 0; ops.more() && step < 4096; ++step)
	{
		switch (ops.u8() % 20)
		{
		case 0:
			node->setFrameLoop(ops.s16(), ops.s16());
			break;
		case 1:
			node->setAnimationSpeed(ops.f());
			break;
		case 2:
			node->setCurrentFrame(ops.f());
			break;
		case 3:
			node->setLoopMode(ops.u8() & 1);
			break;
		case 4:
			node->setTransitionTime(ops.f());
			break;
		case 5:
			node->setJointMode((E_JOINT_UPDATE_ON_RENDER)(ops.u8() % 3));
			break;
		case 6:
			node->animateJoints(ops.u8() & 1);
			break;
		case 7:
		{
			// a bone leaves whatever parent it has, the node or a bone at any depth
			IBoneSceneNode* bone = node->getJointNode((u32)ops.u8());
			if (bone && bone->getParent())
				bone->getParent()->removeChild(bone);
			break;
		}
		case 8:
		{
			ISceneNode* copy = node->clone();
			if (!copy)
				break;
			smgr->getRootSceneNode()->addChild(copy);
			copy->drop();
			node->remove();
			node = static_cast<CAnimatedMeshSceneNode*>(copy);
			break;
		}
		case 9:
			smgr->update((f32)ops.s16() * 7.f);
			break;
		case 10:
			smgr->drawAll();
			break;
		case 11:
		{
			const u32 j = ops.u8();
			node->getJointNode(mesh->getJointName(j));
			break;
		}
		case 12:
			node->setDebugDataVisible(ops.u8());
			break;
		case 13:
			node->setRenderFromIdentity(ops.u8() & 1);
			break;
		case 14:
			if (IBoneSceneNode* bone = node->getJointNode((u32)ops.u8()))
			{
				bone->setPosition(core::vector3df(ops.f(), ops.f(), ops.f()));
				bone->setRotation(core::quaternion(ops.f(), ops.f(), ops.f(), ops.f()));
				bone->setSkinningSpace((E_BONE_SKINNING_SPACE)(ops.u8() & 1));
			}
			break;
		case 15:
			node->setAnimationEndCallback(ops.u8() & 1 ? callback : nullptr);
			break;
		case 16:
			node->OnAnimate(node->getStartTime() + (u32)(s32)ops.s16());
			break;
		case 17:
			node->setVisible(ops.u8() & 1);
			break;
		case 18:
			node->getMD3TagTransformation("");
			node->updateAbsolutePosition(true);
			break;
		default:
			node->addShadowVolumeSceneNode();
			break;
		}
	}
	callback->drop();
	smgr->drop();
	driver->drop();
	fs->drop();
	return 0;
}
