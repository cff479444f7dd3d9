#include "game/world/LevelStats.h"

#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"

void LevelStats::UnlockTrophy(int n)
{
	GameSettings* settings = GameSettings::GetInstance();
	if (settings && !settings->IsTrophyUnlocked(n))
		settings->UnlockTrophy(n);
}

int LevelStats::CurrentLevel() { return Gameplay::s_instance ? Gameplay::s_instance->WorldToLoad : -1; }

void LevelStats::IncKills()
{
	++kills;
	if (Gameplay::s_instance && Gameplay::s_instance->GetChapterIndexForWorld(Gameplay::s_instance->WorldToLoad) == 0)
	{
		if (kills == 33)
			UnlockTrophy(13);
		return;
	}
	if (kills == 100)
		UnlockTrophy(0);
	else if (kills == 200)
		UnlockTrophy(1);
}

void LevelStats::IncFlashKills()
{
	++flashKills;
	if (CurrentLevel() == NoTrophyLevel)
		return;
	switch (flashKills)
	{
	case 5: UnlockTrophy(24); break;
	case 10: UnlockTrophy(25); break;
	case 20: UnlockTrophy(26); break;
	case 30: UnlockTrophy(27); break;
	default: break;
	}
}

void LevelStats::IncHeadShots()
{
	++headShots;
	if (headShots == 20 && CurrentLevel() != NoTrophyLevel)
		UnlockTrophy(36);
}

void LevelStats::IncMeleeKills()
{
	++meleeKills;
	if (CurrentLevel() == NoTrophyLevel)
		return;
	switch (meleeKills)
	{
	case 5: UnlockTrophy(28); break;
	case 10: UnlockTrophy(29); break;
	case 20: UnlockTrophy(30); break;
	case 50: UnlockTrophy(31); break;
	default: break;
	}
}

void LevelStats::IncSniperKillsWithOneMagazine()
{
	if (++sniperKillsWithOneMagazine == 5)
		UnlockTrophy(18);
}

void LevelStats::IncGrenadeThrowBackKills(int n)
{
	grenadeThrowBackKills += n;
	if (grenadeThrowBackKills >= 10)
		UnlockTrophy(21);
}
