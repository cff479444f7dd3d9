#include "game/hud/MenuKeyboard.h"

#include "engine/device/VezirariDevice.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/os/ITimer.h"
#include "engine/os/os.h"
#include "game/app/Application.h"
#include "game/input/Keyboard.h"
#include "swf/base/utf8.h"
#include "swf/playback/character.h"
#include "swf/script/as_value.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

bool MenuKeyboard::isFirstTime = false;
int MenuKeyboard::beginTimeStartTime = -1;

namespace
{
// The member as an int, truncated; false for a missing one, another type,
// NaN, an infinity or a number outside int, which leave the value.
bool intMember(vqswf::character* clip, const char* name, int* out)
{
	vqswf::as_value v;
	if (!clip || !clip->get_member(name, &v) || v.get_type() != vqswf::as_value::NUMBER)
		return false;
	const double n = std::trunc(v.to_number());
	if (!(n >= -2147483648.0 && n <= 2147483647.0))
		return false;
	*out = static_cast<int>(n);
	return true;
}

int characterCount(const char* text)
{
	int count = 0;
	for (const char* cursor = text; cursor && *cursor && vqswf::decode_next_unicode_character(&cursor);)
		++count;
	return count;
}
} // namespace

MenuKeyboard::MenuKeyboard() : MenuBase("keyboard"), m_editing(false), m_clock(nullptr) {}

unsigned MenuKeyboard::now() const
{
	if (m_clock)
		return m_clock->getRealTime();
	Application* app = Application::s_instance;
	if (app && app->GetDevice() && app->GetDevice()->getTimer())
		return app->GetDevice()->getTimer()->getRealTime();
	return ruv::os::Timer::getRealTime();
}

void MenuKeyboard::OnFSCommand(const char* command, const char* argument)
{
	if (command && std::strcmp(command, "showKeyboard") == 0)
	{
		Application* app = Application::s_instance;
		if (app && argument && std::strcmp(argument, "password") == 0)
			app->GetKeyboard()->Password = true;
		BeginEdit(argument);
		return;
	}
	if (command && std::strcmp(command, "hideKeyboard") == 0)
		return;
	MenuBase::OnFSCommand(command, argument);
}

void MenuKeyboard::BeginEdit(const char* mode)
{
	Application* app = Application::s_instance;
	if (!app)
		return;
	vqswf::character* geometry = m_owner && m_clip ? m_owner->Find("keyboard", m_clip.get_ptr()) : nullptr;
	Keyboard* keyboard = app->GetKeyboard();
	if (mode && std::strcmp(mode, "password") == 0)
		keyboard->Mode = Keyboard::MODE_PASSWORD;
	else if (mode && std::strcmp(mode, "email") == 0)
		keyboard->Mode = Keyboard::MODE_EMAIL;
	else
		keyboard->Mode = Keyboard::MODE_TEXT;
	intMember(geometry, "xPosition", &keyboard->X);
	intMember(geometry, "yPosition", &keyboard->Y);
	intMember(geometry, "largeur", &keyboard->Width);
	intMember(geometry, "hauteur", &keyboard->Height);
	// an edit without a usable text field of its own writes into none
	m_textControl = nullptr;
	vqswf::as_value path;
	if (geometry && geometry->get_member("textControl", &path) && path.is_string())
	{
		vqswf::character* field = m_owner->Find(path.to_string());
		if (field && field->is(30))
			m_textControl = field;
		isFirstTime = true;
	}
	keyboard->ShowKeyboard();
	m_editing = true;
}

void MenuKeyboard::Update()
{
	Application* app = Application::s_instance;
	if (!m_editing || !app || !m_owner)
		return;
	Keyboard* keyboard = app->GetKeyboard();
	ruv::gui::IGUIEditBox* box = app->GetEditBox();
	const int limit = keyboard->GetMaxTextLength();
	if (isFirstTime)
	{
		isFirstTime = false;
		if (box && m_textControl)
		{
			std::wstring wide;
			const char* cursor = DudodeZU::GetText(m_textControl.get_ptr());
			while (cursor && *cursor && static_cast<int>(wide.size()) < limit + 1)
			{
				const uint32_t code = vqswf::decode_next_unicode_character(&cursor);
				if (!code)
					break;
				wide += static_cast<wchar_t>(code);
			}
			box->setText(wide.c_str());
		}
	}

	std::vector<uint32_t> typed;
	for (const wchar_t* w = box ? box->getText() : nullptr; w && *w && static_cast<int>(typed.size()) < limit; ++w)
		typed.push_back(static_cast<uint32_t>(*w));
	if (keyboard->Password)
	{
		if (static_cast<int>(typed.size()) > characterCount(DudodeZU::GetText(m_textControl.get_ptr())))
			beginTimeStartTime = static_cast<int>(now());
		bool lastReadable = false;
		if (beginTimeStartTime != -1)
		{
			if (now() - static_cast<unsigned>(beginTimeStartTime) < kReadableTime)
				lastReadable = true;
			else
				beginTimeStartTime = -1;
		}
		for (size_t i = 0; i < typed.size(); ++i)
			if (!(lastReadable && i + 1 == typed.size()))
				typed[i] = '*';
	}
	vqswf::vq_string text;
	for (uint32_t code : typed)
		text.append_wide_char(code);
	std::vector<char> prepared(2 * static_cast<size_t>(text.size()) + 1);
	vqswf::format_utf_text(text.c_str(), prepared.data(), static_cast<int>(prepared.size()), '|');
	if (m_textControl)
		DudodeZU::SetText(m_textControl.get_ptr(), prepared.data(), false);
	DudodeZU::SetText(m_owner->Find("inputRiruPre"), prepared.data(), false);
	keyboard->SetKeyboardText(prepared.data());
	if (!keyboard->EditMode)
		EndEdit();
}

void MenuKeyboard::EndEdit()
{
	Application* app = Application::s_instance;
	if (!app)
		return;
	Keyboard* keyboard = app->GetKeyboard();
	if (m_owner)
	{
		if (keyboard->GetKeyboardText())
			DudodeZU::SetText(m_owner->Find("inputRiruPre"), "", false);
		else if (m_textControl)
			DudodeZU::SetText(m_textControl.get_ptr(), "", false);
	}
	keyboard->SetKeyboardText(nullptr);
	app->RemoveKeyboard();
	m_editing = false;
	if (m_owner)
		m_owner->PopMenu();
}

void MenuKeyboard::MarkHeldClips()
{
	MenuBase::MarkHeldClips();
	DudodeZU::MarkHeld(m_textControl.get_ptr());
}
