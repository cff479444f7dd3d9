#include "game/menu/MenuBase.h"

#include "engine/device/VezirariDevice.h"
#include "engine/os/ITimer.h"
#include "engine/os/os.h"
#include "game/app/Application.h"
#include "game/io/FileManager.h"
#include "game/io/ResStream.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/text/StringMgr.h"
#include "swf/base/utf8.h"
#include "swf/playback/character.h"
#include "swf/playback/root.h"
#include "swf/script/as_value.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

bool MenuBase::s_needClearRoomData = false;
bool MenuBase::s_onlineErrorOccured = false;
bool MenuBase::s_needOnlineDisconnect = false;
int MenuBase::s_subMenuState = 0;
unsigned MenuBase::s_timer = 0;
int MenuBase::s_counter = 0;
ruv::ITimer* MenuBase::s_clock = nullptr;

namespace
{
// Level glyph resources hold at most this many bytes of text.
const int kGlyphTextSize = 2048;

//! A localized text prepared for a text field. The preparation can make a
//! space two bytes, so twice the length holds any text whole.
std::string prepared(const char* text)
{
	if (!text)
		return std::string();
	std::vector<char> buffer(2 * std::strlen(text) + 1);
	vqswf::format_utf_text(text, buffer.data(), static_cast<int>(buffer.size()), '|');
	return std::string(buffer.data());
}

// Copies src into dst (size bytes), cut to fit.
void copyCut(char* dst, size_t size, const char* src)
{
	const size_t length = src ? std::strlen(src) : 0;
	const size_t kept = length < size ? length : size - 1;
	if (kept)
		std::memcpy(dst, src, kept);
	dst[kept] = 0;
}
} // namespace

SavedTextBuffer::SavedTextBuffer() : m_cursor(0) { m_block.reserve(kInitialSize); }

void SavedTextBuffer::SaveText(const char* text)
{
	const char* t = text ? text : "";
	m_block.insert(m_block.end(), t, t + std::strlen(t) + 1);
}

const char* SavedTextBuffer::RestoreText()
{
	if (m_cursor >= m_block.size())
		return "";
	const char* text = m_block.data() + m_cursor;
	m_cursor += std::strlen(text) + 1;
	return text;
}

MenuBase::MenuBase(const char* name)
    : MenuFX::State(name), m_visible(false), m_registered(false), m_paused(false), m_roomListOffset(0),
      m_friendsPage(0), m_roomSlots()
{
	m_entryText[0] = 0;
	m_entryPath[0] = 0;
}

MenuBase::~MenuBase() {}

void MenuBase::Show()
{
	if (!m_registered || m_paused)
		return;
	if (m_clip)
		m_clip->set_visible(true);
	m_visible = true;
	DudodeZU::InvokeASCallback(m_clip.get_ptr(), "onPush", nullptr, 0);
}

void MenuBase::Hide()
{
	if (!m_registered || m_paused)
		return;
	if (m_clip)
		m_clip->set_visible(false);
	m_visible = false;
	DudodeZU::InvokeASCallback(m_clip.get_ptr(), "onPop", nullptr, 0);
}

void MenuBase::SetVisible(bool visible)
{
	if (!m_registered)
		return;
	if (m_clip)
		m_clip->set_visible(visible);
	m_visible = visible;
}

void MenuBase::GotFocus()
{
	if (m_registered)
		PreloadGlyphs();
}

void MenuBase::Pause()
{
	if (m_paused)
		return;
	m_paused = true;
	if (m_clip)
		m_clip->set_play_state(vqswf::STOPPED);
}

void MenuBase::Unpause()
{
	if (!m_paused)
		return;
	m_paused = false;
	if (m_clip)
		m_clip->set_play_state(vqswf::PLAYING);
}

void MenuBase::OnEvent(DudodeZU::Event& event)
{
	if (!m_owner)
		return;
	if (event.type == DudodeZU::EVENT_ROLL_OVER && event.pressed != 0)
		m_owner->SetFocus(event.target, 0);
	else if (event.type == DudodeZU::EVENT_ROLL_OUT)
		m_owner->ResetFocus(0);
}

bool MenuBase::CanHandleEvent(DudodeZU::Event& event)
{
	return !(event.type == DudodeZU::EVENT_ROLL_OVER && event.pressed == 0);
}

bool MenuBase::OnEvent(const ruv::SEvent&) { return false; }

void MenuBase::ProcessLocalization()
{
	StringMgr* strings = StringMgr::Get();
	if (!m_owner || !m_clip || !strings)
		return;
	const int table = strings->GetTableIndex("str_Menu");
	DudodeZU::CharacterIterator& named = m_owner->FindCharacters(m_clip.get_ptr(), nullptr, DudodeZU::COLLECT_NAMED);
	// setting a text runs scripts that watch it: the clips are held
	vqswf::array<vqswf::smart_ptr<vqswf::character> > clips;
	for (int i = 0; i < named.size(); ++i)
		clips.push_back(named[i]);
	const int language = GameSettings::GetInstance()->Language;
	const bool small = language == LANGUAGE_JP || language == LANGUAGE_RU;
	for (int i = 0; i < clips.size(); ++i)
	{
		vqswf::as_value id;
		if (!clips[i]->get_member("ID", &id))
			continue;
		const char* text = strings->GetString(table, id.to_string());
		if (!text)
			continue;
		std::string html = small ? "<font size='8%'>\n</font><font size='80%'>" : "<font size='100%'>";
		html += prepared(text);
		html += "</font>";
		DudodeZU::SetText(clips[i].get_ptr(), html.c_str(), true);
	}
}

void MenuBase::UnsetTexts()
{
	if (!m_owner || !m_clip)
		return;
	DudodeZU::CharacterIterator& all = m_owner->FindCharacters(m_clip.get_ptr(), nullptr, 0);
	vqswf::array<vqswf::smart_ptr<vqswf::character> > clips;
	for (int i = 0; i < all.size(); ++i)
		clips.push_back(all[i]);
	for (int i = 0; i < clips.size(); ++i)
		DudodeZU::SetText(clips[i].get_ptr(), "", false);
}

void MenuBase::PreloadGlyphs()
{
	Application* app = Application::s_instance;
	if (app && app->IsNullDriver())
		return;
	if (m_owner && m_clip)
		m_owner->PreloadGlyphs(m_clip.get_ptr());
}

void MenuBase::CacheLevelSpecificGlyphs(vqswf::character* field, const char* kind, const char* format)
{
	FileManager* files = FileManager::s_mgr;
	StringMgr* strings = StringMgr::Get();
	if (!field || !kind || !files || !strings || !Gameplay::s_instance)
		return;
	const int language = strings->getCurrentLanguage();
	const char* world = files->_GetName(Gameplay::s_instance->WorldToLoad);
	const char* array = world ? std::strstr(world, "array") : nullptr;
	// a world named otherwise has no glyph resources
	if (!array || language < 0 || language >= LANGUAGE_NONE)
		return;
	const std::string name =
	    std::string(world, static_cast<size_t>(array - world)) + kind + "_" + LANGUAGE_NAMES[language] + "_glyph";
	char text[kGlyphTextSize] = {};
	ResStream in(files->_GetId(name.c_str()));
	if (in.IsOpen())
		in.Read(text, kGlyphTextSize - 1);
	if (!format)
	{
		DudodeZU::SetText(field, text, false);
		return;
	}
	const int size = std::snprintf(nullptr, 0, format, text);
	if (size < 0)
		return;
	std::vector<char> html(static_cast<size_t>(size) + 1);
	std::snprintf(html.data(), html.size(), format, text);
	DudodeZU::SetText(field, html.data(), true);
}

void MenuBase::SetIntVarInCurrMenu(const char* name, int value)
{
	if (!m_clip || !name)
		return;
	vqswf::as_value current;
	if (!m_clip->get_member(name, &current) || current.get_type() != vqswf::as_value::NUMBER ||
	    std::isnan(current.to_number()))
		return;
	m_clip->set_member(name, vqswf::as_value(value));
}

void MenuBase::SetStrVarInCurrMenu(const char* path, const char* text)
{
	if (!m_owner || !m_clip)
		return;
	vqswf::character* clip = m_owner->Find(path, m_clip.get_ptr());
	vqswf::as_value current;
	if (!clip || !clip->get_member("text", &current) || !current.is_string())
		return;
	clip->set_member("text", vqswf::as_value(text ? text : ""));
}

const char* MenuBase::SetEntryText(const char* text)
{
	copyCut(m_entryText, sizeof(m_entryText), text);
	return m_entryText;
}

const char* MenuBase::MakeEntryPath(const char* prefix, int index)
{
	if (!prefix || index < 0 || index > 99)
		return nullptr;
	char path[kEntrySize];
	const int written = std::snprintf(path, sizeof(path), "%s%02d.lbl", prefix, index);
	if (written < 0 || written >= kEntrySize)
		return nullptr;
	std::memcpy(m_entryPath, path, static_cast<size_t>(written) + 1);
	return m_entryPath;
}

unsigned MenuBase::RealTime()
{
	if (s_clock)
		return s_clock->getRealTime();
	Application* app = Application::s_instance;
	if (app && app->GetDevice() && app->GetDevice()->getTimer())
		return app->GetDevice()->getTimer()->getRealTime();
	return ruv::os::Timer::getRealTime();
}
