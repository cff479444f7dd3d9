#ifndef GAME_WORLD_LEVELSTATS_H_INCLUDED
#define GAME_WORLD_LEVELSTATS_H_INCLUDED

//! What the player did in a level; some counts unlock trophies at exact thresholds.
struct LevelStats
{
	int kills = 0;
	int flashKills = 0;
	int headShots = 0;
	float elapsedSeconds = 0;
	int shotsFired = 0;
	int shotsHit = 0;
	int meleeKills = 0;
	int rocketExplosions = 0;
	int grenadeThrowBackKills = 0;
	int sniperKillsWithOneMagazine = 0;

	// the levels (resource ids) whose rules differ
	static constexpr int NoTrophyLevel = 2444;

	//! Each raises its count, then unlocks what the new count reaches.
	void IncKills();
	void IncFlashKills();
	void IncHeadShots();
	void IncMeleeKills();
	void IncSniperKillsWithOneMagazine();
	void IncGrenadeThrowBackKills(int n);
	//! shotsHit × 100 / shotsFired; 0 before the first shot.
	int GetAccuracy() const { return shotsFired > 0 ? shotsHit * 100 / shotsFired : 0; }

	//! Unlocks trophy n unless it already is.
	static void UnlockTrophy(int n);
	//! The running level's resource id; -1 without one.
	static int CurrentLevel();
};

#endif
