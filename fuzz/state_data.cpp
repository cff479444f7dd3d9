// Loads the input as state data (every resource of the table holds it, so
// sub-machines load it too; the application's record types through the game
// application's reader, a level object's records through a level object's reader), then runs frames whose conditions and steps come from
// the input, with checkpoints. The level object wears a written character model whose folder
// holds two animations ("char_walk", "char_run"), so that the states' animation names resolve
// and play on it.
#include "engine/device/VezirariDevice.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "fuzz/GameContentFuzz.h"
#include "game/app/Tarn.h"
#include "game/io/FileManager.h"
#include "game/objects/GameObject.h"
#include "game/state/StateAutomat.h"
#include "game/world/SceneObject.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/ModelFixtures.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
	Structs::SA_State* SA_CreateStateData(int type, DataStream& in) override
	{
		if (isObjectState(type))
			return Object.SA_CreateStateData(type, in);
		return Tarn::IsStateType(type) ? Tarn::ReadStateRecord(type, in) : Interface::SA_CreateStateData(type, in);
	}
	//! An object's records make its own states, which release their parts.
	StateAutomat::State* SA_CreateState(StateAutomat& machine, const Structs::SA_State& record) override
	{
		return isObjectState(record.type) ? Object.SA_CreateState(machine, record)
										  : Interface::SA_CreateState(machine, record);
	}
	int SA_CheckCondition(const StateAutomat::State&, int id) override
	{
		return Size ? Data[(unsigned)id % Size] % 3 : 0;
	}
	void SA_OnUpdate(StateAutomat::State& state, int) override
	{
		if (Machine && Size && Data[Calls++ % Size] == 0xEE)
			Machine->RequestTransitionTo(state.EnterTime % 7 - 1);
	}

	StateAutomat* Machine = nullptr;

private:
	static bool isObjectState(int type) { return type == 13 || (type >= 17 && type <= 21); }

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

	Owner owner(data, size);
	{
		StateAutomat machine(owner, nullptr);
		owner.Machine = &machine;
		const int path[] = {0, 1, 2};
		machine.Load(path, 3);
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
	return 0;
}
