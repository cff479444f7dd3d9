// What the game writes into the HUD movie: objectives, match standing, the
// match feed, dialogs, trophies, the loading page and the glyph preloading.
#include "game/hud/Hud.h"

#include "engine/core/ruvMath.h"
#include "game/app/Application.h"
#include "game/hud/MenuDialog.h"
#include "game/hud/MenuDisplayName.h"
#include "game/hud/MenuHUD.h"
#include "game/hud/MenuKillMessage.h"
#include "game/hud/MenuManager.h"
#include "game/hud/MenuTrophy.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Objective.h"
#include "game/objects/Weapon.h"
#include "game/sound/SoundManager.h"
#include "game/text/CheckedFormat.h"
#include "game/text/StringMgr.h"

#include <string>

namespace
{
constexpr int AmmoGlyphsText = 4;
constexpr int MatchLeadingText = 6;
constexpr int MatchTrailingText = 7;
constexpr int TeamMatchText = 8;
constexpr int SuddenDeathText = 9;
constexpr int CurrentTeamText = 65633;
constexpr int NextLevelText = 65764;
//! Match texts are formatted into this.
constexpr int MatchTextSize = 256;

} // namespace

void Hud::SwitchObjective(Objective* objective)
{
	CurrentObjective = objective;
	if (!objective)
		return;
	if (ObjectivePage)
	{
		ObjectivePage->SetObjectiveText(objective->GetTextA(), objective->GetTextB());
		ObjectivePage->StartObjective();
	}
	if (objective->GetStartSound() != -1 && SoundManager::s_instance)
		SoundManager::s_instance->PlayEx(objective->GetStartSound(), nullptr, false, 1.0f, 1.0f, 0, false);
}

void Hud::ClearMatchObjective()
{
	if (ObjectivePage)
		ObjectivePage->StopObjective();
}

void Hud::setObjective(const char* text)
{
	if (!ObjectivePage)
		return;
	ObjectivePage->SetObjectiveText(nullptr, text);
	ObjectivePage->StartObjective();
}

void Hud::UpdateSuddenDeathMatchObjective()
{
	const char* text = StringMgr::TextOf(SuddenDeathText);
	if (ObjectivePage && ObjectivePage->GetLastObjectiveText() != text)
		setObjective(text);
}

// The page keeps the objective's pointer: match texts live in these.
namespace
{
char s_matchText[MatchTextSize];
}

void Hud::UpdateCurrentTeamMatchObjective(const char* teamName)
{
	CheckedFormat(s_matchText, sizeof(s_matchText), StringMgr::TextOf(CurrentTeamText), "s", teamName ? teamName : "");
	setObjective(s_matchText);
}

void Hud::UpdateTeamMatchObjective(int ownScore, int otherScore)
{
	CheckedFormat(s_matchText, sizeof(s_matchText), StringMgr::TextOf(TeamMatchText), "dd", ownScore, otherScore);
	setObjective(s_matchText);
}

void Hud::UpdateMatchObjective(int position, int ownScore, const char* otherName, int otherScore)
{
	const char* other = otherName ? otherName : "";
	if (position != 0)
		CheckedFormat(s_matchText, sizeof(s_matchText), StringMgr::TextOf(MatchLeadingText), "sddd", other, otherScore,
			position + 1, ownScore);
	else
		CheckedFormat(s_matchText, sizeof(s_matchText), StringMgr::TextOf(MatchTrailingText), "dsd", ownScore, other,
			otherScore);
	setObjective(s_matchText);
}

int Hud::KillIcon(const Character& killer, const Character& victim)
{
	if (victim.HitKind == 1)
		return HeadShotIcon;
	if (victim.HitKind == 2)
		return GrenadeIcon;
	const Weapon* weapon = killer.GetCurrentWeapon();
	// a record's weapon id may be the last int
	return weapon ? ruv::core::clampToS32((long long)weapon->GetWeaponId() + 1) : 0;
}

void Hud::StartKillMessage(Character* killer, Character* victim)
{
	// only the match's own players have a line
	if (!killer || !victim || !killer->SyncState || !victim->SyncState)
		return;
	StartKillMessage(killer->GetCharacterName(), victim->GetCharacterName(), KillIcon(*killer, *victim));
}

void Hud::StartKillMessage(const char* killer, const char* victim, int icon)
{
	if (KillPage)
		KillPage->AddKillMessage(killer, victim, icon < 0 ? 0 : icon);
}

void Hud::StartLogInMessage(const char* name)
{
	if (KillPage)
		KillPage->AddLogInMessage(name);
}

void Hud::StartLogOutMessage(const char* name)
{
	if (KillPage)
		KillPage->AddLogOutMessage(name);
}

void Hud::ClearKillMessages()
{
	++KillMessagesCleared;
	if (KillPage)
		KillPage->ClearKillMessages();
}

void Hud::StartDialog(int textId)
{
	if (DialogPage)
		DialogPage->StartDialog(textId);
}

void Hud::StopDialog()
{
	if (DialogPage)
		DialogPage->StopDialog();
}

void Hud::SetDialogFace(const char* face)
{
	if (DialogPage && face)
		DialogPage->SetDialogFace(face);
}

void Hud::ShowTrophy(int textId)
{
	if (TrophyPage)
		TrophyPage->StartTrophyDisplay(textId);
}

void Hud::AllowStartNextLevel()
{
	StartOffered = true;
	if (Menus)
	{
		if (MenuFX* fx = Menus->GetMenuFX())
			if (vqswf::character* button = fx->Find("btn_loading"))
				Menus->SetText("lbl", StringMgr::TextOf(NextLevelText), button);
		if (LoadingPage)
			Menus->PlayAnim(LoadingPage->GetName(), "ShowNextButton");
	}
	if (Application::s_instance && Application::s_instance->GetTouchScreen())
		Application::s_instance->GetTouchScreen()->Reset();
}

void Hud::HideLoading()
{
	LoadingShown = false;
	if (Menus && LoadingPage)
		Menus->PopMenu(LoadingPage);
}

void Hud::PreloadGameplayGlyphs()
{
	Application* app = Application::s_instance;
	if (!Menus || !Menus->GetMenuFX() || !app || app->IsNullDriver())
		return;
	SavedTextBuffer buffer;
	MenuBase* pages[] = {ObjectivePage, NamePage, DialogPage};
	for (MenuBase* page : pages)
		if (page)
			page->InitDynamicText(buffer, true);
	// the field's text is freed when it is set: keep a copy
	const char* ammo = Menus->GetText("text_ammo", nullptr);
	const std::string savedAmmo = ammo ? ammo : "";
	const std::string glyphs = std::string(StringMgr::TextOf(AmmoGlyphsText)) + "1234567890+";
	Menus->SetText("text_ammo", glyphs.c_str(), nullptr);

	DudodeZU::ClearGlyphTextureCaches(nullptr);
	for (MenuBase* page : pages)
		if (page)
			page->PreloadGlyphs();
	if (vqswf::character* field = Menus->GetMenuFX()->Find("text_ammo"))
		Menus->GetMenuFX()->PreloadGlyphs(field);

	buffer.Rewind();
	for (MenuBase* page : pages)
		if (page)
			page->InitDynamicText(buffer, false);
	Menus->SetText("text_ammo", savedAmmo.c_str(), nullptr);
}

void Hud::RefreshDisplayNamesBank()
{
	if (NamePage && CurrentWorld)
		NamePage->Init(*CurrentWorld);
}

void Hud::RefreshMultiplayerInGameStats()
{
	Gameplay* play = Gameplay::s_instance;
	if (play && play->ShouldRefreshMultiplayerInGameStats() && StatsPage && StatsPage->IsVisible())
		play->FillMultiplayerStatsScreen(StatsPage->GetClip());
}

void Hud::UpdateCharaterHealthBar(Character* character)
{
	if (NamePage)
		NamePage->UpdateCharaterHealthBar(character);
}
