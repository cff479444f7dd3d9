// The level flow's screens: pages of the menu movie filled with the level's figures, the match
// results and the class countdown.
#include "game/objects/Gameplay.h"

#include "game/hud/DudodeZU.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuManager.h"
#include "game/memory/Logger.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/state/StateAutomat.h"
#include "game/text/StringMgr.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "swf/base/utf8.h"
#include "swf/playback/character.h"
#include "swf/text/edit_text_character.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr int LoadingLabel = 65540;
constexpr int ConnectionLostError = 16464;
constexpr int ConnectionLostText = 65635;
constexpr int ConnectionLostOtherText = 65663;
constexpr int WinnerText = 65765;
//! the class countdown: 10 seconds at 30 frames a second
constexpr int CountdownFrames = 300;
constexpr int RussianLanguage = 6;

//! Characters start at full health, 100, until they keep a maximum of their own.
int maximumHealth(const Character&) { return 100; }

MenuManager* menus() { return MenuManager::s_instance; }
MenuFX* movie() { return menus() ? menus()->GetMenuFX() : nullptr; }

const char* text(int id)
{
	StringMgr* strings = StringMgr::Get();
	const char* t = id != -1 && strings ? strings->GetString(id) : nullptr;
	return t ? t : "";
}

MenuBase* page(const char* name) { return menus() ? menus()->GetMenuByName(name) : nullptr; }

vqswf::character* find(const char* name, vqswf::character* in)
{
	MenuFX* fx = movie();
	return fx && in ? fx->Find(name, in) : nullptr;
}

//! Sets the label ("lbl") of the clip of that name inside the page's clip.
void setLabel(vqswf::character* pageClip, const char* clip, const char* value)
{
	if (vqswf::character* c = find(clip, pageClip))
		menus()->SetText("lbl", value, c);
}

//! Copies special markup characters of a name as entities, so that a peer's name stays text.
std::string escapeHtml(const char* s)
{
	std::string out;
	for (; s && *s; ++s)
	{
		if (*s == '<')
			out += "&lt;";
		else if (*s == '>')
			out += "&gt;";
		else if (*s == '&')
			out += "&amp;";
		else
			out += *s;
	}
	return out;
}

//! "%i:%02i:%02i" of whole seconds.
std::string clock(int t)
{
	char s[48];
	std::snprintf(s, sizeof(s), "%i:%02i:%02i", t / 3600, (t % 3600) / 60, t % 60);
	return s;
}

std::string number(int n)
{
	char s[16];
	std::snprintf(s, sizeof(s), "%d", n);
	return s;
}

//! Sets a field of the row: "<prefix><n><suffix>" in the clip.
vqswf::character* rowField(vqswf::character* clip, int row, const char* suffix)
{
	char name[64];
	std::snprintf(name, sizeof(name), "lbl_player%i%s", row, suffix);
	return find(name, clip);
}

} // namespace

void AddPlayerLine(vqswf::character* clip, int& row, const char* name, int kills, int deaths, int points,
	int matchPoints, bool highlight)
{
	const int n = row + 1;
	if (vqswf::character* field = rowField(clip, n, "Name"))
	{
		// a peer's name is an argument, never a format, and its markup is escaped
		const std::string html = "<font face=\"fontall\">" + escapeHtml(name) + "</font>";
		DudodeZU::SetText(field, html.c_str(), true);
		if (field->is(30))
		{
			vqswf::edit_text_character* edit = static_cast<vqswf::edit_text_character*>(field);
			edit->m_color = highlight ? vqswf::rgba(255, 255, 255, 255) : vqswf::rgba(255, 174, 7, 255);
			edit->format_text(true);
		}
	}
	if (vqswf::character* f = rowField(clip, n, "Kill"))
		DudodeZU::SetText(f, number(kills).c_str(), false);
	if (vqswf::character* f = rowField(clip, n, "Killed"))
		DudodeZU::SetText(f, number(deaths).c_str(), false);
	if (vqswf::character* f = rowField(clip, n, "Points"))
	{
		char s[32];
		if (matchPoints <= 0)
			std::snprintf(s, sizeof(s), "%d", points);
		else
			std::snprintf(s, sizeof(s), "%d+%d", points, matchPoints);
		DudodeZU::SetText(f, s, false);
	}
	++row;
}

void AddPlayerLineEmpty(vqswf::character* clip, int& row)
{
	const int n = row + 1;
	for (const char* suffix : {"Name", "Kill", "Killed", "Points"})
		if (vqswf::character* f = rowField(clip, n, suffix))
			DudodeZU::SetText(f, "", suffix[0] == 'N');
	++row;
}

void Gameplay::PushLoadingScreen(const WorldDescriptor& descriptor)
{
	MenuBase* loading = page("menu_LOADING");
	MenuFX* fx = movie();
	if (!loading || !fx)
		return;
	fx->SetContext(loading->GetClip());
	vqswf::character* button = fx->Find("btn_loading", loading->GetClip());
	struct Briefing
	{
		const char* field;
		int textId;
		const char* html;
	};
	const Briefing texts[] = {
		{"briefing_title", descriptor.briefingTitle, "<font size=\"22\">%s</font>"},
		{"lbltxt_objectives", descriptor.briefingObjectives, "<font size=\"11\">%s</font>"},
		{"lbltxt_situation", descriptor.briefingSituation, "<font size=\"11\">%s</font>"},
		{"lbltxt_engagement", descriptor.briefingEngagement, "<font size=\"11\">%s</font>"},
	};
	StringMgr* strings = StringMgr::Get();
	const bool russian = strings && strings->getCurrentLanguage() == RussianLanguage;
	for (const Briefing& b : texts)
	{
		if (russian)
		{
			// the text goes in as an argument: its length is not bounded by any buffer here
			const std::string t = text(b.textId);
			std::vector<char> html(t.size() + 64);
			std::snprintf(html.data(), html.size(), b.html, t.c_str());
			fx->SetText(b.field, html.data(), true);
		}
		else
			menus()->SetText(b.field, text(b.textId), nullptr);
	}
	if (button)
		menus()->SetText("lbl", text(LoadingLabel), button);
	menus()->PushMenu(loading);
	if (SoundManager::s_instance)
		SoundManager::s_instance->StopAllSounds(-1, true);
}

void Gameplay::PushStatsScreen(int worldAfter)
{
	GameSettings* settings = GameSettings::GetInstance();
	if (m_world)
	{
		const bool* flags = m_world->challengeFlags;
		if (flags[0])
			UnlockTrophyOnce(2);
		switch (WorldToLoad)
		{
		case 2471:
			if (flags[2])
				UnlockTrophyOnce(14);
			break;
		case 2515:
		{
			// a guarded object that is missing, no character, or has no health gives no trophy
			GameObject* o = m_world->GetObjects() ? m_world->GetObjects()->GetGameObjectByName(GuardedObjectName)
												  : nullptr;
			Character* c = o && o->GetType() == GameObject::TYPE_CHARACTER ? static_cast<Character*>(o) : nullptr;
			if (c && maximumHealth(*c) > 0 && (float)c->GetHealth() / (float)maximumHealth(*c) > 0.75f)
				UnlockTrophyOnce(16);
			break;
		}
		case 2537:
			if (!flags[4])
				UnlockTrophyOnce(17);
			break;
		case 2552:
			if (m_hud && m_hud->GetTimerRemaining() >= 360000)
				UnlockTrophyOnce(19);
			break;
		case 2589:
			if (flags[3])
				UnlockTrophyOnce(20);
			break;
		case 2455:
			if (!flags[1])
				UnlockTrophyOnce(22);
			if (settings->Difficulty == 3)
				UnlockTrophyOnce(12);
			break;
		default:
			break;
		}
	}
	WorldAfterStats = worldAfter;
	if (m_hud)
		m_hud->Pause(false);
	if (m_world)
		m_world->StopAmbientMusic(0);
	if (SoundManager* sound = SoundManager::s_instance)
	{
		sound->Stop(3140, 0);
		sound->Stop(3136, 0);
		sound->PlayEx(3134, nullptr, false, 1.0f, 1.0f, 0, false);
	}
	const int chapter = GetChapterIndexForWorld(WorldToLoad);
	const LevelStats* stats = m_world ? &m_world->GetStats() : nullptr;
	const float seconds = stats ? stats->elapsedSeconds : 0.0f;
	settings->UpdateBestTimes(chapter, (int)seconds);

	MenuBase* debriefing = page("menu_DEBRIEFING");
	vqswf::character* clip = debriefing ? debriefing->GetClip() : nullptr;
	if (stats && clip)
	{
		setLabel(clip, "stat_kills", number(stats->kills).c_str());
		setLabel(clip, "stat_headshots", number(stats->headShots).c_str());
		const int accuracy = stats->shotsFired > 0 ? stats->shotsHit * 100 / stats->shotsFired : 0;
		char s[32];
		std::snprintf(s, sizeof(s), "%d %%", accuracy);
		setLabel(clip, "stat_accuracy", s);
		setLabel(clip, "stat_time", clock((int)seconds).c_str());
		const int best = settings->GetTimeInSeconds(chapter);
		setLabel(clip, "stat_best_time", clock(best > 0 ? best : 0).c_str());
	}
	if (stats && stats->shotsFired > 0 && stats->shotsHit * 100 / stats->shotsFired > 75)
		UnlockTrophyOnce(37);
	if (menus() && m_world)
		menus()->SetText("stat_title", text(m_world->briefingTitle), nullptr);
	if (menus())
		menus()->PushMenu(debriefing);
}

void Gameplay::PushEndingScreen()
{
	if (m_hud)
		m_hud->Pause(false);
	if (menus())
		menus()->PushMenu(page("menu_Ending"));
}

void Gameplay::PushMultiplayerStatsScreen()
{
	if (m_hud)
	{
		if (m_hud->IsPaused())
			m_hud->UnPause(true);
		m_hud->Pause(false);
	}
	if (Character* player = GetPlayer())
		player->Respawn();
	if (m_hud)
	{
		m_hud->ClearKillMessages();
		m_hud->ClearMatchObjective();
		m_hud->StopTimer();
	}
	if (movie())
		movie()->PopAll();
	if (m_sync)
	{
		// the result's rows as the page lists them, best first, for whoever reads the log
		const WorldSynchronizer::MatchResult& result = m_sync->GetMatchResult();
		for (int i = 0; i < result.playerCount; ++i)
		{
			const WorldSynchronizer::PlayerStats& s = *result.players[i].stats;
			logger::msg("Gameplay: result row %d: %s, kills %d, deaths %d, points %d\n", i + 1, result.players[i].info->name,
				s.kills < 0 ? 0 : s.kills, s.deaths, m_sync->GetPlayerPoints(s));
		}
	}
	MenuBase* stats = page("menu_stats");
	vqswf::character* clip = stats ? stats->GetClip() : nullptr;
	if (!clip)
		return;
	FillMultiplayerStatsScreen(clip);
	vqswf::character* title = find("mc_titre", clip);
	vqswf::character* label = title ? find("lbl", title) : nullptr;
	if (label && m_sync)
	{
		if (m_sync->WasMatchAlreadyFinishedAfterJoining())
			label->set_visible(false);
		else
		{
			label->set_visible(true);
			const WorldSynchronizer::MatchResult& result = m_sync->GetMatchResult();
			const char* winner = result.teamCount > 0 ? WorldSynchronizer::GetTeamName(result.teams[0].team)
				: result.playerCount > 0			  ? result.players[0].info->name
													  : nullptr;
			if (!winner)
				winner = "";
			// the winner's name is an argument of the localized format, which must hold one "%s"
			const std::string format = text(WinnerText);
			const size_t at = format.find("%s");
			std::string composed = at == std::string::npos ? format : format.substr(0, at) + winner + format.substr(at + 2);
			menus()->SetText("lbl", composed.c_str(), title);
		}
	}
	menus()->PushMenu(stats);
}

void Gameplay::FillMultiplayerStatsScreen(vqswf::character* clip)
{
	if (!clip || !m_sync)
		return;
	const WorldSynchronizer::MatchResult& result = m_sync->GetMatchResult();
	const bool teams = GameSettings::GetInstance()->MatchSettings.matchMode == 1;
	int row = 0;
	if (result.playerCount == 0)
		AddPlayerLineEmpty(clip, row);
	int previousTeam = -1;
	for (int i = 0; i < result.playerCount; ++i)
	{
		const WorldSynchronizer::PlayerStats& stats = *result.players[i].stats;
		if (teams && stats.team != previousTeam)
			while (row % 2)
				AddPlayerLineEmpty(clip, row);
		previousTeam = stats.team;
		AddPlayerLine(clip, row, result.players[i].info->name, stats.kills < 0 ? 0 : stats.kills, stats.deaths,
			m_sync->GetPlayerPoints(stats), m_sync->GetMatchPoints(stats), i == result.localIndex);
	}
	while (row < 4)
		AddPlayerLineEmpty(clip, row);
	if (!teams)
		return;
	for (int j = 0; j < result.teamCount; ++j)
	{
		char field[48];
		std::snprintf(field, sizeof(field), "lbl_team%ilabel", j + 1);
		const char* name = WorldSynchronizer::GetTeamName(result.teams[j].team);
		if (vqswf::character* f = find(field, clip))
			DudodeZU::SetText(f, name ? name : "", false);
		std::snprintf(field, sizeof(field), "lbl_team%iscore", j + 1);
		if (vqswf::character* f = find(field, clip))
			DudodeZU::SetText(f, number(result.teams[j].kills).c_str(), false);
	}
}

void Gameplay::UpdateMultiplayerClassScreen()
{
	MenuFX* fx = movie();
	Character* player = GetPlayer();
	if (!fx || !ClassSelectionMenu)
		return;
	const bool dead = player && player->GetHealth() <= 0;
	DeadStateMs = dead ? DeadStateMs : 0;
	if (dead && fx->GetStackSize() == 0)
	{
		menus()->PushMenu(ClassSelectionMenu);
		if (m_world)
			m_world->SetSpeedFactor(1.0f);
	}
	else if (!dead && fx->GetCurrentState() == ClassSelectionMenu && !fx->GetController(0).lastPressed)
		fx->PopMenu();
	if (fx->GetCurrentState() != ClassSelectionMenu)
		return;
	int frame = CountdownFrames;
	if (dead && !ClassChosen && player)
	{
		const long long t = (long long)DeadStateMs * 30 / 1000;
		frame = t > CountdownFrames ? CountdownFrames : (int)t;
	}
	vqswf::character* timer = fx->Find("mc_timer", ClassSelectionMenu->GetClip());
	if (!timer)
		return;
	fx->GotoFrame(timer, frame, false);
	menus()->SetText("lbl", number((CountdownFrames - frame) / 30).c_str(), fx->Find("lbl_timer", timer));
}

void Gameplay::PushConnectionLostScreen(int code)
{
	char suffix[24] = "";
	const int textId = code == ConnectionLostError ? ConnectionLostText : ConnectionLostOtherText;
	if (code != 0)
		std::snprintf(suffix, sizeof(suffix), " (%i)", code);
	const std::string message = std::string(text(textId)) + suffix;
	if (!menus())
		return;
	// MenuManager::SetText prepares the text for the field ('|' as its special character)
	menus()->SetText("lbl_message.lbl", message.c_str(), nullptr);
	menus()->PushMenu(page("menu_messageBox"));
}
