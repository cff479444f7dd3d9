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

	//! The HUD events: one-byte flags that controls and game code raise and test.
	static constexpr int EventCount = 27;
	//! Raises an event; numbers outside 0..EventCount-1 are ignored.
	void SetEvent(int id);
	//! Whether the event is raised; with consume it is lowered.
	bool DetectEvent(int id, bool consume);
	// No grenade slots yet: nothing is ever near.
	bool HasGrenadeInProximity() const { return false; }

	// What the level asks of the HUD each frame and at its turning points; the HUD counts them
	// until its controls and overlays are built.
	void RefreshOverlays(int) { ++OverlayRefreshes; }
	void UpdateControls(int, bool ignoreTouch) { ++ControlUpdates; IgnoringTouch = ignoreTouch; }
	void UpdateMPControlsFromDeadState(int) { ++DeadControlUpdates; }
	void PreloadGameplayGlyphs() { GlyphsPreloaded = true; }
	void StartTimer(int ms) { TimerMs = ms; }
	void DeactivateActionButtons() { ++ActionButtonsHidden; }
	void OnMCRespawn() { ++Respawns; }
	//! Copies its checkpoint values (restored by OnMCRespawn).
	void SaveCheckPoint() { ++CheckPointsSaved; }
	bool IsInCutscene() const { return InCutscene; }
	int OverlayRefreshes = 0;
	int ControlUpdates = 0;
	int DeadControlUpdates = 0;
	bool IgnoringTouch = false;
	bool GlyphsPreloaded = false;
	int TimerMs = -1;
	int ActionButtonsHidden = 0;
	int Respawns = 0;
	int CheckPointsSaved = 0;
	bool InCutscene = false;
	bool HasFragGrenadeInProximity() const { return false; }
	bool HasFlashGrenadeInProximity() const { return false; }

	unsigned char Events[EventCount] = {};

	bool Paused = false;
	int Scheme = 0;
	int LastTrophyText = -1;
	bool LoadingShown = true;
	bool StartOffered = false;
};

#endif
