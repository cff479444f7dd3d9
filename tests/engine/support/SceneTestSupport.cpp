#include "tests/engine/support/SceneTestSupport.h"

#include "engine/core/ruvMemory.h"

#include <strings.h>

using namespace ruv;

namespace kvtest
{

void CTestNode::render(void* renderData)
{
	if (!Log || !SceneManager)
		return;
	DrawLog::Entry e;
	e.name = getName();
	e.next = SceneManager->getNextRenderedNode(nullptr, &e.nextValue);
	SceneManager->getCurrentRenderedNode(nullptr, &e.value);
	e.noFlushOption = SceneManager->getVideoDriver()->getOption(video::EDO_NO_FLUSH_BEFORE_DIRECT_DRAW);
	Log->entries.push_back(e);
}

scene::ISceneNode* CTestNode::clone()
{
	if (!Copyable)
		return nullptr;
	CTestNode* copy = new (EMH_DEFAULT) CTestNode(nullptr, nullptr);
	copy->cloneMembers(this);
	copy->Box = Box;
	copy->Materials = Materials;
	copy->Pass = Pass;
	copy->Log = Log;
	return copy;
}

scene::ISceneNodeAnimator* CTestAnimator::createClone()
{
	if (!Copyable)
		return nullptr;
	CTestAnimator* copy = new (EMH_DEFAULT) CTestAnimator();
	copy->Type = Type;
	return copy;
}

s32 CTestTimeline::getClipIndex(const c8* name) const
{
	for (size_t i = 0; name && i < Clips.size(); ++i)
		if (!strcasecmp(Clips[i].c_str(), name))
			return (s32)i;
	return -1;
}

namespace
{
class CTransparentRenderer : public video::CNullMaterialRenderer
{
public:
	bool isTransparent() const override { return true; }
};
} // namespace

CFrameDriver::CFrameDriver(io::IFileSystem* fs, s32 w, s32 h) : CNullDriver(fs, core::dimension2d<s32>(w, h)),
	TargetSize(w, h)
{
	for (u32 i = 0; i <= video::EMT_TRANSPARENT_VERTEX_ALPHA; ++i)
	{
		video::IMaterialRenderer* r = i == video::EMT_TRANSPARENT_VERTEX_ALPHA
			? (video::IMaterialRenderer*)new (EMH_DEFAULT) CTransparentRenderer()
			: new (EMH_DEFAULT) video::CNullMaterialRenderer();
		addMaterialRenderer(r, nullptr);
		r->drop();
	}
}

video::SMaterial testMaterial(video::E_MATERIAL_TYPE type, u32 tag)
{
	video::SMaterial m;
	m.setMaterialType(type);
	m.setFlag(video::EMF_LIGHTING, false);
	m.setDiffuseColor(video::SColor(255, tag & 0xFF, 0, 0));
	return m;
}

} // namespace kvtest
