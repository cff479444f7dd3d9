#ifndef KV_TESTS_ENGINE_SCENE_TEST_SUPPORT_H_INCLUDED
#define KV_TESTS_ENGINE_SCENE_TEST_SUPPORT_H_INCLUDED

// What the scene tests share: a node that registers itself in a chosen pass and
// notes when it is drawn, an animator that counts its calls, a timeline with named
// clips, and a null driver with transparent renderers and a light limit.

#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/scene/ITimelineController.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/SMaterial.h"

#include <string>
#include <vector>

namespace kvtest
{

//! What was drawn, in order, and what the manager published while it was.
struct DrawLog
{
	struct Entry
	{
		std::string name;
		ruv::scene::ISceneNode* next;
		ruv::s32 nextValue;
		ruv::s32 value;
		bool noFlushOption;
	};
	std::vector<Entry> entries;
	std::string order() const
	{
		std::string s;
		for (const auto& e : entries)
			s += (s.empty() ? "" : " ") + e.name;
		return s;
	}
};

//! A node of a (-1, -1, -1) to (1, 1, 1) box that registers in Pass with its materials
//! (or none) and notes every draw in its log.
class CTestNode : public ruv::scene::ISceneNode
{
public:
	CTestNode(ruv::scene::ISceneNode* parent, ruv::scene::ISceneManager* mgr, const char* name = "",
		const ruv::core::vector3df& position = ruv::core::vector3df(0, 0, 0))
		: ISceneNode(parent, mgr, -1, position), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
	{
		setName(name);
	}

	void OnRegisterSceneNode() override
	{
		if (isVisible() && SceneManager && Pass != ruv::scene::ESNRP_NONE)
		{
			if (Materials.empty())
				Accepted.push_back(SceneManager->registerNodeForRendering(this, nullptr, nullptr, Pass));
			for (size_t i = 0; i < Materials.size(); ++i)
				Accepted.push_back(SceneManager->registerNodeForRendering(this, &Materials[i], (void*)(i + 1), Pass));
		}
		ISceneNode::OnRegisterSceneNode();
	}

	void render(void* renderData) override;
	ruv::s32 getRenderVertexCount(void* renderData) const override { return VertexCount; }
	const ruv::core::aabbox3df& getBoundingBox() const override { return Box; }
	ruv::video::SMaterial* getMaterial(ruv::u32 i) override { return i < Materials.size() ? &Materials[i] : nullptr; }
	ruv::u32 getMaterialCount() const override { return (ruv::u32)Materials.size(); }
	//! A copy without parent; Copyable false makes the node one that cannot be copied.
	ruv::scene::ISceneNode* clone() override;

	ruv::core::aabbox3df Box;
	std::vector<ruv::video::SMaterial> Materials;
	ruv::scene::E_SCENE_NODE_RENDER_PASS Pass = ruv::scene::ESNRP_NONE;
	ruv::s32 VertexCount = 0;
	bool Copyable = true;
	DrawLog* Log = nullptr;
	std::vector<bool> Accepted;
};

//! Counts its calls; it may remove itself from its node while it animates.
class CTestAnimator : public ruv::scene::ISceneNodeAnimator
{
public:
	void animateNode(ruv::scene::ISceneNode* node, ruv::u32 timeMs) override
	{
		if (RemoveSelf)
			node->removeAnimator(this);
		// after the removal, so that an animator freed by it is noticed
		++Animated;
		LastTime = timeMs;
	}
	void updateTime(ruv::u32 timeMs) override
	{
		++Updated;
		LastTime = timeMs;
	}
	ruv::scene::ISceneNodeAnimator* createClone() override;
	bool isEventReceiverEnabled() const override { return Receiver; }
	bool OnEvent(const ruv::SEvent&) override
	{
		++Events;
		return Absorb;
	}
	ruv::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override { return Type; }
	void onBind(ruv::scene::ISceneNode*) override { ++Bound; }
	void onUnbind(ruv::scene::ISceneNode*) override { ++Unbound; }

	int Animated = 0, Updated = 0, Events = 0, Bound = 0, Unbound = 0;
	ruv::u32 LastTime = 0;
	bool RemoveSelf = false, Receiver = false, Absorb = false, Copyable = true;
	ruv::scene::ESCENE_NODE_ANIMATOR_TYPE Type = ruv::scene::ESNAT_UNKNOWN;
};

//! A timeline over named clips of fixed starts.
class CTestTimeline : public ruv::scene::ITimelineController
{
public:
	explicit CTestTimeline(std::vector<std::string> clips) : Clips(std::move(clips)) {}
	ruv::s32 setClip(ruv::s32 index) override
	{
		Current = index;
		return 100;
	}
	ruv::s32 setClip(const ruv::c8* name) override
	{
		const ruv::s32 i = getClipIndex(name);
		if (i >= 0)
			setClip(i);
		return i;
	}
	ruv::s32 getClipIndex(const ruv::c8* name) const override;
	ruv::s32 getClipCount() const override { return static_cast<ruv::s32>(Clips.size()); }
	ruv::s32 getClipStart(ruv::s32) const override { return 0; }
	ruv::s32 getClipEnd(ruv::s32) const override { return 100; }
	ruv::s32 getClipLength(ruv::s32) const override { return 100; }
	ruv::s32 getCurrentClipStart() const override { return 0; }
	ruv::s32 getCurrentClipEnd() const override { return 100; }
	ruv::s32 getCurrentClipLength() const override { return 100; }
	ruv::s32 getCurrentClipIndex() const override { return Current; }
	const ruv::c8* getClipName(ruv::s32 index) const override { return Clips[index].c_str(); }
	void setLoop(bool) override {}
	void setRange(ruv::s32, ruv::s32) override {}

	std::vector<std::string> Clips;
	ruv::s32 Current = 0;
};

//! A null driver whose vertex-alpha renderer is transparent and that has no renderer
//! above that type; it keeps MaxLights dynamic lights.
class CFrameDriver : public ruv::video::CNullDriver
{
public:
	explicit CFrameDriver(ruv::io::IFileSystem* fs = nullptr, ruv::s32 w = 480, ruv::s32 h = 320);
	ruv::u32 getMaximalDynamicLightAmount() const override { return MaxLights; }
	const ruv::core::dimension2d<ruv::s32>& getCurrentRenderTargetSize() const override { return TargetSize; }
	void setTransform(ruv::video::E_TRANSFORMATION_STATE state, const ruv::core::matrix4& m) override
	{
		Matrices[state] = m;
	}
	const ruv::core::matrix4& getTransform(ruv::video::E_TRANSFORMATION_STATE state) const override
	{
		return Matrices[state];
	}
	void draw3DBox(const ruv::core::aabbox3df& box, ruv::video::SColor color) override
	{
		Boxes.push_back(box);
		BoxColors.push_back(color);
	}

	ruv::u32 MaxLights = 8;
	ruv::core::matrix4 Matrices[ruv::video::ETS_COUNT];
	ruv::core::dimension2d<ruv::s32> TargetSize;
	std::vector<ruv::core::aabbox3df> Boxes;
	std::vector<ruv::video::SColor> BoxColors;
};

//! A material of the type with a diffuse colour that tells materials apart.
ruv::video::SMaterial testMaterial(ruv::video::E_MATERIAL_TYPE type, ruv::u32 tag = 0);

} // namespace kvtest

#endif
