#ifndef GAME_HUD_HUD_H_INCLUDED
#define GAME_HUD_HUD_H_INCLUDED

#include <string>
#include <utility>
#include <vector>

class GameObject;
class Objective;
class World;

//! The level's HUD, as far as the application shell, the settings and the level flow use it.
class Hud
{
public:
	bool IsPaused() const { return Paused; }
	// What the level flow asks of the HUD; recorded until the HUD's pages are built.
	void LoadBeforeWorld(bool multiplayer) { ++LoadsBeforeWorld; Multiplayer = multiplayer; }
	void LoadAfterWorld(World&) { ++LoadsAfterWorld; }
	void Pause(bool) { Paused = true; ++Pauses; }
	void UnPause(bool) { Paused = false; ++UnPauses; }
	void Render() { ++Renders; }
	void ClearKillMessages() { ++KillMessagesCleared; }
	void ClearMatchObjective() { ++MatchObjectivesCleared; }
	void StopTimer() { TimerMs = -1; }
	//! The countdown's milliseconds left; -1 when stopped.
	int GetTimerRemaining() const { return TimerMs; }
	//! Shows the objective's texts (none for null).
	void SwitchObjective(Objective* objective);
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
	// What characters ask of the HUD, recorded.
	void SetCrouchAnim(bool crouched) { CrouchShown = crouched; }
	void StopActionMeter() { ++ActionMeterStops; }
	void UpdateCharaterHealthBar(GameObject*) { ++HealthBarUpdates; }
	void DamageDirectionRemoveAll() { ++DamageDirectionsRemoved; }
	void ReleaseGrenade() { ++GrenadesReleased; }
	void DamageOverlay_Hit() { ++DamageOverlays; }
	void ActivateTurretDisplay() { TurretDisplay = true; }
	void ActivateNormalDisplay() { TurretDisplay = false; }
	//! The ammunition pickup: the "mc_ammo" frame and the text, null for localized string 4.
	void ShowAmmoPickup(const char* frame, const char* text)
	{
		LastAmmoFrame = frame;
		LastAmmoText = text ? text : "#4";
		++AmmoPickupsShown;
	}
	//! Collects the on-screen targets under the reticle before a player shot.
	void PrepareShoot() { ++ShootsPrepared; }
	//! One bullet's roll on the reticle: the answers set by the caller, in turn; null when none.
	GameObject* ShootRoll(bool& headShot)
	{
		headShot = false;
		if (RollAnswers.empty())
			return nullptr;
		const auto& a = RollAnswers[RollIndex++ % RollAnswers.size()];
		headShot = a.second;
		return a.first;
	}
	bool HasLockTarget() const { return LockTarget != nullptr; }
	std::vector<std::pair<GameObject*, bool>> RollAnswers;
	size_t RollIndex = 0;
	int ShootsPrepared = 0;
	GameObject* LockTarget = nullptr;
	const char* LastAmmoFrame = nullptr;
	std::string LastAmmoText;
	int AmmoPickupsShown = 0;
	bool CrouchShown = false;
	int ActionMeterStops = 0, HealthBarUpdates = 0, DamageDirectionsRemoved = 0, GrenadesReleased = 0,
		DamageOverlays = 0;
	bool TurretDisplay = false;
	bool HasFragGrenadeInProximity() const { return false; }
	bool HasFlashGrenadeInProximity() const { return false; }

	unsigned char Events[EventCount] = {};

	bool Paused = false;
	int LoadsBeforeWorld = 0;
	int LoadsAfterWorld = 0;
	bool Multiplayer = false;
	int Pauses = 0;
	int UnPauses = 0;
	int Renders = 0;
	int KillMessagesCleared = 0;
	int MatchObjectivesCleared = 0;
	int ObjectiveSwitches = 0;
	//! the texts of the objective shown last; -1 none
	int ObjectiveTextA = -1, ObjectiveTextB = -1;
	int Scheme = 0;
	int LastTrophyText = -1;
	bool LoadingShown = true;
	bool StartOffered = false;
};

#endif
