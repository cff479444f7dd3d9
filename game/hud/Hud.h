#ifndef GAME_HUD_HUD_H_INCLUDED
#define GAME_HUD_HUD_H_INCLUDED

//! The level's HUD, as far as the application shell and the settings use it.
class Hud
{
public:
	bool IsPaused() const { return Paused; }
	//! Acts on the application's pause request: clears it and pauses.
	void Update(int dt);
	void ChangeHUD(int scheme) { Scheme = scheme; }
	void ShowTrophy(int textId) { LastTrophyText = textId; }
	void HideLoading() { LoadingShown = false; }
	void AllowStartNextLevel() { StartOffered = true; }

	bool Paused = false;
	int Scheme = 0;
	int LastTrophyText = -1;
	bool LoadingShown = true;
	bool StartOffered = false;
};

#endif
