// Turns bytes into pointer presses, releases and moves (at positions over the
// whole int range), wheel turns (NaN and huge ones included), keys with
// characters and focus changes, and drives them into a fixed tree holding every
// widget (an open drop-down, context menus with sub menus, a modal message box,
// both dialogs over a temporary directory), drawing between events.
#include "engine/io/CFileSystem.h"
#include "engine/os/os.h"
#include "fuzz/GUIFuzzCommon.h"
#include "fuzz/TempFolder.h"

#include "engine/gui/GUIWidgetInterfaces.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace ruv;
using namespace ruv::gui;

namespace
{

typedef core::rect<s32> R;

//! The tree every run starts from; its elements in a table for focus changes.
struct Tree
{
	explicit Tree(IGUIEnvironment* env)
	{
		IGUIWindow* window = env->addWindow(R(5, 5, 300, 250), false, L"window", nullptr, 1);
		IGUIEditBox* edit = env->addEditBox(L"some text here", R(10, 30, 200, 60), true, window, 2);
		edit->setMax(40);
		IGUIEditBox* multi = env->addEditBox(L"one two three\rfour five", R(10, 65, 120, 120), true, window, 3);
		multi->setMultiLine(true);
		multi->setWordWrap(true);
		env->addEditBox(L"secret", R(130, 65, 290, 85), true, window, 4)->setPasswordBox(true);
		env->addStaticText(L"a label-with hyphens and words", R(10, 125, 60, 200), true, true, window, 5, true);
		IGUISpinBox* spin = env->addSpinBox(L"5", R(130, 90, 290, 110), window, 6);
		spin->setRange(-10.f, 10.f);
		spin->setDecimalPlaces(1);
		env->addButton(R(130, 115, 200, 135), window, 7, L"button")->setIsPushButton(true);
		env->addCheckBox(false, R(205, 115, 290, 135), window, 8, L"check");
		IGUIScrollBar* bar = env->addScrollBar(true, R(130, 140, 290, 155), window, 9);
		bar->setMax(0x7FFFFFFF);
		bar->setSmallStep(0x7FFFFFFF);
		env->addScrollBar(false, R(280, 160, 295, 245), window, 10);
		env->addImage(R(70, 160, 120, 200), window, 11);
		env->addInOutFader(nullptr, nullptr, 12)->fadeOut(300);
		env->addMessageBox(L"box", L"message text", false, 0xF, nullptr, 13);
		env->addWindow(R(320, 10, 470, 150), true, L"modal", nullptr, 14);

		IGUIListBox* list = env->addListBox(R(310, 160, 400, 240), nullptr, 15, true);
		for (const wchar_t* t : {L"alpha", L"beta", L"Bravo", L"gamma", L"delta", L"epsilon", L"zeta", L"eta"})
			list->addItem(t, 1);
		IGUIComboBox* combo = env->addComboBox(R(405, 160, 475, 180), nullptr, 16);
		for (const wchar_t* t : {L"one", L"two", L"three", L"four", L"five", L"six"})
			combo->addItem(t);
		IGUIContextMenu* menuBar = env->addMenu(nullptr, 17);
		menuBar->addItem(L"File", 1, true, true);
		menuBar->addItem(L"Edit", 2, true, true);
		menuBar->getSubMenu(0)->addItem(L"Open", 3);
		menuBar->getSubMenu(0)->addItem(L"More", 4, true, true);
		menuBar->getSubMenu(0)->getSubMenu(1)->addItem(L"Deep", 5);
		menuBar->getSubMenu(1)->addSeparator();
		IGUIToolBar* tools = env->addToolBar(nullptr, 18);
		tools->addButton(6, L"Tool");
		tools->addButton(7, nullptr, nullptr, nullptr, nullptr, true);
		IGUITabControl* tabs = env->addTabControl(R(5, 255, 200, 318), nullptr, true, true, 19);
		for (const wchar_t* t : {L"First page", L"Second page", L"Third page"})
			tabs->addTab(t);
		IGUITable* table = env->addTable(R(205, 245, 475, 318), nullptr, 20, true);
		table->addColumn(L"Name");
		table->addColumn(L"Value");
		table->setColumnOrdering(0, EGCO_FLIP_ASCENDING_DESCENDING);
		table->setColumnOrdering(1, EGCO_CUSTOM);
		for (u32 r = 0; r < 12; ++r)
		{
			table->addRow(r);
			table->setCellText(r, 0, r % 3 ? L"pear" : L"apple\nsecond line");
			table->setCellText(r, 1, L"a long value that is cut");
		}
		env->addMeshViewer(R(405, 185, 475, 240), nullptr, 21);
		IGUIContextMenu* menu = env->addContextMenu(R(250, 100, 251, 101), nullptr, 22);
		menu->addItem(L"Cut", 8);
		menu->addItem(L"Sub", 9, true, true);
		menu->addItem(L"Off", 10, false, false, true);
		menu->getSubMenu(1)->addItem(L"Inner", 11);
		env->addColorSelectDialog(L"colour", true, nullptr, 23);
		env->addFileOpenDialog(L"file", false, nullptr, 24);
		env->addMessageBox(L"modal box", L"text", true, 0x3, nullptr, 25);
		// the drop-down open from the start
		env->setFocus(combo);
		SEvent open{};
		open.EventType = EET_KEY_INPUT_EVENT;
		open.KeyInput.Key = 13;
		open.KeyInput.PressedDown = false;
		combo->OnEvent(open);
		for (s32 id = 1; id <= Count; ++id)
			Elements[id - 1] = env->getElementById(id);
	}

	static const s32 Count = 25;
	IGUIElement* Elements[Count];
};

//! A temporary directory with a file, a directory and a name of bytes that are no text;
//! every run starts in it.
const std::string& browseDirectory()
{
	static std::string dir;
	if (dir.empty())
	{
		dir = kvfuzz::makeTempFolder("/tmp/kv_gui_events_XXXXXX");
		if (!dir.empty())
		{
			mkdir((dir + "/sub").c_str(), 0700);
			for (const std::string name : {"/file.txt", "/sub/inner.txt", "/odd\xff\x80name"})
				if (FILE* f = std::fopen((dir + name).c_str(), "w"))
					std::fclose(f);
		}
	}
	return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 4096)
		return 0;
	char cwd[4096];
	if (!getcwd(cwd, sizeof(cwd)))
		return 0;
	// the file dialog lists the working directory
	if (browseDirectory().empty() || chdir(browseDirectory().c_str()) != 0)
		return 0;
	io::IFileSystem* fs = io::createFileSystem();
	{
		kvfuzz::GUIFixture gui(fs);
		IGUIEnvironment* env = gui.Env;
		Tree tree(env);
		os::Timer::stopTimer();
		u32 now = 1000;
		os::Timer::setTime(now);

		// each event takes 6 bytes: kind, a selector and four value bytes
		for (size_t at = 0; at + 6 <= size; at += 6)
		{
			const uint8_t kind = data[at];
			const uint8_t sel = data[at + 1];
			s32 value;
			std::memcpy(&value, data + at + 2, 4);
			SEvent e{};
			switch (kind % 6)
			{
			case 0: // pointer, around the screen or anywhere in the whole int range
			{
				e.EventType = EET_MOUSE_INPUT_EVENT;
				const s32 nearX = static_cast<s16>(value & 0xFFFF) % 600;
				const s32 nearY = static_cast<s16>(value >> 16) % 400;
				const u32 range = (sel / 3) % 4;
				e.MouseInput.X = range == 1 || range == 3 ? value : nearX;
				e.MouseInput.Y = range == 2 ? value : range == 3 ? ~value : nearY;
				e.MouseInput.Event = sel % 3 == 0 ? 0 : sel % 3 == 1 ? 3 : 6;
				env->postEventFromUser(e);
				break;
			}
			case 1: // wheel
			{
				e.EventType = EET_MOUSE_INPUT_EVENT;
				e.MouseInput.X = (sel * 7) % 480;
				e.MouseInput.Y = (sel * 3) % 320;
				e.MouseInput.Event = 7;
				f32 w;
				std::memcpy(&w, &value, 4);
				if (sel & 0x80)
					w = sel & 0x40 ? std::numeric_limits<f32>::quiet_NaN() : (sel & 1 ? 1e30f : -1e30f);
				e.MouseInput.Wheel = w;
				env->postEventFromUser(e);
				break;
			}
			case 2: // key
			case 3:
				e.EventType = EET_KEY_INPUT_EVENT;
				e.KeyInput.Key = sel;
				e.KeyInput.Char = static_cast<wchar_t>(value & 0xFFFF);
				e.KeyInput.PressedDown = !(value & 0x10000);
				e.KeyInput.Shift = (value & 0x20000) != 0;
				e.KeyInput.Control = (value & 0x40000) != 0;
				env->postEventFromUser(e);
				break;
			case 4: // focus
			{
				const s32 n = Tree::Count + 1;
				IGUIElement* target = sel % n < Tree::Count ? tree.Elements[sel % n] : nullptr;
				// elements may have removed themselves: only those still found are used
				if (target && env->getElementById(sel % n + 1) != target)
					target = nullptr;
				if (value & 1)
					env->removeFocus(env->getFocus());
				else
					env->setFocus(target);
				break;
			}
			default: // time passes and the tree is drawn
				now += static_cast<u32>(value) % 2000;
				os::Timer::setTime(now);
				env->drawAll();
				break;
			}
		}
		env->drawAll();
	}
	fs->drop();
	if (chdir(cwd) != 0)
		std::abort();
	return 0;
}
