// The input as an object's animation script ("dope" resource), read against the character
// model of the model fixtures and its two animations (null driver), for an owner whose kind
// the first byte chooses (prop, character with a loaded weapon, first-person arms, weapon);
// then every animation is advanced over all its frames, looped and restarted. The cursors
// stay inside the tables read.
#include "engine/device/VezirariDevice.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "fuzz/GameContentFuzz.h"
#include "fuzz/TempFolder.h"
#include "game/objects/AnimScript.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Weapon.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/ModelFixtures.h"

#include <climits>
#include <cstdlib>

using namespace ruv;

namespace
{

const int ModelId = 0;
const int DopeId = 3;
const char* const DopePath = "data/dope.bin";

struct ScriptContent
{
	ScriptContent()
	{
		const std::string dir = kvfuzz::makeTempFolder("/tmp/kvfuzz-dope-XXXXXX");
		if (dir.empty() || chdir(dir.c_str()) != 0)
			std::abort();
		mkdir("data", 0755);
		mkdir("data/models", 0755);
		mkdir("data/anims", 0755);
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", dir.c_str());
		kvtest::models::ModelFiles files;
		kvtest::ResourceTableWriter table;
		table.at(ModelId, files.model);
		const std::vector<std::vector<uint8_t>> anims = kvtest::models::animationFiles();
		for (int i = 0; i < 2; ++i)
		{
			table.add(files.animations[(size_t)i]);
			put(files.animations[(size_t)i], std::string(anims[(size_t)i].begin(), anims[(size_t)i].end()));
		}
		table.at(DopeId, DopePath);
		const std::vector<uint8_t> model = kvtest::models::character().build();
		put(files.model, std::string(model.begin(), model.end()));
		put("data/Res.array", table.build());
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
		Model = new SceneObject(ModelId);
		// the model's set is found through an animation's name
		if (!Model->root || Model->FindAnim("char_walk_bdae") < 1)
			std::abort();
	}

	static void put(const std::string& path, const std::string& bytes)
	{
		FILE* f = std::fopen(path.c_str(), "wb");
		if (!f)
			std::abort();
		if (!bytes.empty())
			std::fwrite(bytes.data(), 1, bytes.size(), f);
		std::fclose(f);
	}

	kvfuzz::ContentApplication* App;
	VezirariDevice* Device;
	SceneObject* Model;
};

void check(const AnimScript& s, int frame)
{
	const int count = s.GetEventCount(s.GetCurrentAnim());
	if (s.GetNextEvent() < 0 || s.GetNextEvent() > (count > 0 ? count : 0))
		std::abort();
	if (s.GetCurrentAnim() != -1 && s.GetLastFrame() != frame)
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 16))
		return 0;
	static ScriptContent content;
	ScriptContent::put(DopePath, std::string((const char*)data, size));

	WorldDescriptor none;
	World level(none, -1);
	level.objects = new GameObjectManager(level);
	Character* hero = new Character(&level);
	hero->SetName("hero");
	Weapon gun;
	gun.Ammo = 5;
	hero->MountedWeapon = &gun;
	hero->Mounted = true;
	level.objects->Add(hero);
	static const int kinds[] = {GameObject::TYPE_OBJECT, GameObject::TYPE_CHARACTER, GameObject::TYPE_FP_ARMS,
		GameObject::TYPE_WEAPON};
	const int kind = kinds[size ? data[0] % 4 : 0];
	GameObject* owner = hero;
	if (kind != GameObject::TYPE_CHARACTER)
	{
		owner = new GameObject(kind, &level);
		owner->SetName("owner");
		owner->SetOwner(hero);
		level.objects->Add(owner);
	}
	owner->Model = content.Model;
	owner->SetTarget(hero);
	{
		AnimScript script(DopeId, *owner);
		if (script.GetTableCount() > content.Model->GetNumAnims())
			std::abort();
		for (int anim = -1; anim <= script.GetTableCount(); ++anim)
		{
			for (int frame = -1; frame < 64; ++frame)
			{
				script.AdvanceTo(anim, frame, false);
				check(script, frame);
			}
			script.AdvanceTo(anim, INT_MAX, false);
			check(script, INT_MAX);
			script.AdvanceTo(anim, 3, true);
			check(script, 3);
		}
		script.ResetTo(1, 2, size ? (int)data[size - 1] - 128 : 0);
		script.AdvanceTo(1, 70, false);
	}
	hero->MountedWeapon = nullptr;
	return 0;
}
