// Loads arbitrary bytes as a GUI file into an environment, at the top and under
// an element, as they are and widened to 16- and 32-bit text; adds every basic
// widget by its type name, saves the tree and loads what was saved again, then
// routes pointer, wheel and key events through it and draws it.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryWriteFile.h"
#include "fuzz/GUIFuzzCommon.h"
#include "fuzz/ImageFuzzCommon.h"

#include <cstdint>
#include <limits>
#include <vector>

using namespace ruv;

namespace
{

//! The bytes as little-endian text of width 2 or 4, each byte one character, after a byte order mark.
std::vector<uint8_t> widened(const uint8_t* data, size_t size, size_t width)
{
	std::vector<uint8_t> out(width * (size + 1), 0);
	out[0] = 0xFF;
	out[1] = 0xFE;
	for (size_t i = 0; i < size; ++i)
		out[width * (i + 1)] = data[i];
	return out;
}

const char* const WidgetNames[] = {"button", "checkBox", "editBox", "inOutFader", "image", "messageBox",
	"modalScreen", "scrollBar", "spinBox", "staticText", "window", "contextMenu", "menu", "toolBar", "listBox",
	"comboBox", "tabControl", "tab", "table", "colorSelectDialog", "fileOpenDialog", "meshViewer"};

//! A memory file that takes at most Cap bytes: lists read up to their caps save to
//! hundreds of megabytes, which the reload needs none of to be tried.
class CappedWriteFile : public io::CMemoryWriteFile
{
public:
	static const u32 Cap = 1u << 20;
	using CMemoryWriteFile::CMemoryWriteFile;
	s32 write(const void* buffer, u32 sizeToWrite) override
	{
		if (sizeToWrite > Cap || static_cast<u64>(getPos()) + sizeToWrite > Cap)
			return 0;
		return CMemoryWriteFile::write(buffer, sizeToWrite);
	}
};

} // namespace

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
		if (size <= (1u << 14))
			for (size_t width : {2u, 4u})
			{
				const std::vector<uint8_t> wide = widened(data, size, width);
				io::IReadFile* file = kvfuzz::memoryFile(wide.data(), wide.size(), "fuzz.xml");
				gui.Env->loadGUI(file);
				file->drop();
			}
		for (const char* name : WidgetNames)
			gui.Env->addGUIElement(name);

		io::CMemoryWriteFile* out = new (EMH_DEFAULT) CappedWriteFile("saved.xml");
		gui.Env->saveGUI(out);
		io::IReadFile* again = kvfuzz::memoryFile(out->getData(), out->getSize(), "saved.xml");
		gui.Env->loadGUI(again);
		again->drop();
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
		// the widgets' own keys: arrows, paging, home and end, return and escape, down and up
		key.KeyInput.Shift = true;
		for (s32 code : {33, 34, 35, 36, 37, 38, 39, 40, 13, 27, 8, 46})
			for (bool down : {true, false})
			{
				key.KeyInput.Key = code;
				key.KeyInput.PressedDown = down;
				gui.Env->postEventFromUser(key);
			}
		e.MouseInput.Event = 7;
		for (f32 w : {2.f, -1e30f, std::numeric_limits<f32>::quiet_NaN()})
		{
			e.MouseInput.Wheel = w;
			gui.Env->postEventFromUser(e);
		}

		gui.Env->drawAll();
		gui.Driver->setOrthoOrientation(video::EOO_90);
		gui.Env->drawAll();
	}
	fs->drop();
	return 0;
}
