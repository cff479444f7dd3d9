#include "game/hud/FlashMenu.h"

#include "game/app/Application.h"
#include "game/hud/MenuKeyboard.h"
#include "game/hud/MenuManager.h"
#include "game/hud/MenuSounds.h"
#include "game/menu/MenuFX.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/sound/CSound.h"
#include "game/sound/SoundManager.h"
#include "game/text/TypeLanguage.h"
#include "swf/playback/character.h"
#include "swf/script/as_value.h"

#include <cstdio>
#include <cstring>
#include <string>

FlashMenu* FlashMenu::s_instance = nullptr;

FlashMenu::FlashMenu(StateAutomat& machine, const Structs::FlashMenu& record)
    : GameState(machine, record), m_menuManager(nullptr), MovieId(record.field), m_firstTime(true)
{
	s_instance = this;
}

FlashMenu::~FlashMenu()
{
	if (s_instance == this)
		s_instance = nullptr;
}

namespace
{
// The page is the manager's once registered; otherwise it is dropped here.
void registerOwnPage(MenuManager* menus, MenuBase* page)
{
	menus->RegisterMenu(page);
	if (!page->IsRegistered())
		delete page;
}

bool languageSet() { return GameSettings::GetInstance()->Language != LANGUAGE_NONE; }
} // namespace

void FlashMenu::FocusGain()
{
	StreamingSound::SetTargetRate(1);
	if (Application::s_instance)
		Application::s_instance->EndNetCommunication(false);
	m_menuManager = MenuManager::s_instance;
	if (!m_menuManager)
		return;
	m_menuManager->LoadSWF(MovieId);
	registerOwnPage(m_menuManager, new MenuSounds());
	registerOwnPage(m_menuManager, new MenuKeyboard());
	if (MenuFX* movie = m_menuManager->GetMenuFX())
		movie->Update(0, false);
	if (languageSet())
	{
		m_menuManager->ProcessLocalization();
		FindAndReplaceVersionNumber(m_menuManager->GetMenuByName("menu_credit"));
		DudodeZU::ClearGlyphTextureCaches(nullptr);
	}
	if (m_firstTime)
	{
		m_menuManager->PushMenu(m_menuManager->GetMenuByName("menu_Logo"));
		if (!languageSet())
			m_menuManager->PushMenu(m_menuManager->GetMenuByName("menu_languageInit"));
	}
	else if (Gameplay::s_instance && Gameplay::s_instance->WorldToLoad == kCreditsWorld)
	{
		m_menuManager->PushMenu(m_menuManager->GetMenuByName("menu_Logo"));
		m_menuManager->PlayAnim("menu_Background", "GoFullScreen");
		m_menuManager->PushMenu(m_menuManager->GetMenuByName("menu_credit"));
	}
	else
	{
		m_menuManager->PlayAnim("menu_Background", "Show");
		m_menuManager->PushMenu(m_menuManager->GetMenuByName("menu_StartMenu"));
	}
	m_firstTime = false;
}

void FlashMenu::FocusLost()
{
	if (m_menuManager)
		m_menuManager->UnloadSWF();
	StreamingSound::SetTargetRate(24);
}

void FlashMenu::Update(int dt)
{
	if (!m_menuManager || !m_menuManager->HasVisibleMenu())
		return;
	m_menuManager->Update(dt);
	SoundManager* sounds = SoundManager::s_instance;
	if (sounds && !sounds->IsPlaying(kMusic, false))
		sounds->PlayEx(kMusic, nullptr, true, 1.0f, 1.0f, 0, false);
}

bool FlashMenu::HavePopped() const { return !m_menuManager || !m_menuManager->HasVisibleMenu(); }

void FlashMenu::OnLanguageChanged()
{
	if (!m_menuManager)
		return;
	m_menuManager->ProcessLocalization();
	FindAndReplaceVersionNumber(m_menuManager->GetMenuByName("menu_credit"));
	DudodeZU::ClearGlyphTextureCaches(nullptr);
}

bool FindAndReplaceVersionNumber(MenuBase* page)
{
	MenuFX* movie = page ? page->m_owner : nullptr;
	if (!movie || !page->m_clip)
		return false;
	DudodeZU::CharacterIterator& found = movie->FindCharacters(page->m_clip.get_ptr(), nullptr, 0);
	vqswf::array<vqswf::smart_ptr<vqswf::character> > clips;
	for (int i = 0; i < found.size(); ++i)
		clips.push_back(found[i]);
	char version[16];
	std::snprintf(version, sizeof(version), "%i.%i.%i", 1, 1, 0);
	bool replaced = false;
	for (int i = 0; i < clips.size(); ++i)
	{
		vqswf::as_value id;
		if (!clips[i]->get_member("ID", &id) || !clips[i]->is(30))
			continue;
		const char* text = DudodeZU::GetText(clips[i].get_ptr());
		const char* mark = text ? std::strstr(text, "%v") : nullptr;
		if (!mark)
			continue;
		const std::string changed = std::string(text, static_cast<size_t>(mark - text)) + version + (mark + 2);
		DudodeZU::SetText(clips[i].get_ptr(), changed.c_str(), true);
		replaced = true;
	}
	return replaced;
}
