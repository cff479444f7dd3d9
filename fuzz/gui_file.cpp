// Loads arbitrary bytes as a GUI file into an environment, at the top and under
// an element, then saves the tree, routes pointer and key events through it
// and draws it.
#include "engine/io/CFileSystem.h"
#include "fuzz/GUIFuzzCommon.h"
#include "fuzz/ImageFuzzCommon.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	io::IFileSystem* fs = io::createFileSystem();
	{
		kvfuzz::GUIFixture gui(fs);
		gui::IGUIElement* root = gui.Env->getRootGUIElement();
		for (int pass = 0; pass < 2; ++pass)
		{
			io::IReadFile* file = kvfuzz::memoryFile(data, size, "fuzz.xml");
			gui::IGUIElement* parent = pass && !root->getChildren().empty() ? *root->getChildren().begin() : nullptr;
			gui.Env->loadGUI(file, parent);
			file->drop();
		}

		kvfuzz::NullWriteFile* out = new (EMH_DEFAULT) kvfuzz::NullWriteFile();
		gui.Env->saveGUI(out);
		out->drop();

		SEvent e{};
		e.EventType = EET_MOUSE_INPUT_EVENT;
		for (s32 i = 0; i < 4; ++i)
		{
			e.MouseInput.X = 15 + 100 * i;
			e.MouseInput.Y = 10 + 70 * i;
			e.MouseInput.Event = i & 1 ? 6 : 0;
			gui.Env->postEventFromUser(e);
		}
		SEvent key{};
		key.EventType = EET_KEY_INPUT_EVENT;
		key.KeyInput.PressedDown = true;
		key.KeyInput.Key = 9;
		for (int i = 0; i < 3; ++i)
		{
			key.KeyInput.Shift = i == 1;
			key.KeyInput.Control = i == 2;
			gui.Env->postEventFromUser(key);
		}
		key.KeyInput.Key = 65;
		key.KeyInput.Char = L'x';
		gui.Env->postEventFromUser(key);

		gui.Env->drawAll();
		gui.Driver->setOrthoOrientation(video::EOO_90);
		gui.Env->drawAll();
	}
	fs->drop();
	return 0;
}
