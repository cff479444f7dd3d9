// Loads the input as state data (every resource of the table holds it, so
// sub-machines load it too; the application's record types through the game
// application's reader, a level object's records through a level object's reader), then runs frames whose conditions and steps come from
// the input, with checkpoints. The level object wears a written character model whose folder
// holds two animations ("char_walk", "char_run"), so that the states' animation names resolve
// and play on it: the object resolves its states' names (each machine once), and its states'
// entries and updates blend and step its model, at speeds up to far past an int's worth of
// milliseconds a frame. Aborts when a state's animation is no animation of the model, when the
// resolution walks a state more often than the machines hold states, or when the model's time
// runs past an int.
#include "engine/device/VezirariDevice.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "fuzz/GameContentFuzz.h"
#include "game/app/Tarn.h"
#include "game/io/FileManager.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectState.h"
#include "game/state/StateAutomat.h"
#include "game/world/SceneAnimationSet.h"
#include "game/world/SceneObject.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/ModelFixtures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

const int ModelId = kvfuzz::GameContent::Count + 1;

//! The content's table again with the model and its animations after the state data and the
//! language file, and a null-driver device for the model.
struct ModelFolder
{
	ModelFolder()
	{
		kvfuzz::GameContent& content = kvfuzz::GameContent::get();
		kvtest::ResourceTableWriter table;
		for (int i = 0; i < kvfuzz::GameContent::Count; ++i)
			table.add("data/r" + std::to_string(i));
		table.add("data/text_en_lang");
		mkdir("data/fz", 0755);
		const std::vector<std::vector<uint8_t>> anims = kvtest::models::animationFiles();
		const std::vector<uint8_t> model = kvtest::models::character().build();
		table.add("data/fz/char.bdae");
		content.write("data/fz/char.bdae", model.data(), model.size());
		for (int i = 0; i < 2; ++i)
		{
			const std::string path = i == 0 ? "data/fz/char_walk.bdae" : "data/fz/char_run.bdae";
			table.add(path);
			content.write(path, anims[i].data(), anims[i].size());
		}
		const std::string bytes = table.build();
		content.write("data/Res.array", (const uint8_t*)bytes.data(), bytes.size());
		FileManager::Destroy();
		FileManager::Init();
		// the device opens SDL: never a window or a terminal driver
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		ruv::SVezirariCreationParameters p;
		p.DriverType = ruv::video::EDT_NULL;
		p.WindowSize = ruv::core::dimension2d<ruv::s32>(64, 64);
		Device = ruv::createDeviceEx(p);
		if (!Device || !Application::s_instance)
			std::abort();
		Application::s_instance->Init(Device);
	}
	ruv::VezirariDevice* Device;
};
class Owner : public StateAutomat::Interface
{
public:
	Owner(const uint8_t* data, size_t size) : Data(data), Size(size)
	{
		Object.Models[0] = new SceneObject(ModelId);
		Object.Model = Object.Models[0];
		Object.ModelCount = 1;
		Object.State |= GameObject::STATE_OWNS_MODELS;
		Object.SetAnimPrefix("char_");
	}
	//! The object's own resolution of the machine's states, checked: every id -1, the model's own
	//! animation (0) or one of its set, and no state resolved more often than once a machine.
	void Resolve(StateAutomat& machine)
	{
		Object.Automat = &machine;
		Resolutions = 0;
		Object.ResolveStateAnims();
		Object.Automat = nullptr;
		int states = machine.GetStateCount();
		const int anims = Object.Model ? Object.Model->GetNumAnims() : 0;
		std::vector<StateAutomat*> walk = {&machine}, seen;
		while (!walk.empty())
		{
			StateAutomat* m = walk.back();
			walk.pop_back();
			if (!m || std::find(seen.begin(), seen.end(), m) != seen.end())
				continue;
			seen.push_back(m);
			for (int i = 0; i < m->GetStateCount(); ++i)
			{
				StateAutomat::State* st = m->GetState(i);
				if (!st || !st->Record)
					continue;
				walk.push_back(st->SubAutomat);
				if (!isObjectState(st->Record->type))
					continue;
				const GameObjectState& o = *static_cast<GameObjectState*>(st);
				for (const GameObjectStateAnimId* set : {&o.Main, &o.Secondary})
					for (int k = 0; k < set->GetCount(); ++k)
					{
						const int id = set->GetAnimId(k);
						if (id < -1 || (id > 0 && id >= anims))
							std::abort();
					}
			}
		}
		states = 0;
		for (StateAutomat* m : seen)
			states += m->GetStateCount();
		if (Resolutions > states)
			std::abort();
	}
	//! Steps are never negative here: a time below 0 is a time that ran past an int.
	void CheckModel() const
	{
		const SceneObject* m = Object.Model;
		if (m && m->animationTime < 0)
			std::abort();
	}
	Structs::SA_State* SA_CreateStateData(int type, DataStream& in) override
	{
		if (isObjectState(type))
			return Object.SA_CreateStateData(type, in);
		return Tarn::IsStateType(type) ? Tarn::ReadStateRecord(type, in) : Interface::SA_CreateStateData(type, in);
	}
	//! An object's records make its own states, which release their parts.
	StateAutomat::State* SA_CreateState(StateAutomat& machine, const Structs::SA_State& record) override
	{
		if (!isObjectState(record.type))
			return Interface::SA_CreateState(machine, record);
		// each state counts its resolutions
		if (record.type == 13 || record.type == 20)
			return new CountingState(machine, static_cast<const Structs::GameObjectState&>(record), *this);
		return Object.SA_CreateState(machine, record);
	}
	//! An object state's entry and update are the object's: its animation blends in and plays.
	void SA_OnFocusGain(StateAutomat::State& state, bool entering) override
	{
		if (state.Record && isObjectState(state.Record->type))
			Object.SA_OnFocusGain(state, entering);
		CheckModel();
	}
	int SA_CheckCondition(const StateAutomat::State&, int id) override
	{
		return Size ? Data[(unsigned)id % Size] % 3 : 0;
	}
	void SA_OnUpdate(StateAutomat::State& state, int dt) override
	{
		if (state.Record && isObjectState(state.Record->type))
		{
			// speeds far past what real data asks for step the model too
			Object.AnimSpeed = Size ? (float)Data[Calls % Size] * 1e7f : 1.0f;
			Object.SA_OnUpdate(state, dt);
			CheckModel();
		}
		if (Machine && Size && Data[Calls++ % Size] == 0xEE)
			Machine->RequestTransitionTo(state.EnterTime % 7 - 1);
	}

	StateAutomat* Machine = nullptr;
	int Resolutions = 0;

private:
	static bool isObjectState(int type) { return type == 13 || (type >= 17 && type <= 21); }

	struct CountingState : GameObjectState
	{
		CountingState(StateAutomat& m, const Structs::GameObjectState& r, Owner& owner)
			: GameObjectState(m, r, owner.Object), TheOwner(owner)
		{
		}
		void ResolveAnims(GameObject& object) override
		{
			++TheOwner.Resolutions;
			GameObjectState::ResolveAnims(object);
		}
		Owner& TheOwner;
	};

	GameObject Object;
	const uint8_t* Data;
	size_t Size;
	size_t Calls = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvfuzz::GameContent& content = kvfuzz::GameContent::get();
	static ModelFolder folder;
	for (int i = 0; i < kvfuzz::GameContent::Count; ++i)
		content.write("data/r" + std::to_string(i), data, size);

	{
		Owner owner(data, size);
		StateAutomat machine(owner, nullptr);
		owner.Machine = &machine;
		const int path[] = {0, 1, 2};
		machine.Load(path, 3);
		owner.Resolve(machine);
		machine.Enter(true);
		for (int frame = 0; frame < 12; ++frame)
		{
			machine.Update(size ? data[frame % size] : 30);
			machine.GetCurrentStateType();
			machine.GetCurrentStateTime();
			if (frame == 4)
				machine.SaveState();
			if (frame == 8)
				machine.RestoreState();
		}
		machine.Exit();
		machine.Enter(false);
	}
	// the model's animation sets are the level's, freed with it
	SceneAnimationSet::ClearAnimationSets();
	return 0;
}
