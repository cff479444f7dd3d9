// A control tree and its control states from the input (a leading big-endian
// length splits them): read, pushed on an engine under a running level's HUD,
// 20 frames with fingers from the input, drawn, searched and popped. Checks
// what the reader promises: no tree deeper or wider than its caps, no list
// past its caps, every control inside its tree.
#include "fuzz/TouchFuzzCommon.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/touch_controls/Thumbstick.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Walks a tree and checks its caps; the number of controls.
int check(MenuControl* c, int depth)
{
	if (depth >= MenuEngine::MaxDepth || c->GetChildCount() > MenuControl::MaxChildren
		|| c->scriptCount > MenuControl::MaxScripts || c->interactionCount > MenuControl::MaxInteractions)
		std::abort();
	int n = 1;
	for (int i = 0; i < c->GetChildCount(); ++i)
	{
		if (c->GetChild(i)->GetParent() != c)
			std::abort();
		n += check(c->GetChild(i), depth + 1);
	}
	return n;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvfuzz::TouchContent& content = kvfuzz::TouchContent::get();
	size_t split = size >= 4 ? ((size_t)data[0] << 24 | (size_t)data[1] << 16 | (size_t)data[2] << 8 | data[3]) : 0;
	const uint8_t* body = size >= 4 ? data + 4 : data;
	const size_t bodySize = size >= 4 ? size - 4 : 0;
	if (split > bodySize)
		split = bodySize;
	content.write("data/r0", body, split);
	content.write("data/r1", body + split, bodySize - split);
	content.reset();
	StateAutomat::s_datas.clear();

	Structs::GameState record{};
	record.type = 3;
	record.subAutomat = -1;
	StateAutomat::Interface owner;
	StateAutomat flow(owner, nullptr);
	Gameplay* level = new Gameplay(flow, record);
	level->m_hud = new Hud();
	Weapon weapon;
	weapon.ConeRadius = 12;
	{
		MenuEngine engine;
		engine.Push(0, 1);
		if (MenuControl* root = engine.GetRoot())
			check(root, 0);
		TouchScreenBase* touches = content.App->GetTouchScreen();
		touches->Reset();
		for (int frame = 0; frame < 20; ++frame)
		{
			const uint8_t b = bodySize ? body[(size_t)frame * 7 % bodySize] : 0;
			const ruv::s16 x = (ruv::s16)(b * 2), y = (ruv::s16)(b + frame * 5);
			const long id = b % 5;
			if (b % 3 == 0)
				content.App->touchBegan(x, y, id);
			else if (b % 3 == 1)
				content.App->touchMoved(x, y, id);
			else
				content.App->touchEnded(x, y, id);
			touches->update(1000 + frame * 33);
			if (MenuControl* r = engine.FindControlByType(8))
				static_cast<ReticleTargetter*>(r)->AttachWeapon(&weapon);
			engine.Update(frame % 4 == 3 ? 0 : 33);
			engine.Render(0, false);
			if (engine.Size() > MenuEngine::MaxRoots || engine.GetRequestCount() > MenuEngine::MaxRequests)
				std::abort();
			for (int slot = 0; slot < MenuEngine::MaxTouchSlots; ++slot)
				if (MenuControl* held = engine.GetTouchSlot(slot).control)
					if (held->GetRootParent() != engine.GetRoot())
						std::abort();
			if (MenuControl* stick = engine.FindControlByType(4))
				static_cast<Thumbstick*>(stick)->Get_Thumbstick_AxisValues();
		}
		engine.Pop();
	}
	delete level;
	StateAutomat::s_datas.clear();
	return 0;
}
