// Loads the input as state data (every resource of the table holds it, so
// sub-machines load it too; the application's record types through the game
// application's reader, a level object's records through a level object's reader), then runs frames whose conditions and steps come from
// the input, with checkpoints.
#include "fuzz/GameContentFuzz.h"
#include "game/app/Tarn.h"
#include "game/objects/GameObject.h"
#include "game/state/StateAutomat.h"

#include <cstddef>
#include <cstdint>

namespace
{
class Owner : public StateAutomat::Interface
{
public:
	Owner(const uint8_t* data, size_t size) : Data(data), Size(size) {}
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
