#include "engine/skinned/CAnimatedMeshSceneNode.h"

#include "engine/core/ruvMath.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/mesh/IMeshCache.h"
#include "engine/nodes/CShadowVolumeSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/IBoneSceneNode.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cmath>

namespace ruv
{
namespace scene
{

namespace
{
bool isTransparent(video::IVideoDriver* driver, const video::SMaterial& m)
{
	video::IMaterialRenderer* r = driver->getMaterialRenderer(m.getMaterialType());
	return r && r->isTransparent();
}

//! Milliseconds from a float that may be negative, huge, infinite or NaN (from a file):
//! truncated toward zero and saturated to 0 ... u32 max; NaN gives 0.
u32 saturatingMs(f32 x)
{
	if (!(x > 0.f))
		return 0;
	if (x >= 4294967295.f)
		return 0xFFFFFFFFu;
	return (u32)x;
}

bool speedIsZero(f32 fps)
{
	// NaN plays like a stopped clock rather than producing NaN frames
	return fps == 0.f || fps != fps;
}
} // namespace

CAnimatedMeshSceneNode::CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
	const core::quaternion& rotation, const core::vector3df& scale)
	: IAnimatedMeshSceneNode(id, position, rotation, scale), BoundingBox(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f),
	  Mesh(nullptr), SkinnedMesh(nullptr), StartTime(0), StartFrame(0), EndFrame(0), FramesPerSecond(0.025f),
	  FrameNr(0.f), JointMode(EJUOR_NONE), JointsCreated(false), TransitionTime(0), TransitionRate(0.f),
	  TransitionBlend(0.f), Looping(true), ReadOnlyMaterials(false), AnimationEndCallback(nullptr),
	  RenderCallCount(0), Shadow(nullptr), RenderFromIdentity(false)
{
	StartTime = os::Timer::getTime();
	setMesh(mesh);
}

CAnimatedMeshSceneNode::~CAnimatedMeshSceneNode()
{
	for (u32 i = 0; i < JointNodes.size(); ++i)
		if (JointNodes[i])
			JointNodes[i]->drop();
	if (Shadow)
		Shadow->drop();
	if (AnimationEndCallback)
		AnimationEndCallback->drop();
	if (Mesh)
		Mesh->drop();
}

// --- the clock

void CAnimatedMeshSceneNode::setCurrentFrame(f32 frame)
{
	if (frame != frame)
		frame = (f32)StartFrame;
	FrameNr = core::clamp(frame, (f32)StartFrame, (f32)EndFrame);
	const u32 now = os::Timer::getTime();
	// at speed 0 no earlier start shows the frame: the clock starts now
	if (speedIsZero(FramesPerSecond))
		StartTime = now;
	else
		StartTime = now - (u32)core::truncToS32((FrameNr - (f32)StartFrame) / FramesPerSecond);
	beginTransition();
}

bool CAnimatedMeshSceneNode::setFrameLoop(s32 begin, s32 end)
{
	// the loop is clamped to the mesh's frames; without one there is nothing to clamp to
	if (!Mesh)
		return true;
	const u32 frames = Mesh->getFrameCount();
	const s32 last = frames > 0x7FFFFFFFu ? 0x7FFFFFFE : (s32)frames - 1;
	if (end < begin)
	{
		StartFrame = core::clamp<s32>(end, 0, last);
		EndFrame = core::clamp<s32>(begin, StartFrame, last);
	}
	else
	{
		StartFrame = core::clamp<s32>(begin, 0, last);
		EndFrame = core::clamp<s32>(end, StartFrame, last);
	}
	setCurrentFrame((f32)StartFrame);
	return true;
}

void CAnimatedMeshSceneNode::setAnimationSpeed(f32 framesPerSecond)
{
	FramesPerSecond = framesPerSecond * 0.001f;
}

void CAnimatedMeshSceneNode::setAnimationEndCallback(IAnimationEndCallBack* callback)
{
	if (callback)
		callback->grab();
	if (AnimationEndCallback)
		AnimationEndCallback->drop();
	AnimationEndCallback = callback;
}

f32 CAnimatedMeshSceneNode::buildFrameNr(u32 timeMs)
{
	// the start comes from the engine timer, the time from the scene: a start still ahead
	// of the scene time counts as no time passed
	const s32 signedDt = (s32)(timeMs - StartTime);
	const u32 dt = signedDt > 0 ? (u32)signedDt : 0u;

	if (TransitionRate != 0.f)
	{
		TransitionBlend = TransitionRate * (f32)dt;
		if (TransitionBlend > 1.f)
		{
			TransitionRate = 0.f;
			TransitionBlend = 0.f;
		}
	}

	if (StartFrame == EndFrame || speedIsZero(FramesPerSecond))
		return (f32)StartFrame;

	const bool forward = FramesPerSecond > 0.f;
	if (Looping)
	{
		const s32 period = core::truncToS32((f32)(EndFrame - StartFrame) / FramesPerSecond);
		const u32 p = period < 0 ? (u32)(-(s64)period) : (u32)period;
		const f32 base = (f32)(forward ? StartFrame : EndFrame);
		// a loop shorter than a millisecond has no period to wrap by
		if (p == 0)
			return base;
		return base + FramesPerSecond * (f32)(dt % p);
	}

	f32 frame = forward ? (f32)StartFrame + FramesPerSecond * (f32)dt : (f32)EndFrame + FramesPerSecond * (f32)dt;
	// an infinite speed at no elapsed time gives no number
	if (frame != frame)
		frame = (f32)(forward ? StartFrame : EndFrame);
	const bool ended = forward ? frame > (f32)EndFrame : frame < (f32)StartFrame;
	if (!ended)
		return frame;
	frame = (f32)(forward ? EndFrame : StartFrame);
	if (AnimationEndCallback)
	{
		// the callback may drop the node or clear itself: both stay alive through the call
		IAnimationEndCallBack* callback = AnimationEndCallback;
		callback->grab();
		grab();
		callback->animationEnded(this);
		drop();
		callback->drop();
	}
	return frame;
}

void CAnimatedMeshSceneNode::OnAnimate(u32 timeMs)
{
	// the end callback may release the node's last outside reference
	grab();
	FrameNr = buildFrameNr(timeMs);
	if (Mesh && Mesh->getMeshType() != EAMT_SKINNED)
	{
		if (IMesh* m = Mesh->getMesh(core::truncToS32(FrameNr), 255, StartFrame, EndFrame))
			BoundingBox = m->getBoundingBox();
	}
	ISceneNode::OnAnimate(timeMs);
	drop();
}

// --- MD2 animations

bool CAnimatedMeshSceneNode::setMD2Animation(EMD2_ANIMATION_TYPE anim)
{
	if (!Mesh || Mesh->getMeshType() != EAMT_MD2)
		return false;
	// a type outside the table writes nothing: the current loop and speed stay
	s32 begin = StartFrame, end = EndFrame;
	s32 fps = core::truncToS32((f64)FramesPerSecond * 1000.0);
	static_cast<IAnimatedMeshMD2*>(Mesh)->getFrameLoop(anim, begin, end, fps);
	setAnimationSpeed((f32)fps);
	setFrameLoop(begin, end);
	return true;
}

bool CAnimatedMeshSceneNode::setMD2Animation(const c8* animationName)
{
	if (!Mesh || Mesh->getMeshType() != EAMT_MD2 || !animationName)
		return false;
	s32 begin = 0, end = 0, fps = 0;
	if (!static_cast<IAnimatedMeshMD2*>(Mesh)->getFrameLoop(animationName, begin, end, fps))
		return false;
	setAnimationSpeed((f32)fps);
	setFrameLoop(begin, end);
	return true;
}

// --- joints and transitions

void CAnimatedMeshSceneNode::checkJoints()
{
	if (!SkinnedMesh || JointsCreated)
		return;
	SkinnedMesh->createJoints(JointNodes, this, SceneManager);
	SkinnedMesh->recoverJointsFromMesh(JointNodes);
	JointMode = EJUOR_READ;
	JointsCreated = true;
}

void CAnimatedMeshSceneNode::setJointMode(E_JOINT_UPDATE_ON_RENDER mode)
{
	checkJoints();
	JointMode = mode;
}

void CAnimatedMeshSceneNode::setTransitionTime(f32 time)
{
	if (time == 0.f)
		return;
	checkJoints();
	setJointMode(EJUOR_CONTROL);
	TransitionTime = saturatingMs(std::floor(time * 1000.f));
}

void CAnimatedMeshSceneNode::beginTransition()
{
	if (!JointsCreated)
		return;
	if (TransitionTime == 0)
	{
		TransitionBlend = 0.f;
		return;
	}
	while (SavedJointMatrices.size() < JointNodes.size())
		SavedJointMatrices.push_back(core::matrix4());
	for (u32 i = 0; i < JointNodes.size(); ++i)
		if (JointNodes[i])
			SavedJointMatrices[i] = JointNodes[i]->getRelativeTransformation();
	TransitionRate = 1.f / (f32)TransitionTime;
	TransitionBlend = 0.f;
}

void CAnimatedMeshSceneNode::updateBoneSubtrees()
{
	for (u32 i = 0; i < JointNodes.size(); ++i)
		if (JointNodes[i] && JointNodes[i]->getParent() == this)
			JointNodes[i]->updateAbsolutePositionOfAllChildren();
}

void CAnimatedMeshSceneNode::animateJoints(bool calculateAbsolutePositions)
{
	checkJoints();
	if (!SkinnedMesh || !JointsCreated)
		return;
	const f32 frame = getFrameNr();
	SkinnedMesh->transferOnlyJointsHintsToMesh(JointNodes);
	SkinnedMesh->animateMesh(frame, 1.f);
	SkinnedMesh->recoverJointsFromMesh(JointNodes);

	if (TransitionRate != 0.f)
	{
		while (SavedJointMatrices.size() < JointNodes.size())
			SavedJointMatrices.push_back(core::matrix4());
		const f32 b = TransitionBlend;
		for (u32 i = 0; i < JointNodes.size(); ++i)
		{
			IBoneSceneNode* node = JointNodes[i];
			if (!node)
				continue;
			const core::matrix4& saved = SavedJointMatrices[i];
			const core::vector3df from = saved.getTranslation();
			node->setPosition(from + (node->getPosition() - from) * b);
			core::quaternion q;
			q.slerp(IBoneSceneNode::rotationOfMatrix(saved), node->getRotation(), b);
			node->setRotation(q);
		}
	}
	if (calculateAbsolutePositions)
		updateBoneSubtrees();
}

u32 CAnimatedMeshSceneNode::getJointCount() const
{
	return SkinnedMesh ? SkinnedMesh->getJointCount() : 0;
}

IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(u32 jointID)
{
	if (jointID >= JointNodes.size())
	{
		os::Printer::log("Joint not loaded into node", ELL_WARNING);
		return nullptr;
	}
	return JointNodes[jointID];
}

IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(const c8* jointName)
{
	if (!SkinnedMesh)
		return nullptr;
	checkJoints();
	const s32 n = jointName ? SkinnedMesh->getJointNumber(jointName) : -1;
	if (n == -1)
	{
		os::Printer::log("Joint with specified name not found in skinned mesh.", jointName ? jointName : "",
			ELL_WARNING);
		return nullptr;
	}
	if ((u32)n >= JointNodes.size())
	{
		os::Printer::log("Joint was found in mesh, but is not loaded into node", jointName, ELL_WARNING);
		return nullptr;
	}
	return getJointNode((u32)n);
}

// --- the scene graph

void CAnimatedMeshSceneNode::OnRegisterSceneNode()
{
	if (!isVisible())
		return;
	RenderCallCount = 0;
	ISceneManager* smgr = SceneManager;
	video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
	if (smgr && driver)
	{
		u32 solid = 0, transparent = 0;
		for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i)
		{
			if (isTransparent(driver, Materials[i]))
				++transparent;
			else
				++solid;
		}
		if (solid)
			smgr->registerNodeForRendering(this, nullptr, nullptr, ESNRP_SOLID, nullptr, RENDERING_LAYER_OF_NODE);
		if (transparent)
			smgr->registerNodeForRendering(this, nullptr, nullptr, ESNRP_TRANSPARENT, nullptr, RENDERING_LAYER_OF_NODE);
	}
	ISceneNode::OnRegisterSceneNode();
}

bool CAnimatedMeshSceneNode::removeChild(ISceneNode* child)
{
	if (child && child == Shadow)
	{
		Shadow->drop();
		Shadow = nullptr;
		return true;
	}
	if (!ISceneNode::removeChild(child))
		return false;
	if (JointsCreated)
	{
		for (u32 i = 0; i < JointNodes.size(); ++i)
		{
			if (JointNodes[i] != child)
				continue;
			JointNodes[i] = nullptr;
			child->drop();
			break;
		}
	}
	return true;
}

video::SMaterial* CAnimatedMeshSceneNode::getMaterial(u32 i)
{
	return i < Materials.size() ? &Materials[i] : ISceneNode::getMaterial(i);
}

const core::aabbox3df& CAnimatedMeshSceneNode::getBoundingBox() const
{
	return Mesh ? Mesh->getBoundingBox() : BoundingBox;
}

// --- the mesh

void CAnimatedMeshSceneNode::setMesh(IAnimatedMesh* mesh)
{
	if (!mesh)
		return;
	// taken before the old one goes, which may be the same mesh
	mesh->grab();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;
	SkinnedMesh = mesh->getMeshType() == EAMT_SKINNED ? dynamic_cast<CSkinnedMesh*>(mesh) : nullptr;
	BoundingBox = mesh->getBoundingBox();

	if (IMesh* f0 = mesh->getMesh(0, 0, -1, -1))
	{
		Materials.clear();
		video::SMaterial mat;
		const u32 n = f0->getMeshBufferCount();
		Materials.reallocate(n);
		for (u32 i = 0; i < n; ++i)
		{
			if (IMeshBuffer* mb = f0->getMeshBuffer(i))
				mat = mb->getMaterial();
			Materials.push_back(mat);
		}
	}
	const u32 frames = mesh->getFrameCount();
	setFrameLoop(0, frames > 0x7FFFFFFFu ? 0x7FFFFFFF : (s32)frames);
}

// --- drawing

IMesh* CAnimatedMeshSceneNode::frameGeometry(f32 frame)
{
	if (!SkinnedMesh)
		return Mesh->getMesh(core::truncToS32(frame), 255, StartFrame, EndFrame);
	if (JointMode == EJUOR_CONTROL)
		SkinnedMesh->transferJointsToMesh(JointNodes);
	else
		SkinnedMesh->animateMesh(frame, 1.f);
	SkinnedMesh->skinMesh();
	if (JointMode == EJUOR_READ)
	{
		SkinnedMesh->recoverJointsFromMesh(JointNodes);
		updateBoneSubtrees();
	}
	return SkinnedMesh;
}

void CAnimatedMeshSceneNode::setBufferTransform(video::IVideoDriver* driver, u32 i) const
{
	if (RenderFromIdentity)
		driver->setTransform(video::ETS_WORLD, core::matrix4());
	else if (SkinnedMesh && i < SkinnedMesh->getMeshBuffers().size() && SkinnedMesh->getMeshBuffers()[i])
		driver->setTransform(
			video::ETS_WORLD, AbsoluteTransformation * SkinnedMesh->getMeshBuffers()[i]->Transformation);
}

void CAnimatedMeshSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!Mesh || !driver)
		return;
	const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
	++RenderCallCount;
	IMesh* m = frameGeometry(getFrameNr());
	// a frame mesh may have no geometry for the frame
	if (!m)
		return;

	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	if (Shadow && RenderCallCount == 1)
		Shadow->updateShadowVolumes();

	// a frame with more buffers than frame 0 has no material for the extra ones
	const u32 count = core::min_(m->getMeshBufferCount(), Materials.size());
	const bool firstCall = DebugDataVisible && RenderCallCount == 1;
	if (firstCall && (DebugDataVisible & 16))
	{
		for (u32 i = 0; i < count; ++i)
		{
			IMeshBuffer* mb = m->getMeshBuffer(i);
			if (!mb)
				continue;
			video::SMaterial mat = Materials[i];
			mat.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
			setBufferTransform(driver, i);
			driver->setMaterial(mat);
			driver->drawMeshBuffer(mb);
		}
	}
	else
	{
		for (u32 i = 0; i < count; ++i)
		{
			IMeshBuffer* mb = m->getMeshBuffer(i);
			if (!mb || isTransparent(driver, Materials[i]) != transparentPass)
				continue;
			setBufferTransform(driver, i);
			driver->setMaterial(Materials[i]);
			driver->drawMeshBuffer(mb);
		}
	}
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	if (firstCall)
		renderDebugData(driver, m);
}

void CAnimatedMeshSceneNode::renderDebugData(video::IVideoDriver* driver, IMesh* m)
{
	video::SMaterial debug;
	debug.setFlag(video::EMF_LIGHTING, false);
	driver->setMaterial(debug);
	const u32 buffers = m->getMeshBufferCount();

	if (DebugDataVisible & 2)
	{
		IAnimatedMesh* arrow = SceneManager->addArrowMesh("__debugnormal", video::fromARGB(0xFF00ECEC),
			video::fromARGB(0xFF009999), 4, 8, 1.f, 0.6f, 0.05f, 0.3f);
		if (!arrow)
			arrow = SceneManager->getMesh("__debugnormal");
		IMesh* a = arrow ? arrow->getMesh(0, 255, -1, -1) : nullptr;
		for (u32 g = 0; a && g < buffers; ++g)
		{
			const IMeshBuffer* mb = m->getMeshBuffer(g);
			// component arrays have no interleaved normals to walk
			if (!mb || mb->getVertexType() == video::EVT_COMPONENT_ARRAYS)
				continue;
			core::matrix4 base = AbsoluteTransformation;
			if (SkinnedMesh && g < SkinnedMesh->getMeshBuffers().size() && SkinnedMesh->getMeshBuffers()[g])
				base = AbsoluteTransformation * SkinnedMesh->getMeshBuffers()[g]->Transformation;
			const u32 count = mb->getVertexCount();
			for (u32 i = 0; i < count; ++i)
			{
				const core::vector3df* p = mb->getPosition(i);
				const core::vector3df* n = mb->getNormal(i);
				if (!p || !n)
					break;
				core::quaternion q(n->Z, 0.f, -n->X, 1.f + n->Y);
				const f32 len = q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W;
				// a normal straight down has no half-way rotation from up: turn half a circle about x
				if (len == 0.f)
					q.set(1.f, 0.f, 0.f, 0.f);
				else if (len != 1.f)
					q.normalize();
				core::matrix4 r = q.getMatrix();
				r.setTranslation(*p);
				driver->setTransform(video::ETS_WORLD, base * r);
				for (u32 k = 0; k < a->getMeshBufferCount(); ++k)
					if (const IMeshBuffer* ab = a->getMeshBuffer(k))
						driver->drawMeshBuffer(ab);
			}
		}
		driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	}

	debug.setFlag(video::EMF_ZBUFFER, false);
	debug.setFlag(video::EMF_LIGHTING, false);
	driver->setMaterial(debug);

	if (DebugDataVisible & 1)
		driver->draw3DBox(BoundingBox, video::fromARGB(0xFFFFFFFF));

	if (DebugDataVisible & 32)
	{
		for (u32 g = 0; g < buffers; ++g)
		{
			const IMeshBuffer* mb = m->getMeshBuffer(g);
			if (!mb)
				continue;
			if (SkinnedMesh && g < SkinnedMesh->getMeshBuffers().size() && SkinnedMesh->getMeshBuffers()[g])
				driver->setTransform(
					video::ETS_WORLD, AbsoluteTransformation * SkinnedMesh->getMeshBuffers()[g]->Transformation);
			driver->draw3DBox(mb->getBoundingBox(), video::fromARGB(0xFF8080BE));
		}
	}

	if (DebugDataVisible & 4)
	{
		if (SkinnedMesh)
		{
			const core::array<ISkinnedMesh::SJoint*>& joints = SkinnedMesh->getAllJoints();
			for (u32 j = 0; j < joints.size(); ++j)
			{
				const ISkinnedMesh::SJoint* joint = joints[j];
				for (u32 c = 0; c < joint->Children.size(); ++c)
					if (joint->Children[c])
						driver->draw3DLine(joint->GlobalAnimatedMatrix.getTranslation(),
							joint->Children[c]->GlobalAnimatedMatrix.getTranslation(), video::fromARGB(0xFFFF4233));
			}
		}
		else if (Mesh->getMeshType() == EAMT_MD3)
		{
			IAnimatedMesh* arrow = SceneManager->addArrowMesh("__tag_show", video::fromARGB(0xFFFF0000),
				video::fromARGB(0xFF880000), 4, 8, 5.f, 4.f, 0.5f, 1.f);
			if (!arrow)
				arrow = SceneManager->getMesh("__tag_show");
			IMesh* a = arrow ? arrow->getMesh(0, 255, -1, -1) : nullptr;
			SMD3QuaterionTagList* tags = a ? static_cast<IAnimatedMeshMD3*>(Mesh)->getTagList(
				core::truncToS32(getFrameNr()), 255, getStartFrame(), getEndFrame()) : nullptr;
			for (u32 t = 0; tags && t < tags->Entries.size(); ++t)
			{
				const SMD3QuaterionTag& tag = tags->Entries[t];
				core::matrix4 r = tag.Rotation.getMatrix();
				r.setTranslation(tag.Position);
				driver->setTransform(video::ETS_WORLD, r);
				for (u32 k = 0; k < a->getMeshBufferCount(); ++k)
					if (const IMeshBuffer* ab = a->getMeshBuffer(k))
						driver->drawMeshBuffer(ab);
			}
		}
	}

	if (DebugDataVisible & 8)
	{
		debug.setFlag(video::EMF_LIGHTING, false);
		debug.setFlag(video::EMF_WIREFRAME, true);
		debug.setFlag(video::EMF_ZBUFFER, true);
		driver->setMaterial(debug);
		for (u32 g = 0; g < buffers; ++g)
		{
			const IMeshBuffer* mb = m->getMeshBuffer(g);
			if (!mb)
				continue;
			setBufferTransform(driver, g);
			driver->drawMeshBuffer(mb);
		}
	}
}

// --- MD3 tags

void CAnimatedMeshSceneNode::updateAbsolutePosition(bool updateChildren)
{
	ISceneNode::updateAbsolutePosition(updateChildren);
	if (!Mesh || Mesh->getMeshType() != EAMT_MD3)
	{
		// only children's look-ups fill the list here: keep it from growing or going stale
		MD3Special.AbsoluteTags.Entries.clear();
		return;
	}

	SMD3QuaterionTag parentTag;
	if (Parent && Parent->getType() == ESNT_ANIMATED_MESH)
	{
		if (const SMD3QuaterionTag* p =
				static_cast<IAnimatedMeshSceneNode*>(Parent)->getMD3TagTransformation(MD3Special.TagName))
			parentTag = *p;
	}
	SMD3QuaterionTagList* tags = static_cast<IAnimatedMeshMD3*>(Mesh)->getTagList(
		core::truncToS32(getFrameNr()), 255, getStartFrame(), getEndFrame());
	if (!tags)
		return;

	core::array<SMD3QuaterionTag>& out = MD3Special.AbsoluteTags.Entries;
	const u32 n = tags->Entries.size();
	while (out.size() > n)
		out.erase(out.size() - 1);
	while (out.size() < n)
		out.push_back(SMD3QuaterionTag());
	for (u32 i = 0; i < n; ++i)
	{
		const SMD3QuaterionTag& tag = tags->Entries[i];
		out[i].Position = parentTag.Position + tag.Position + Position;
		out[i].Rotation = (parentTag.Rotation * tag.Rotation) * Rotation;
	}
}

const SMD3QuaterionTag* CAnimatedMeshSceneNode::getMD3TagTransformation(const core::stringc& tagname)
{
	if (SMD3QuaterionTag* found = MD3Special.AbsoluteTags.get(tagname))
		return found;
	SMD3QuaterionTag tag(tagname);
	tag.Position = AbsoluteTransformation.getTranslation();
	tag.Rotation = getRotationFromMatrix(AbsoluteTransformation);
	MD3Special.AbsoluteTags.Entries.push_back(tag);
	return &MD3Special.AbsoluteTags.Entries[MD3Special.AbsoluteTags.Entries.size() - 1];
}

// --- shadow, clone, attributes

IShadowVolumeSceneNode* CAnimatedMeshSceneNode::addShadowVolumeSceneNode(const IMesh* shadowMesh, s32 id,
	bool zfailmethod, f32 infinity)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver || !driver->queryFeature(video::EVDF_STENCIL_BUFFER))
		return nullptr;
	if (Shadow)
	{
		os::Printer::log("This node already has a shadow.", ELL_WARNING);
		return nullptr;
	}
	if (!shadowMesh)
		shadowMesh = Mesh;
	Shadow = new (EMH_DEFAULT) CShadowVolumeSceneNode(shadowMesh, this, SceneManager, id, zfailmethod, infinity);
	return Shadow;
}

ISceneNode* CAnimatedMeshSceneNode::clone()
{
	CAnimatedMeshSceneNode* n = new (EMH_DEFAULT) CAnimatedMeshSceneNode(Mesh, ID, Position, Rotation, Scale);
	if (!n)
		return nullptr;
	n->cloneMembers(this);
	n->Materials = Materials;
	n->BoundingBox = BoundingBox;
	n->StartFrame = StartFrame;
	n->EndFrame = EndFrame;
	n->JointMode = JointMode;
	n->TransitionTime = TransitionTime;
	n->JointsCreated = JointsCreated;
	n->FramesPerSecond = FramesPerSecond;
	n->StartTime = StartTime;
	n->FrameNr = FrameNr;
	n->TransitionRate = TransitionRate;
	n->TransitionBlend = TransitionBlend;
	n->Looping = Looping;
	n->ReadOnlyMaterials = ReadOnlyMaterials;
	// the clone shares these with its original and holds its own references on them
	n->setAnimationEndCallback(AnimationEndCallback);
	n->Shadow = Shadow;
	if (Shadow)
		Shadow->grab();
	n->RenderCallCount = RenderCallCount;
	n->JointNodes = JointNodes;
	for (u32 i = 0; i < JointNodes.size(); ++i)
		if (JointNodes[i])
			JointNodes[i]->grab();
	n->SavedJointMatrices = SavedJointMatrices;
	n->RenderFromIdentity = RenderFromIdentity;
	n->MD3Special.TagName = MD3Special.TagName;
	n->MD3Special.AbsoluteTags.Entries = MD3Special.AbsoluteTags.Entries;
	return n;
}

void CAnimatedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	IMeshCache* cache = SceneManager && Mesh ? SceneManager->getMeshCache() : nullptr;
	const c8* name = cache ? cache->getMeshFilename(Mesh) : nullptr;
	out->addString("Mesh", name ? name : "", false);
	out->addBool("Looping", Looping, false);
	out->addBool("ReadOnlyMaterials", ReadOnlyMaterials, false);
	out->addFloat("FramesPerSecond", FramesPerSecond, false);
}

void CAnimatedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	ISceneNode::deserializeAttributes(in, options);
	IMeshCache* cache = SceneManager && Mesh ? SceneManager->getMeshCache() : nullptr;
	const c8* old = cache ? cache->getMeshFilename(Mesh) : nullptr;
	const core::stringc oldName = old ? old : "";
	const core::stringc newName = in->getAttributeAsString("Mesh");
	Looping = in->getAttributeAsBool("Looping");
	ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");
	FramesPerSecond = in->getAttributeAsFloat("FramesPerSecond");
	if (SceneManager && newName.size() && newName != oldName)
	{
		if (IAnimatedMesh* m = SceneManager->getMesh(newName.c_str()))
			setMesh(m);
	}
}

} // namespace scene
} // namespace ruv
