// Loads a whole level from its files, as the level flow does, with the input as the level's own
// records: its descriptor (pools, checkpoints, the resource ids of everything else), the metatype
// table, its object resource and its objective tree. The geometry, collision floors, walk grids,
// room map, models and state data are the test level's, written once. A null driver's device
// holds the game's scene manager. A loaded level starts, runs a few frames with its objectives,
// takes a checkpoint and restarts from it.
// Input: a first byte, the checkpoint to start at (0xFF: the beginning), then the descriptor, the
// metatype table and the object resource, each a 32-bit big-endian length and its bytes (cut to
// what is left), and the rest: the objective tree.
// Broken promises abort: more objects than the records and pools may make (a spawn's objects are
// bounded), an object naming a metatype outside the table, a position or rotation that is not
// finite, a main character that is not a character of the list, a character cache that misses a
// character of the three factions or sorts one into another's run, a start checkpoint past the
// descriptor's or without a player, and walk grids that are not one per floor.
// Undefined behaviour stops the run at its first report, as a crash.
#include "fuzz/TempFolder.h"
#include "game/app/Application.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/GameState.h"
#include "game/io/FileManager.h"
#include "game/memory/GameLimits.h"
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/ObjectiveEngine.h"
#include "game/settings/GameSettings.h"
#include "game/world/ParticleSystemManager.h"
#include "game/world/PhysicalMap.h"
#include "game/world/SceneAnimationSet.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "engine/device/VezirariDevice.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef LLVMFuzzerTestOneInput
// the fuzzing build's checks go on after a report unless told to stop (the replay's are built to stop)
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
#endif

namespace
{

namespace lf = kvtest::levelfiles;

class LevelApplication : public Application
{
public:
	GameState* GetCurrentState() override { return nullptr; }
};

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
	for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
		mkdir(path.substr(0, slash).c_str(), 0755);
	FILE* f = std::fopen(path.c_str(), "wb");
	if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
		std::abort();
}

//! The test level's files in a folder of their own, listed by the resource table, and a device of
//! the null driver whose scene manager is the game's.
struct LevelFolder
{
	static LevelFolder& get()
	{
		static LevelFolder folder;
		return folder;
	}

	//! where the input's records go
	std::string descriptor, metatypes, objects, objectives;

private:
	LevelFolder()
	{
		const std::string dir = kvfuzz::makeTempFolder("/tmp/kvfuzz-level-XXXXXX");
		if (dir.empty() || chdir(dir.c_str()) != 0)
			std::abort();
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", dir.c_str());
		const lf::LevelIds ids;
		kvtest::ResourceTableWriter table;
		std::vector<lf::LevelFile> files = lf::levelFiles(ids, "data/levels/level0", "level0");
		std::sort(files.begin(), files.end(), [](const lf::LevelFile& a, const lf::LevelFile& b) { return a.id < b.id; });
		for (const lf::LevelFile& f : files)
		{
			table.at(f.id, f.path);
			writeFile(f.path, (const uint8_t*)f.bytes.data(), f.bytes.size());
			if (f.id == ids.descriptor)
				descriptor = f.path;
			else if (f.id == ids.metatypes)
				metatypes = f.path;
			else if (f.id == ids.objects)
				objects = f.path;
			else if (f.id == ids.objectiveTree)
				objectives = f.path;
		}
		const std::string bytes = table.build();
		writeFile("data/Res.array", (const uint8_t*)bytes.data(), bytes.size());
		App = new LevelApplication();
		App->InitRiruPre(nullptr, 0, 0, 320, 480);
		FileManager::Init();
		// no window: the null driver's device still starts the platform's video
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		Factory = new CustomRuvFactory();
		Device = ruv::createDevice(ruv::video::EDT_NULL, ruv::core::dimension2d<ruv::s32>(64, 64), 16, false, false,
			false, nullptr);
		if (!Device)
			std::abort();
		App->Init(Device);
		GameSettings::GetInstance()->Difficulty = 1;
	}

	LevelApplication* App;
	CustomRuvFactory* Factory;
	ruv::VezirariDevice* Device;
};

//! The next section: a 32-bit big-endian length and that many bytes, cut to what is left.
std::string section(const uint8_t*& data, size_t& size)
{
	if (size < 4)
	{
		data += size;
		size = 0;
		return std::string();
	}
	size_t n = (size_t)data[0] << 24 | (size_t)data[1] << 16 | (size_t)data[2] << 8 | data[3];
	data += 4;
	size -= 4;
	if (n > size)
		n = size;
	std::string s((const char*)data, n);
	data += n;
	size -= n;
	return s;
}

bool finite(const ruv::core::vector3df& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); }

void check(World& w, const std::string& objects, int descriptorCheckpoints, int checkpoint, bool fresh)
{
	GameObjectManager* list = w.GetObjects();
	if (!list)
		std::abort();
	const int metatypes = list->GetMetatypeCount();
	// each record of the level makes at most one spawn's bound, and so does each pooled place
	const long long records = (long long)objects.size() / 4 + 1;
	const long long bound = (records + 2 * gamelimits::MaxPoolCount + 1) * GameObjectManager::MaxObjectsPerSpawn;
	long long count = 0, characters = 0;
	bool mainListed = false;
	for (GameObject* o = list->GetHead(); o; o = o->Next)
	{
		if (++count > bound)
			std::abort();
		if (o->Metatype < -1 || o->Metatype >= metatypes)
			std::abort();
		if (!finite(o->GetPosition()) || !finite(o->GetRotation()))
			std::abort();
		// the character cache sorts the characters of the three factions, unspawned ones too
		if (o->GetType() == GameObject::TYPE_CHARACTER && static_cast<Character*>(o)->Faction >= 1 &&
			static_cast<Character*>(o)->Faction <= 3)
			++characters;
		mainListed = mainListed || o == w.GetMainCharacter();
	}
	Character* main = w.GetMainCharacter();
	if (main && (!mainListed || main->GetType() != GameObject::TYPE_CHARACTER))
		std::abort();
	int n = 0;
	w.GetAllCharacters(n);
	// scripts may change a faction after the load; the cache follows creations and deletions only
	if (fresh && n != characters)
		std::abort();
	int counts[3] = {0, 0, 0};
	GameObject** runs[3] = {w.GetGoodCharacters(counts[0]), w.GetBadCharacters(counts[1]),
		w.GetNeutralCharacters(counts[2])};
	if (counts[0] < 0 || counts[1] < 0 || counts[2] < 0 || counts[0] + counts[1] + counts[2] != n)
		std::abort();
	const int factions[3] = {Character::FACTION_GOOD, Character::FACTION_BAD, Character::FACTION_NEUTRAL};
	for (int r = 0; r < 3 && fresh; ++r)
		for (int i = 0; i < counts[r]; ++i)
			if (!runs[r][i] || runs[r][i]->GetType() != GameObject::TYPE_CHARACTER ||
				static_cast<Character*>(runs[r][i])->Faction != factions[r])
				std::abort();
	if (w.checkpointIndex < -1 || w.checkpointIndex >= descriptorCheckpoints ||
		(w.checkpointIndex >= 0 && (w.checkpointIndex != checkpoint || !main)))
		std::abort();
	if (!w.GetPhysicalMap() || w.walkGridCount != w.GetPhysicalMap()->GetNumFloors())
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || size > (1u << 16))
		return 0;
	LevelFolder& folder = LevelFolder::get();
	const int checkpoint = data[0] == 0xFF ? -1 : data[0];
	++data;
	--size;
	const std::string descriptor = section(data, size);
	const std::string metatypes = section(data, size);
	const std::string objects = section(data, size);
	writeFile(folder.descriptor, (const uint8_t*)descriptor.data(), descriptor.size());
	writeFile(folder.metatypes, (const uint8_t*)metatypes.data(), metatypes.size());
	writeFile(folder.objects, (const uint8_t*)objects.data(), objects.size());
	writeFile(folder.objectives, data, size);
	{
		WorldDescriptor d(lf::LevelIds().descriptor);
		const int descriptorCheckpoints = d.checkpointCount;
		const int objectivesId = d.objectives;
		World w(d, checkpoint);
		if (w.IsLoaded())
		{
			check(w, objects, descriptorCheckpoints, checkpoint, true);
			ObjectiveEngine engine(w);
			if (objectivesId > 0)
				engine.LoadObjectives(objectivesId);
			w.UpdateCheckPointObjects(false);
			w.Start();
			for (int frame = 0; frame < 4; ++frame)
			{
				w.Update(33);
				if (engine.GetRoot())
					engine.Update(33);
				// a checkpoint, then the player's respawn at it: the objectives restart from it too
				if (frame == 1)
				{
					w.UpdateCheckPointObjects(true);
					engine.CheckPoint(true);
				}
				else if (frame == 2)
				{
					w.OnMCRespawn();
					engine.ResetToCheckPoint();
				}
			}
			check(w, objects, descriptorCheckpoints, checkpoint, false);
		}
	}
	SceneAnimationSet::ClearAnimationSets();
	ParticleSystemManager::Destroy();
	return 0;
}
