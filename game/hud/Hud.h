#ifndef GAME_HUD_HUD_H_INCLUDED
#define GAME_HUD_HUD_H_INCLUDED

// The in-game head-up display of a running level: the pages of the HUD movie
// (run by the menu manager) and the level's touch controls (run by its own
// control engine), the control schemes and display modes, the HUD events the
// controls' scripts raise, the countdown and the messages the game writes.

#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "game/objects/GameObjectListener.h"
#include "game/settings/GameSettings.h"

#include <string>
#include <utility>
#include <vector>

class Character;
class GameObject;
class MenuBase;
class MenuControl;
class MenuDialog;
class MenuDisplayName;
class MenuEngine;
class MenuHUD;
class MenuKillMessage;
class MenuManager;
class MenuTrophy;
class Objective;
class ReticleTargetter;
class Weapon;
class World;

class Hud : public GameObjectListener
{
public:
	//! The control type of the thumbsticks in the touch controls.
	static constexpr int ThumbstickType = 4;
	//! Shows or hides the control, when there is one.
	static void ShowControl(MenuControl* control, bool on);

	static const float k_camera_rotation_muliplier;
	//! The weapon with the fixed iron-sight turn and no targetter outside iron sight.
	static constexpr int NoTargetterMetatype = 2475;
	//! The weapon kind whose reload is never cut short.
	static constexpr int UninterruptedReloadWeapon = 3;
	//! The localized text an ammunition pickup shows at a full reserve.
	static constexpr int AmmoFullText = 4;
	//! The HUD movies of a campaign level and of a match, and the scheme table.
	static constexpr int SinglePlayerMovie = 3149;
	static constexpr int MultiplayerMovie = 3150;
	static constexpr int SchemeTableResource = 2645;
	//! More schemes than this make the table invalid.
	static constexpr int MaxSchemes = GameSettings::MaxControlSchemes;
	static constexpr int EventCount = 27;
	static constexpr int ElementCount = 11;
	static constexpr int ActionButtonCount = 4;
	static constexpr int ScreenTargetCount = 20;
	static constexpr int ReticleTargetCount = 5;
	static constexpr int GrenadeSlotCount = 5;
	static constexpr int DamageSectorCount = 8;

	//! A HUD element's state: shown, switched off by a script, blinking.
	enum
	{
		ELEMENT_NORMAL = 0,
		ELEMENT_OFF = 1,
		ELEMENT_BLINKING = 2
	};

	//! What the auto-aim can hold on: an object, where it is aimed at and its screen box (viewport pixels).
	struct LockTarget
	{
		GameObject* object = nullptr;
		//! The torso, then the head.
		float aimX[2] = {}, aimY[2] = {};
		float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
		//! The detection zone in percent of the box.
		int zoneScale = 100;
		int pointCount = 0;
		int chosenAimPoint = 0;
	};

	Hud();
	~Hud() override;
	Hud(const Hud&) = delete;
	Hud& operator=(const Hud&) = delete;

	// ---------------------------------------------------------------- lifecycle
	void LoadBeforeWorld(bool multiplayer);
	void LoadAfterWorld(World& world);
	void InitMenuControls();
	void ChangeHUD(int scheme);
	void RemoveHUD();
	void Update(int dt);
	void Render();
	void Pause(bool withMenu);
	void UnPause(bool fromMenu);
	bool IsPaused() const { return Paused; }
	void StartCutscene();
	void EndCutscene();
	bool IsInCutscene() const { return InCutscene; }
	void OnMCRespawn();
	void AttachCharacter(Character* character) { PlayerCharacter = character; }
	Character* GetAttachedCharacter() const { return PlayerCharacter; }
	//! Clears every pointer to the object (the object manager frees it next).
	void OnObjectDeleted(GameObject* object) override;

	// ---------------------------------------------------------------- display modes
	void ActivateTurretDisplay();
	void ActivateNormalDisplay();
	void ActivateHeatDisplay();
	void DeactivateHeatDisplay();
	void ActivateGrenadeButtons();
	void DeactivateGrenadeButtons();
	void ActivateMeleeButton();
	void DeactivateMeleeButton();
	void ActivateButton(MenuControl* control, bool visible);
	void DesactivateButton(MenuControl* control, bool visible);
	//! The cover zone's form: hides the cover progress.
	void DesactivateButton();
	void ActivateCoverButton(bool) {}
	void DeactivateCoverButton(bool) {}
	void SetCrouchAnim(bool crouched);
	void StartActionMeter(int duration);
	void StopActionMeter();
	void DeactivateActionMeterDisplay();
	void ActivateActionMeterDisplay();
	float GetActionMeterPct() const;
	void ActivateActionButton(int type, int button, int x);
	void UpdateActionButton(int type, int button, int x);
	void DeactivateActionButton(int button);
	void DeactivateActionButtons();
	void ActivateElement(int element);
	void DesactivateElement(int element);
	void StartBlink(int element);
	void StopBlink(int element);
	void AnimateElement(const char* name, int animation, bool loop);
	int GetElementState(int element) const;
	int GetActionButtonType(int button) const;

	// ---------------------------------------------------------------- events
	//! Raises an event; numbers outside 0..EventCount-1 are ignored.
	void SetEvent(int id);
	//! Whether the event is raised; with consume it is lowered.
	bool DetectEvent(int id, bool consume);
	void ClearEvents();

	// ---------------------------------------------------------------- countdown
	void StartTimer(int ms);
	void StopTimer() { TimerMs = -1; }
	void PauseTimer(bool paused) { TimerPaused = paused; }
	void UpdateTimer(int dt);
	//! The countdown's milliseconds left; -1 when stopped.
	int GetTimerRemaining() const { return TimerMs; }
	//! Copies the countdown for the respawn at this checkpoint.
	void SaveCheckPoint();

	// ---------------------------------------------------------------- messages
	void SwitchObjective(Objective* objective);
	void ClearMatchObjective();
	void UpdateSuddenDeathMatchObjective();
	void UpdateCurrentTeamMatchObjective(const char* teamName);
	void UpdateTeamMatchObjective(int ownScore, int otherScore);
	void UpdateMatchObjective(int position, int ownScore, const char* otherName, int otherScore);
	//! The kill line's weapon picture: a head shot, a grenade, else the killer's weapon
	//! kind + 1 (0 without a weapon).
	static int KillIcon(const Character& killer, const Character& victim);
	static constexpr int HeadShotIcon = 8;
	static constexpr int GrenadeIcon = 0;
	//! A kill line between two network players, with its picture.
	void StartKillMessage(Character* killer, Character* victim);
	void StartKillMessage(const char* killer, const char* victim, int icon);
	void StartLogInMessage(const char* name);
	void StartLogOutMessage(const char* name);
	void ClearKillMessages();
	void StartDialog(int textId);
	void StopDialog();
	void SetDialogFace(const char* face);
	void ShowTrophy(int textId);
	void AllowStartNextLevel();
	void HideLoading();
	void PreloadGameplayGlyphs();
	void RefreshDisplayNamesBank();
	//! Refills the statistics page while it is shown and the level flow says they are due.
	void RefreshMultiplayerInGameStats();
	void UpdateCharaterHealthBar(Character* character);
	void RefreshObjectiveDirection(int) {}
	void RefreshObjectiveNorth(int) {}

	// What the world asks each frame; the control reading and drawing count them.
	// ---------------------------------------------------------------- the control step
	void UpdateControls(int dt, bool inCutscene);
	void UpdateMPControlsFromDeadState(int dt);
	void UpdateMPStatsButton();
	void UpdateCameraControls(int dt);
	void UpdateActions(int dt);
	//! The camera stick's current sensitivity scale; 0 without the stick.
	float GetThumbstickCameraSensitivityScale() const;
	void SetThumbstickCameraSensitivityScale(float s);

	// ---------------------------------------------------------------- overlays and arrows
	void RefreshOverlays(int dt);
	void RefreshDamage(int dt);
	void DamageOverlay_Hit();
	void Flash();
	void RefreshDamageDirection(int dt);
	void DamageDirectionAdd(float degrees);
	void DamageDirectionRemoveAll();
	int GetDamageDirection(int sector) const;
	void DamageDirectionRemoveFromFront() {}
	//! False in a match, for a grenade listed already and with every slot taken.
	bool AddGrenadeInProximity(GameObject* grenade);
	void RemoveGrenadeInProximity(GameObject* grenade);
	void UpdateGrenadesInProximity(int dt);
	bool HasGrenadeInProximity() const { return GrenadeCount > 0; }
	bool HasFragGrenadeInProximity() const { return GrenadeCount > 0; }
	bool HasFlashGrenadeInProximity() const { return GrenadeCount > 0; }
	//! The arrow sector (0..7) of a direction in degrees; 0 is sector 2.
	static int SectorOf(float degrees);
	float GetHorizontalDirectionRelativeToCharacterOrientation(const ruv::core::vector3df& p) const;

	// ---------------------------------------------------------------- auto-aim and targets
	void UpdateAutoAim();
	//! False when the object is off screen or has no aim point.
	bool CreateLockTarget(GameObject* object, LockTarget& t);
	void SetLockTarget(const LockTarget& t);
	//! The object the auto-aim is locked on; null when none.
	GameObject* GetLockTarget() const { return Lock.object; }
	bool HasLockTarget() const { return Lock.object != nullptr; }
	void ClearLockTarget();
	void SetMeleeTarget(GameObject* object);
	bool HasMeleeTarget() const { return MeleeTarget != nullptr; }
	void ClearMeleeTarget() { MeleeTarget = nullptr; }
	void AddScreenTarget(const LockTarget& t);
	void ClearScreenTargets() { ScreenTargetsUsed = 0; }
	void RefreshScreenTargets();
	void AddReticleTarget(LockTarget* t);
	void ClearReticleTargets() { ReticleTargetsUsed = 0; }
	//! Collects the screen targets under the targetter before a player shot, nearest first.
	void PrepareShoot();
	//! One bullet's roll on the targetter: the object hit (null for none) and whether in the head.
	GameObject* ShootRoll(bool& headShot);
	//! Mode 1: head-shot range.
	bool IsInShootRange(GameObject* object, int mode) const;
	bool IsInAutoLockRange(GameObject* object, int) const;
	bool IsLockableDuringIronSightTransntion(GameObject* object) const;
	bool IsPointInHUDDetectionZone(const LockTarget& box, float px, float py, int type, int zoneScale) const;
	bool CompareGameObjectDistanceFromMainCharacter(const LockTarget* a, const LockTarget* b) const;
	float GetVerticalDirectionRelativeToCharacterOrientation(const ruv::core::vector3df& p) const;
	ruv::core::vector2df GetReticlePosRelativeToCenter() const;
	void SetReticleAnim(int level);
	void ResetReticleAnim();
	//! The auto-aim condition without the settings' option.
	bool InAutoAimMode() const;

	// ---------------------------------------------------------------- state
	MenuEngine* Engine = nullptr;
	MenuManager* Menus = nullptr;
	MenuHUD* ObjectivePage = nullptr;
	MenuDialog* DialogPage = nullptr;
	MenuTrophy* TrophyPage = nullptr;
	MenuKillMessage* KillPage = nullptr;
	MenuDisplayName* NamePage = nullptr;
	MenuBase* StatsPage = nullptr;
	MenuBase* LoadingPage = nullptr;
	Character* PlayerCharacter = nullptr;
	Objective* CurrentObjective = nullptr;
	World* CurrentWorld = nullptr;

	LockTarget Lock;
	GameObject* MeleeTarget = nullptr;
	GameObject* MeleeCandidate = nullptr;
	GameObject* TargetUnderReticle = nullptr;
	int ScreenTargetsUsed = 0;
	LockTarget ScreenTargets[ScreenTargetCount];
	int ReticleTargetsUsed = 0;
	//! Into ScreenTargets.
	LockTarget* ReticleTargets[ReticleTargetCount] = {};
	//! "ReticleTargetter"'s animation level this frame (it only rises).
	int TargetterLevel = 0;
	GameObject* GrenadeSlots[GrenadeSlotCount] = {};
	int GrenadeCount = 0;
	int DamageTimers[DamageSectorCount] = {};
	float IronSightRotationFactor = 0;

	int SchemeCount = 0;
	//! The current scheme (the settings hand it back to ChangeHUD).
	int Scheme = 0;
	int* SchemeTable = nullptr;

	// controls found by name in the current scheme (not owned)
	MenuControl* PauseButton = nullptr;
	MenuControl* ActiveAmmo = nullptr;
	MenuControl* ActiveGunAmmo = nullptr;
	MenuControl* WeaponAmmoEmpty = nullptr;
	MenuControl* WeaponAmmoFull = nullptr;
	MenuControl* NumGrenades = nullptr;
	MenuControl* NumFlashGrenades = nullptr;
	MenuControl* NumFragGrenades = nullptr;
	MenuControl* TurretHeat2 = nullptr;
	MenuControl* ActionMeter = nullptr;
	MenuControl* ActionMeterBG = nullptr;
	MenuControl* Fps = nullptr;
	MenuControl* TimerPanel = nullptr;
	MenuControl* TimerMin = nullptr;
	MenuControl* TimerSec = nullptr;
	MenuControl* DebugControl = nullptr;
	MenuControl* WeaponSelector = nullptr;
	MenuControl* Reticle = nullptr;
	MenuControl* ReticleBase = nullptr;
	MenuControl* ReticleBaseIronSightTransition = nullptr;
	MenuControl* ReticleBaseMeleeTransition = nullptr;
	MenuControl* ReticleTarget = nullptr;
	MenuControl* ReticleReturn = nullptr;
	MenuControl* ReticleTargetter = nullptr;
	MenuControl* ThumbstickMove = nullptr;
	MenuControl* ThumbstickCamera = nullptr;
	MenuControl* ThumbstickCamera2 = nullptr;
	MenuControl* MoveThumbstickContainer = nullptr;
	MenuControl* CameraThumbstickContainer = nullptr;
	MenuControl* FireButton = nullptr;
	MenuControl* DamageOverlay = nullptr;
	MenuControl* FlashOverlay = nullptr;
	MenuControl* DamageDirection = nullptr;
	MenuControl* GrenadeDirection = nullptr;
	MenuControl* FlashGrenadeDirection = nullptr;
	MenuControl* CutsceneBars = nullptr;
	MenuControl* GrenadeThrowback = nullptr;
	MenuControl* MeleeBack = nullptr;
	MenuControl* GrenadeSelector = nullptr;
	MenuControl* TankGrenadeFire = nullptr;
	MenuControl* ActiveGrenade = nullptr;
	MenuControl* FragGrenadeSelector = nullptr;
	MenuControl* FlashGrenadeSelector = nullptr;
	MenuControl* CoverProgressBar = nullptr;
	MenuControl* CoverHud = nullptr;
	MenuControl* CoverRed = nullptr;
	MenuControl* Crouch = nullptr;
	MenuControl* GrenadeThrow = nullptr;
	MenuControl* HealthBarTarget = nullptr;
	MenuControl* HealthBarTargetBackground = nullptr;
	MenuControl* HealthBarTargetIcon = nullptr;
	MenuControl* ActiveWeaponSlot = nullptr;
	MenuControl* WeaponSlot1 = nullptr;
	MenuControl* WeaponSlot2 = nullptr;
	MenuControl* IpodPrevious = nullptr;
	MenuControl* IpodNext = nullptr;
	MenuControl* IronSight = nullptr;
	MenuControl* LeftRight = nullptr;
	MenuControl* UpDown = nullptr;
	MenuControl* SkipCutscene = nullptr;
	MenuControl* ActionButtons[ActionButtonCount] = {};
	MenuControl* ShowMpStats = nullptr;

	struct Element
	{
		MenuControl* control = nullptr;
		int state = ELEMENT_NORMAL;
	};
	Element Elements[ElementCount];

	float CutsceneFade = 0;
	float FlashOverlayAlpha = 0;
	float DamageOverlayLevel = 0;
	int RecenterTimer = 0;
	int LastFrameTime = 0;
	float FrameFactor = 0;
	//! The view's pitch and yaw (radians) and the camera input gathered this frame.
	float Pitch = 0, Yaw = 0;
	float YawInput = 0, PitchInput = 0;
	int AutoAimDelay = 0;
	int IronSightWindow = 0;
	bool FiredThisFrame = false;
	int CoverRedTimer = 0;

	// the countdown and its checkpoint copy
	int TimerMs = -1;
	int TimerDuration = -1;
	unsigned TimerStart = 0;
	bool TimerPaused = false;
	bool TimerVisible = true;
	int SavedTimerMs = -1;
	bool SavedTimerPaused = false;
	bool SavedTimerVisible = true;

	int ActionMeterElapsed = 0;
	int ActionMeterDuration = -1;
	bool InCutscene = false;
	bool Paused = false;
	unsigned char Events[EventCount] = {};
	int ActionButtonTypes[ActionButtonCount] = {-1, -1, -1, -1};
	int ActionButtonX[ActionButtonCount] = {};
	int LastTargetHealth = 0;
	bool Multiplayer = false;
	bool StatisticsRequested = false;
	bool DeadLayout = false;

	// what the level flow and its tests look at
	int LoadsBeforeWorld = 0;
	int LoadsAfterWorld = 0;
	bool LoadingShown = true;
	bool StartOffered = false;
	int KillMessagesCleared = 0;
	int Renders = 0;
	int OverlayRefreshes = 0;
	int ControlUpdates = 0;
	int DeadControlUpdates = 0;
	bool IgnoringTouch = false;
	// ---------------------------------------------------------------- grenade aiming and pickups
	//! Grenade aiming on: the target marker, the throw control, the move stick held.
	void GrabGrenade();
	//! Grenade aiming off again (also asked by the character when its grab ends).
	void ReleaseGrenade();
	//! The grenade throw control shown, the move stick and the fire button's touch stealing off, or back.
	void showGrenadeAim(bool aiming);
	//! The ammunition pickup: "mc_ammo" goes to the frame, the text (null: localized string 4)
	//! to "text_ammo", and "AMMO" plays "show".
	void ShowAmmoPickup(const char* frame, const char* text);
	void UpdateMovementControls(int dt);
	//! The recentering step alone, as the control step does it.
	void UpdateCameraRecenter(int dt);
	void ResetCameraRecenterTimer() { RecenterTimer = 3000; }
	void ResetAutoAimDelayTimer() { AutoAimDelay = 200; }
	//! Set when iron sight is entered or left, cleared once the camera's zoom is done.
	bool IronSightTransition = false;
	//! How long the stick has pushed over a front cover (ms).
	int CoverExitPush = 0;

private:
	//! Takes every control reference from the engine's top tree again.
	void bindControls();
	//! After the engine pushed or popped a tree: the references are taken again.
	void rebindIfTreesChanged();
	//! Takes the turret's camera stick and reticles in place of those on foot.
	void takeTurretControls();
	//! The engine's tree changes when the references were taken.
	int BoundTrees = 0;
	//! Reads the scheme table; false (logged, no table) when it is not valid.
	bool readSchemeTable();
	//! A stick's axes; (0, 0) without the stick and for input that is no number.
	static ruv::core::vector2df stickAxes(MenuControl* stick);
	//! "ReticleTargetter"'s rectangle in viewport pixels, the current weapon attached; empty without it.
	bool targetterRect(float& x0, float& y0, float& x1, float& y1);
	float distanceSqToPlayer(GameObject* object) const;
	//! A character nearer to the player than its minimum auto-lock distance.
	bool tooNearToLock(GameObject* object) const;
	MenuControl* find(const char* name) const;
	void switchOn(MenuControl* control);
	void switchOff(MenuControl* control);
	//! The page, once it joined the manager's list; otherwise it is freed and null.
	template <class Page>
	Page* registered(Page* page);
	bool leftHanded() const;
	void setObjective(const char* text);
	//! The weapon slot pictures of a living player (slot in use, each slot's weapon and
	//! whether it has anything left to fire).
	void showWeaponSlots(const Character& c);
	//! Rounds in the weapon and the character's reserve of its ammunition; 0 without a weapon.
	static int WeaponTotal(const Character& c, const Weapon* weapon);
	//! Shows or hides what the dead layout hides.
	void showDeadLayout(bool on);
	bool inIronSight() const;
	//! "ReticleTargetter" when it is a targetter control.
	::ReticleTargetter* targetterControl() const;
	static bool reloadMustFinish(const Character& c);
	//! The character's share of the action step: crouch, cover exit and the one main action.
	void characterActions(Character& c, bool leaveCover);
	void throwGrabbedGrenade();
	//! The first generic action event raised (4 to 7), -1 for none.
	int firstGenericEvent();
	//! The melee blow, unless a reload that must not be cut runs.
	void startMelee();
	//! Whether the phone was shaken since the last frame.
	static bool shaken();
};

#endif
