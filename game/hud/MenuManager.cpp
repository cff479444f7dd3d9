#include "game/hud/MenuManager.h"

#include "engine/device/VezirariDevice.h"
#include "game/app/Application.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/io/FileManager.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "swf/base/vqswf_log.h"
#include "swf/base/utf8.h"
#include "swf/playback/character.h"
#include "swf/playback/root.h"
#include "swf/script/as_environment.h"

#include <climits>
#include <cstring>

MenuManager* MenuManager::s_instance = nullptr;

void vqswf_logger(bool, const char*) {}

MenuManager::MenuManager() : m_swfId(-1), m_menuFX(nullptr), m_timeSinceMenuChange(0)
{
	vqswf::register_log_callback(vqswf_logger);
	s_instance = this;
}

MenuManager::~MenuManager()
{
	UnloadSWF();
	if (s_instance == this)
		s_instance = nullptr;
}

void MenuManager::LoadSWF(int resourceId)
{
	if (resourceId == m_swfId)
		return;
	UnloadSWF();
	m_swfId = resourceId;
	Application* app = Application::s_instance;
	ruv::VezirariDevice* device = app ? app->GetDevice() : nullptr;
	DudodeZU::InitializationParameters parameters;
	parameters.video_driver = device ? device->getVideoDriver() : nullptr;
	parameters.glyph_cache_width = 512;
	parameters.glyph_cache_height = 512;
	DudodeZU::Initialize(parameters);
	m_menuFX = new MenuFX();
	const char* listed = FileManager::s_mgr ? FileManager::s_mgr->_GetDvdName(resourceId) : nullptr;
	if (listed && app)
		m_menuFX->Load(app->GetResourcePath(listed), nullptr);
	m_menuFX->SetInputBehavior(24);
	m_menuFX->SetTextBufferingEnabled(true);
	// a text field unchanged since the last frame draws what it drew then: the HUD's words and their
	// outline copies stand still most frames
	m_menuFX->SetRenderCachingEnabled(true);

	// the wrapper's result list is reused by every registration: a copy
	DudodeZU::CharacterIterator& found = m_menuFX->FindCharacters(m_menuFX->GetFlashRoot(), "menu_", 0);
	vqswf::array<vqswf::smart_ptr<vqswf::character> > clips;
	for (int i = 0; i < found.size(); ++i)
		clips.push_back(found[i]);
	for (int i = 0; i < clips.size(); ++i)
	{
		MenuBase* page = new MenuBase(clips[i]->get_name().c_str());
		RegisterMenu(page);
		if (!page->IsRegistered())
			delete page;
	}
	DudodeZU::CharacterIterator& markers = m_menuFX->FindCharacters(m_menuFX->GetFlashRoot(), "flush_text", 0);
	for (int i = 0; i < markers.size(); ++i)
		DudodeZU::RegisterDisplayCallback(markers[i], FlushTextCallback, m_menuFX->GetRoot());
}

void MenuManager::UnloadSWF()
{
	for (MenuBase* page : m_pages)
		delete page;
	m_pages.clear();
	delete m_menuFX;
	m_menuFX = nullptr;
	DudodeZU::Finalize();
	m_swfId = -1;
}

void MenuManager::RegisterMenu(MenuBase* page)
{
	if (!page)
		return;
	if (m_menuFX && !page->IsNameCut() && m_menuFX->Find(page->GetName()))
	{
		m_pages.push_back(page);
		m_menuFX->RegisterState(page, nullptr);
		page->SetRegistered(true);
		// the page's queued texts are drawn with it, not over the pages drawn after it
		vqswf::character* clip = page->m_clip.get_ptr();
		if (clip && !(clip->has_custom() && clip->get_custom()->m_display_callback))
			DudodeZU::RegisterDisplayCallback(clip, FlushTextCallback, m_menuFX->GetRoot());
	}
	else
		page->SetRegistered(false);
}

MenuBase* MenuManager::GetMenuByName(const char* name) const
{
	if (!name)
		return nullptr;
	for (MenuBase* page : m_pages)
		if (std::strcmp(page->GetName(), name) == 0)
			return page;
	return nullptr;
}

MenuBase* MenuManager::GetMenuByID(int index) const
{
	return index >= 0 && index < GetNumMenus() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

std::string MenuManager::GetMenuName(int index) const
{
	const MenuBase* page = GetMenuByID(index);
	return page ? page->GetName() : "unknown";
}

void MenuManager::PushMenu(MenuBase* page)
{
	if (!page || !m_menuFX)
		return;
	m_menuFX->PushMenu(page->GetName());
	m_timeSinceMenuChange = 0;
}

void MenuManager::PopMenu(MenuBase*)
{
	if (!m_menuFX || !m_menuFX->GetStackSize())
		return;
	m_menuFX->PopMenu();
	m_timeSinceMenuChange = 0;
}

bool MenuManager::HasVisibleMenu() const
{
	for (const MenuBase* page : m_pages)
		if (page->IsVisible())
			return true;
	return false;
}

void MenuManager::HideAll()
{
	for (MenuBase* page : m_pages)
		if (page->IsVisible())
			page->SetVisible(false);
}

void MenuManager::Update(int step)
{
	if (m_menuFX && m_menuFX->GetRoot())
	{
		m_menuFX->Update(step, false);
		Application* app = Application::s_instance;
		// without a touch screen the cursor keeps its last values
		if (TouchScreenRiruPre* touches = app ? app->GetTouchScreen() : nullptr)
		{
			const float sx = static_cast<float>(app->GetViewPortWidth()) / static_cast<float>(kScreenWidth);
			const float sy = static_cast<float>(app->GetViewPortHeight()) / static_cast<float>(kScreenHeight);
			for (TouchScreenBase::TouchMap::const_iterator it = touches->GetTouchListBegin();
			     it != touches->GetTouchListEnd(); ++it)
			{
				m_cursor.x = static_cast<float>(it->second.x) * sx;
				m_cursor.y = static_cast<float>(it->second.y) * sy;
				m_cursor.pressed = it->second.pressed ? 1 : 0;
			}
		}
		if (m_menuFX && m_menuFX->GetStackSize())
			m_menuFX->UpdateCursor(m_cursor, 0);
	}
	// the clock stops at the largest count rather than wrap
	if (step > 0 && m_timeSinceMenuChange > INT_MAX - step)
		m_timeSinceMenuChange = INT_MAX;
	else
		m_timeSinceMenuChange += step;
}

void MenuManager::Draw(int x, int y, int width, int height)
{
	if (!m_menuFX || !m_menuFX->GetRoot())
		return;
	m_menuFX->SetOrientation(1);
	m_menuFX->SetViewport(x, y, width, height);
	m_menuFX->Render();
}

bool MenuManager::OnEvent(const ruv::SEvent& event)
{
	for (size_t i = 0; i < m_pages.size(); ++i)
		m_pages[i]->OnEvent(event);
	return true;
}

void MenuManager::ProcessLocalization()
{
	for (size_t i = 0; i < m_pages.size(); ++i)
		m_pages[i]->ProcessLocalization();
}

void MenuManager::PreloadGlyphs()
{
	if (!m_menuFX)
		return;
	DudodeZU::ClearGlyphTextureCaches(nullptr);
	m_menuFX->PreloadGlyphs(static_cast<vqswf::character*>(nullptr));
}

void MenuManager::EnableTextBuffering(bool on)
{
	if (m_menuFX)
		m_menuFX->SetTextBufferingEnabled(on);
}

void MenuManager::PlayAnim(const char* path, const char* label)
{
	vqswf::character* clip = m_menuFX ? m_menuFX->Find(path) : nullptr;
	if (!clip)
		return;
	clip->set_visible(true);
	m_menuFX->PlayAnim(clip, label, 0);
}

const char* MenuManager::GetText(const char* path, vqswf::character* parent)
{
	if (!m_menuFX)
		return nullptr;
	return DudodeZU::GetText(parent ? m_menuFX->Find(path, parent) : m_menuFX->Find(path));
}

void MenuManager::SetText(const char* path, const char* text, vqswf::character* parent)
{
	if (!m_menuFX)
		return;
	vqswf::character* clip = parent ? m_menuFX->Find(path, parent) : m_menuFX->Find(path);
	if (!clip)
		return;
	const char* source = text ? text : "";
	// the preparation can make a space two bytes: twice the length holds any text
	std::vector<char> prepared(2 * std::strlen(source) + 1);
	vqswf::format_utf_text(source, prepared.data(), static_cast<int>(prepared.size()), '|');
	DudodeZU::SetText(clip, prepared.data(), false);
}

void MenuManager::SetGlobalVariable(const char* name, const vqswf::as_value& value)
{
	vqswf::character* main = m_menuFX ? m_menuFX->GetFlashRoot() : nullptr;
	vqswf::as_environment* env = main ? main->get_environment() : nullptr;
	if (env && name)
		env->set_variable(name, value, vqswf::array<vqswf::with_stack_entry>());
}

vqswf::as_value MenuManager::GetGlobalVariable(const char* name)
{
	vqswf::character* main = m_menuFX ? m_menuFX->GetFlashRoot() : nullptr;
	vqswf::as_environment* env = main ? main->get_environment() : nullptr;
	if (!env || !name)
		return vqswf::as_value();
	return env->get_variable(name, vqswf::array<vqswf::with_stack_entry>());
}

void MenuManager::FlushTextCallback(vqswf::character*, void* user)
{
	if (user)
		static_cast<vqswf::root*>(user)->flush_buffered_text();
}
