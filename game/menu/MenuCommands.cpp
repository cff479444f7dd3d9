// The script commands the menu movies send to their top page. Names compare
// exactly; the first equal name runs its handler and ends the dispatch; a
// name no family knows is ignored.
#include "game/menu/MenuCommands.h"

#include "game/app/Application.h"
#include "game/app/GameState.h"
#include "game/app/LoadingState.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuManager.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/io/FileManager.h"
#include "game/net/Comms.h"
#include "game/net/QuillonManager.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/text/TypeLanguage.h"
#include "game/world/World.h"
#include "swf/playback/character.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/as_value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
typedef MenuCommands::Command Command;

int soundId(const char* shortName)
{
	return FileManager::s_mgr ? FileManager::s_mgr->_GetId(shortName) : -1;
}

void playSound(const char* shortName, bool loop)
{
	if (SoundManager::s_instance)
		SoundManager::s_instance->PlayEx(soundId(shortName), nullptr, loop, 1.0f, 1.0f, 0, false);
}

void stopAllSounds()
{
	if (SoundManager::s_instance)
		SoundManager::s_instance->StopAllSounds(-1, true);
}

Gameplay* level() { return Gameplay::s_instance; }

Hud* levelHud() { return level() ? level()->m_hud : nullptr; }

} // namespace

Comms* MenuCommands::Transport() { return Application::s_instance ? Application::s_instance->GetComms() : nullptr; }

int MenuCommands::EntryIndex(const char* argument, int count)
{
	const size_t length = argument ? std::strlen(argument) : 0;
	if (length < 2)
		return -1;
	const unsigned char tens = (unsigned char)argument[length - 2], ones = (unsigned char)argument[length - 1];
	if (!std::isdigit(tens) || !std::isdigit(ones))
		return -1;
	const int number = (tens - '0') * 10 + (ones - '0');
	return number >= 1 && number <= count ? number - 1 : -1;
}

std::string MenuCommands::EntryPath(const char* prefix, int number, const char* child)
{
	char digits[16];
	std::snprintf(digits, sizeof(digits), "%02d", number);
	return std::string(prefix) + digits + child;
}

void MenuCommands::PlaySoundOnce(int id)
{
	if (SoundManager::s_instance)
		SoundManager::s_instance->PlayEx(id, nullptr, false, 1.0f, 1.0f, 0, false);
}

vqswf::character* MenuCommands::PageChild(MenuBase& page, const char* path)
{
	if (!page.m_owner || !page.GetClip() || !path)
		return nullptr;
	return page.m_owner->Find(path, page.GetClip());
}

bool MenuCommands::ToInt(double number, int& value)
{
	// converting a NaN, an infinity or a number out of int's range is undefined
	if (!std::isfinite(number) || number <= -2147483649.0 || number >= 2147483648.0)
		return false;
	value = (int)number;
	return true;
}

MenuCommands::Family MenuCommands::MenuStack()
{
	// The menu stack, focus, sounds, touch and button images.
	static const Command commands[] = {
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
	    {"StopSounds", [](MenuBase&, MenuFX&, const char*) { stopAllSounds(); }},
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
			     movie.GotoFrame(std::string(argument, static_cast<size_t>(bar - argument)).c_str(), bar + 1,
			                     false);
	     }},
	};
	return Of(commands);
}

MenuCommands::Family MenuCommands::GameFlow()
{
	// The front end's flow: language, difficulty and the start of a game; the
	// level flow's restarts and the way back; the links and the cheats.
	static const Command commands[] = {
	    {"ChangeLanguage",
	     [](MenuBase&, MenuFX&, const char* argument) {
		     static const char* const names[] = {"English", "French", "German", "Spanish",
		                                         "Italian", "Japanese", "Russian"};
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
	    {"SetDifficulty",
	     [](MenuBase&, MenuFX&, const char* argument) {
		     static const char* const names[] = {"Easy", "Normal", "Hard", "Extreme"};
		     for (int i = 0; i < 4; ++i)
			     if (std::strcmp(argument, names[i]) == 0)
				     GameSettings::GetInstance()->SelectedDifficulty = i;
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
		     GameSettings* settings = GameSettings::GetInstance();
		     settings->Difficulty = settings->SelectedDifficulty;
		     if (level())
			     level()->SetWorldToLoad(argument);
	     }},
	    {"StartLevel",
	     [](MenuBase&, MenuFX&, const char*) {
		     Application* app = Application::s_instance;
		     // the start flag belongs to the loading state only
		     if (LoadingState* loading = dynamic_cast<LoadingState*>(app ? app->GetCurrentState() : nullptr))
			     loading->SetReady();
		     if (level() && level()->m_world)
			     level()->m_world->StartAmbientMusic();
	     }},
	    {"ExitGame", [](MenuBase&, MenuFX&, const char*) {}},
	    {"GoBackToGame",
	     [](MenuBase&, MenuFX&, const char*) {
		     if (levelHud())
			     levelHud()->UnPause(true);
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
		     // a match has no checkpoints, as its scripts' return to one says: here it would be a
		     // free escape and heal on the host, a jump to the load point on a client
		     if (!play || Character::IsMatchRunning())
			     return;
		     if (play->GetChapterIndexForWorld(play->WorldToLoad) == 0)
		     {
			     play->RestartWorld();
			     return;
		     }
		     if (Character* player = Gameplay::GetPlayer())
			     player->GoToCheckPoint();
		     if (play->m_hud)
			     play->m_hud->UnPause(true);
	     }},
	    {"RestartLevel",
	     [](MenuBase&, MenuFX&, const char*) {
		     if (level())
			     level()->RestartWorld();
	     }},
	    {"QuitToMenu",
	     [](MenuBase&, MenuFX&, const char*) {
		     Gameplay* play = level();
		     if (!play)
			     return;
		     if (play->m_sync)
		     {
			     Comms* transport = Transport();
			     // no transport reads as not online: the match ends here
			     if (transport && transport->m_connectionType == NetworkCst::ONLINE)
			     {
				     MenuBase::s_needOnlineDisconnect = true;
				     MenuBase::s_onlineErrorOccured = play->ConnectionLostShown;
			     }
			     else if (Application::s_instance)
				     Application::s_instance->EndNetCommunication(!play->ConnectionLostShown);
		     }
		     play->QuitToMenu();
	     }},
	    {"GoToNextLevel",
	     [](MenuBase&, MenuFX&, const char*) {
		     Gameplay* play = level();
		     if (!play)
			     return;
		     if (play->m_sync)
		     {
			     if (play->m_sync->IsServer())
				     play->m_sync->StartNextMatch();
			     else if (play->m_sync->IsMatchHost())
				     play->m_sync->RequestNextMatch();
			     return;
		     }
		     if (play->m_hud)
			     play->m_hud->UnPause(false);
		     play->ChangeWorld(play->WorldAfterStats);
	     }},
	    {"ResetSaveFile", [](MenuBase&, MenuFX&, const char*) {}},
	    {"GoToIGP",
	     [](MenuBase&, MenuFX& movie, const char*) {
		     stopAllSounds();
		     if (Application::s_instance)
			     Application::s_instance->GoToIGP();
		     movie.ResetFocus(0);
	     }},
	    {"GoToVido",
	     [](MenuBase&, MenuFX& movie, const char*) {
		     Application* app = Application::s_instance;
		     if (app && app->IsWifiEnabled(true))
		     {
			     stopAllSounds();
			     app->GoToVido();
		     }
		     movie.ResetFocus(0);
	     }},
	    {"GoToTwitter",
	     [](MenuBase&, MenuFX& movie, const char*) {
		     movie.ResetFocus(0);
		     stopAllSounds();
		     if (Application::s_instance)
			     Application::s_instance->GoToTwitter();
	     }},
	    {"ToggleGodMode", [](MenuBase&, MenuFX&, const char*) { GameSettings::GetInstance()->ToggleGodState(); }},
	    {"SetGodModeButton",
	     [](MenuBase& page, MenuFX& movie, const char* argument) {
		     vqswf::character* clip = PageChild(page, argument);
		     vqswf::as_value on;
		     if (!clip || !clip->get_member("isOn", &on) || on.get_type() != vqswf::as_value::BOOLEAN)
			     return;
		     const bool god = GameSettings::GetInstance()->GetGodState();
		     clip->set_member("isOn", vqswf::as_value(god));
		     movie.GotoFrame(clip, god ? "On" : "Off", false);
	     }},
	    {"Cheat",
	     [](MenuBase&, MenuFX&, const char* argument) {
		     GameSettings* settings = GameSettings::GetInstance();
		     if (std::strcmp(argument, "UnlockAll") == 0)
		     {
			     settings->UnlockAll();
			     PlaySoundOnce(3144);
		     }
		     else if (std::strcmp(argument, "GodMode") == 0)
		     {
			     settings->ToggleGodState();
			     PlaySoundOnce(settings->GetGodState() ? 3144 : 3142);
		     }
	     }},
	};
	return Of(commands);
}

void MenuBase::Update()
{
	if (s_needOnlineDisconnect)
		DisconnectOnline();
	if (s_needClearRoomData)
		ClearRoomData();
}

void MenuBase::OnFSCommand(const char* command, const char* argument)
{
	if (!command || !m_owner)
		return;
	if (!argument)
		argument = "";
	static const MenuCommands::Family families[] = {
	    MenuCommands::MenuStack(), MenuCommands::Local(),    MenuCommands::Online(),
	    MenuCommands::MatchSettings(), MenuCommands::GameFlow(), MenuCommands::Options(),
	};
	for (const MenuCommands::Family& f : families)
		for (size_t i = 0; i < f.count; ++i)
			if (std::strcmp(f.commands[i].name, command) == 0)
			{
				f.commands[i].run(*this, *m_owner, argument);
				return;
			}
}
