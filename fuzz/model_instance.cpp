// The input as the game's model file, listed alone in the resource table, built
// into a model over the null driver (detail levels, texture variants, motion,
// content classes, attaching and detaching); then the same bytes as the
// animation file of the model's set, played through the mixed and transition
// trees, switched and stepped. The playback state stays in its ranges.
#include "engine/collada/CResFileManager.h"
#include "engine/device/VezirariDevice.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "fuzz/GameContentFuzz.h"
#include "fuzz/TempFolder.h"
#include "game/world/SceneAnimationSet.h"
#include "game/world/SceneObject.h"

#include <cstdlib>

using namespace ruv;

namespace
{

const char* const ModelPath = "data/fz/model.bdae";
const char* const AnimName = "model_bdae";

struct ModelContent
{
	ModelContent()
	{
		const std::string dir = kvfuzz::makeTempFolder("/tmp/kvfuzz-model-XXXXXX");
		if (dir.empty() || chdir(dir.c_str()) != 0)
			std::abort();
		mkdir("data", 0755);
		mkdir("data/fz", 0755);
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", dir.c_str());
		// one entry: its short name holds "_bdae", so the model's folder is also its animation set
		const std::string path(ModelPath);
		std::string table("\0\0\0\1", 4);
		table += std::string("\0\0\0", 3) + (char)path.size() + path;
		table += std::string("\0\0\0", 3) + (char)std::strlen(AnimName) + AnimName;
		FILE* f = std::fopen("data/Res.array", "wb");
		if (!f)
			std::abort();
		std::fwrite(table.data(), 1, table.size(), f);
		std::fclose(f);
		// the device opens SDL: never a window or a terminal driver
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		App = new kvfuzz::ContentApplication();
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

	kvfuzz::ContentApplication* App;
	VezirariDevice* Device;
};

//! What playback promises whatever the file holds: a root, a texture variant in
//! range, and with loop off a time inside the animation. (Positions follow the
//! file's key values, finite or not.)
void check(const SceneObject& m)
{
	if (!m.root || m.textureQuadrant < 0 || m.textureQuadrant > 3)
		std::abort();
	const int length = m.GetAnimLength();
	if (!m.loop && m.animationTime >= 0 && length > 0 && m.animationTime >= length)
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	static ModelContent content;
	FILE* f = std::fopen(ModelPath, "wb");
	if (!f)
		std::abort();
	if (size)
		std::fwrite(data, 1, size, f);
	std::fclose(f);
	scene::ISceneManager* smgr = content.Device->getSceneManager();
	{
		SceneObject m(0);
		smgr->getRootSceneNode()->addChild(m.root);
		float distances[] = {0, 5, 20};
		m.InitLOD(distances, 3);
		m.UpdateLOD();
		m.SelectBiggestLOD();
		m.InitLOD();
		m.UpdateTex(3);
		m.UpdateTex(1);
		m.InitMotion("Bip01", true, 0.5f);
		const int content0 = SceneObject::FindContent(m.root);
		if (content0 != 1 && content0 != 2 && content0 != 4)
			std::abort();
		// the last named node moves under the first and back to the scene root
		scene::ISceneNode* last = m.FindNodeByPrefix("");
		scene::ISceneNode* first = m.root->getChildren().empty() ? nullptr : *m.root->getChildren().begin();
		if (last && first && last != first && last != m.root)
		{
			scene::ISceneNode* from = last->getParent();
			SceneObject::AttachNodeTo(last, first, true);
			SceneObject::DetachNodeFrom(last, first, true);
			if (from && last->getParent() != from)
				SceneObject::AttachNodeTo(last, from, false);
		}
		SceneObject::EnableFog(m.root, true);
		SceneObject::OnRegisterSkyBox(m.root);
		(void)m.GetBoundingBox();

		// the same bytes as the set's animation
		const int anim = m.FindAndLoadAnim(AnimName);
		if (anim > 0)
		{
			const int mixed = m.FindMixedAnim(anim, anim);
			m.animationSet->Compile();
			m.InitAnimators(true, true);
			m.InitBackgroundAnimators(true, false);
			m.SwitchAnim(anim, 0, true);
			m.SwitchBackgroundAnim(anim, 0);
			static const int steps[] = {33, 0, 100, 34, -5, 1000, 16, 2, 500, 33};
			for (int i = 0; i < 20; ++i)
			{
				if (i == 4)
					m.SwitchAnim(mixed, 200, false);
				if (i == 7)
					m.SetMixedAnimWeight(0, 2, 2);
				if (i == 9)
					m.SetMotionFilterEnabled(true);
				if (i == 12)
				{
					m.SetAnimLoopEnabled(false);
					m.SwitchAnim(anim, 100, false);
				}
				if (i == 15)
					m.SwitchAnim(0, 0, true);
				m.UpdateBackgroundAnim(steps[i % 10]);
				m.Update(steps[i % 10]);
				check(m);
			}
			(void)m.GetCurrentBackgroundAnimFrame();
			(void)m.GetCurrentBackgroundMasterAnim();
		}
		check(m);
	}
	SceneAnimationSet::ClearAnimationSets();
	smgr->clear();
	if (collada::CResFileManager::s_Inst)
		collada::CResFileManager::s_Inst->unloadAll();
	return 0;
}
