// The script commands the menu movies send to their top page. Names compare
// exactly; the first equal name runs its handler and ends the dispatch; a
// name no family knows is ignored.
#include "game/menu/MenuBase.h"

#include "game/app/Application.h"
#include "game/app/GameState.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/MenuManager.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/io/FileManager.h"
#include "game/hud/Hud.h"
#include "game/net/QuillonManager.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/text/TypeLanguage.h"

#include <cstring>
#include <string>

namespace
{
typedef void (*Handler)(MenuBase& page, MenuFX& movie, const char* argument);

struct Command
{
	const char* name;
	Handler run;
};

int soundId(const char* shortName)
{
	return FileManager::s_mgr ? FileManager::s_mgr->_GetId(shortName) : -1;
}

void playSound(const char* shortName, bool loop)
{
	if (SoundManager::s_instance)
		SoundManager::s_instance->PlayEx(soundId(shortName), nullptr, loop, 1.0f, 1.0f, 0, false);
}

// The menu stack, focus, sounds, touch and button images.
const Command kMenuStackCommands[] = {
    {"PushMenu",
     [](MenuBase&, MenuFX& movie, const char* argument) {
	     if (!QuillonManager::Singleton || !QuillonManager::Singleton->ErrorBoxShown)
		     movie.PushMenu(argument);
     }},
    {"PopMenu", [](MenuBase&, MenuFX& movie, const char*) { movie.PopMenu(); }},
    {"PopAllAbove",
     [](MenuBase&, MenuFX& movie, const char* argument) {
	     MenuFX::State* keep = movie.GetState(argument);
	     if (!keep)
		     return;
	     // at most the pages there were: a page may push another as it goes
	     for (int left = movie.GetStackSize(); left > 0; --left)
	     {
		     if (movie.GetStackSize() <= 1 || movie.GetCurrentState() == keep)
			     break;
		     movie.PopMenu();
	     }
     }},
    {"PopAllMenu", [](MenuBase&, MenuFX& movie, const char*) { movie.PopAll(); }},
    {"SetMenu", [](MenuBase&, MenuFX&, const char*) {}},
    {"SwitchMenu", [](MenuBase&, MenuFX& movie, const char* argument) { movie.SwitchMenu(argument); }},
    {"SetFocus", [](MenuBase&, MenuFX& movie, const char* argument) { movie.SetFocus(argument, 0); }},
    {"PlaySound", [](MenuBase&, MenuFX&, const char* argument) { playSound(argument, false); }},
    {"LoopSound", [](MenuBase&, MenuFX&, const char* argument) { playSound(argument, true); }},
    {"StopSound",
     [](MenuBase&, MenuFX&, const char* argument) {
	     if (SoundManager::s_instance)
		     SoundManager::s_instance->Stop(soundId(argument), 0);
     }},
    {"StopSounds",
     [](MenuBase&, MenuFX&, const char*) {
	     if (SoundManager::s_instance)
		     SoundManager::s_instance->StopAllSounds(-1, true);
     }},
    {"ResetTouchScreen",
     [](MenuBase&, MenuFX&, const char*) {
	     Application* app = Application::s_instance;
	     if (app && app->GetTouchScreen())
		     app->GetTouchScreen()->Reset();
     }},
    {"SetBtnImage",
     [](MenuBase&, MenuFX& movie, const char* argument) {
	     const char* bar = std::strchr(argument, '|');
	     if (bar)
		     movie.GotoFrame(std::string(argument, static_cast<size_t>(bar - argument)).c_str(), bar + 1, false);
     }},
};

Gameplay* level() { return Gameplay::s_instance; }

// The front end's flow: the language and the start of a game, and the level
// flow's choices of the world to load, restarts and the way back.
const Command kGameFlowCommands[] = {
    {"ChangeLanguage",
     [](MenuBase&, MenuFX&, const char* argument) {
	     static const char* const names[] = {"English", "French", "German", "Spanish", "Italian", "Japanese", "Russian"};
	     Application* app = Application::s_instance;
	     for (int i = 0; i < (int)(sizeof(names) / sizeof(names[0])); ++i)
		     if (app && std::strcmp(argument, names[i]) == 0)
			     app->LoadLanguage((TypeLanguage)(LANGUAGE_EN + i));
	     DudodeZU::ClearFonts(nullptr);
	     GameSettings::GetInstance()->UpdateLanguageSetting();
	     // only the front end knows how to localise itself again; elsewhere the pages do
	     GameState* state = app ? app->GetCurrentState() : nullptr;
	     if (state && state->GetType() == 8 && FlashMenu::s_instance == state)
		     FlashMenu::s_instance->OnLanguageChanged();
	     else if (MenuManager::s_instance)
		     MenuManager::s_instance->ProcessLocalization();
     }},
    {"StartGame",
     [](MenuBase&, MenuFX& movie, const char* argument) {
	     movie.PopAll();
	     GameSettings* settings = GameSettings::GetInstance();
	     if (std::strcmp(argument, "NewGame") == 0)
	     {
		     settings->Difficulty = settings->SelectedDifficulty;
		     if (level())
			     level()->SetWorldToLoadByChapter(0);
	     }
	     else if (std::strcmp(argument, "Continue") == 0 && level())
		     level()->SetWorldToLoadByChapter(settings->SavedLevel);
     }},
    {"LoadLevel",
     [](MenuBase&, MenuFX& movie, const char* argument) {
	     movie.PopAll();
	     if (level())
		     level()->SetWorldToLoad(argument);
     }},
    {"Continue",
     [](MenuBase&, MenuFX&, const char*) {
	     if (level())
		     level()->SetWorldToLoadByChapter(GameSettings::GetInstance()->SavedLevel);
     }},
    {"NewGame",
     [](MenuBase&, MenuFX&, const char*) {
	     if (level())
		     level()->SetWorldToLoadByChapter(0);
     }},
    {"RestartCheckPoint",
     [](MenuBase&, MenuFX&, const char*) {
	     Gameplay* play = level();
	     if (!play)
		     return;
	     if (play->GetChapterIndexForWorld(play->WorldToLoad) == 0)
	     {
		     play->RestartWorld();
		     return;
	     }
	     if (Character* player = Gameplay::GetPlayer())
		     player->GoToCheckPoint();
	     if (play->m_hud)
		     play->m_hud->UnPause(false);
     }},
    {"RestartLevel",
     [](MenuBase&, MenuFX&, const char*) {
	     if (level())
		     level()->RestartWorld();
     }},
    {"QuitToMenu",
     [](MenuBase&, MenuFX&, const char*) {
	     if (level())
		     level()->QuitToMenu();
     }},
    {"GoToNextLevel",
     [](MenuBase&, MenuFX&, const char*) {
	     Gameplay* play = level();
	     if (!play)
		     return;
	     if (play->m_sync)
	     {
		     if (play->m_sync->IsMatchHost())
			     play->m_sync->StartNextMatch();
		     return;
	     }
	     if (play->m_hud)
		     play->m_hud->UnPause(false);
	     play->ChangeWorld(play->WorldAfterStats);
     }},
};

struct Family
{
	const Command* commands;
	size_t count;
};

// The other families (multiplayer, online, match settings, options) and the
// rest of the game flow join this list as they are built.
const Family kFamilies[] = {
    {kMenuStackCommands, sizeof(kMenuStackCommands) / sizeof(kMenuStackCommands[0])},
    {kGameFlowCommands, sizeof(kGameFlowCommands) / sizeof(kGameFlowCommands[0])},
};
} // namespace

void MenuBase::OnFSCommand(const char* command, const char* argument)
{
	if (!command || !m_owner)
		return;
	if (!argument)
		argument = "";
	for (const Family& family : kFamilies)
		for (size_t i = 0; i < family.count; ++i)
			if (std::strcmp(family.commands[i].name, command) == 0)
			{
				family.commands[i].run(*this, *m_owner, argument);
				return;
			}
}
