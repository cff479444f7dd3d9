// The input as the HUD's control-scheme table, read by a HUD loading a level
// whose one control tree is a small scheme; then scheme changes from -3 to 70.
// Checks what the table reader promises: a refused table leaves no scheme and
// nothing pushed; an accepted one keeps between 1 and 64 schemes and every
// change selects one of them.
#include "fuzz/TouchFuzzCommon.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/ControlTreeWriter.h"

#include <cstddef>
#include <cstdint>

namespace
{
constexpr int TreeId = 2650;

void prepare(kvfuzz::TouchContent& content)
{
	static bool done = false;
	if (done)
		return;
	done = true;
	kvtest::ControlRecord root;
	root.name = "scheme";
	root.width = 480;
	root.height = 320;
	for (const char* name : {"Thumbstick_move", "Fire", "crouch", "Action0", "Action1"})
	{
		kvtest::ControlRecord c;
		c.name = name;
		root.child(c);
	}
	const std::string tree = kvtest::controlTree(root);
	content.write("data/tree.bin", (const uint8_t*)tree.data(), tree.size());
	kvtest::ResourceTableWriter table;
	table.at(Hud::SchemeTableResource, "data/schemes.bin").at(TreeId, "data/tree.bin");
	const std::string bytes = table.build();
	content.write("data/Res.array", (const uint8_t*)bytes.data(), bytes.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvfuzz::TouchContent& content = kvfuzz::TouchContent::get();
	prepare(content);
	content.write("data/schemes.bin", data, size);
	content.reset();

	WorldDescriptor none;
	World* world = new World(none, -1);
	world->objects = new GameObjectManager(*world);
	Hud* hud = new Hud();
	hud->LoadAfterWorld(*world);
	if (hud->SchemeCount < 0 || hud->SchemeCount > Hud::MaxSchemes)
		std::abort();
	if (hud->SchemeCount == 0 && !hud->Engine->IsEmpty())
		std::abort();
	for (int scheme = -3; scheme <= 70; ++scheme)
	{
		hud->ChangeHUD(scheme);
		if (hud->SchemeCount && (hud->Scheme < 0 || hud->Scheme >= hud->SchemeCount))
			std::abort();
		if (hud->Engine->Size() > 1)
			std::abort();
		hud->ActivateActionButton(scheme, scheme % 5, scheme);
		hud->DesactivateElement(scheme % 12);
		hud->SetEvent(scheme);
		if (hud->DetectEvent(scheme, true) != (scheme >= 0 && scheme < Hud::EventCount))
			std::abort();
	}
	hud->Update(33);
	delete hud;
	delete world;
	return 0;
}
