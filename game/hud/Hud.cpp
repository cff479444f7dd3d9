// The HUD's life, its control schemes, display modes, elements and events.
#include "game/hud/Hud.h"

#include "engine/core/ruvMath.h"
#include "engine/device/VezirariDevice.h"
#include "engine/os/ITimer.h"
#include "game/app/Application.h"
#include "game/hud/MenuDialog.h"
#include "game/hud/MenuDisplayName.h"
#include "game/hud/MenuEngine.h"
#include "game/hud/MenuHUD.h"
#include "game/hud/MenuKillMessage.h"
#include "game/hud/MenuManager.h"
#include "game/hud/MenuSounds.h"
#include "game/hud/MenuTrophy.h"
#include "game/io/DataStream.h"
#include "game/io/ResStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/menu/MenuFX.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/text/StringMgr.h"
#include "game/touch_controls/Thumbstick.h"
#include "game/world/World.h"

#include <cstdio>
#include <cstring>

const float Hud::k_camera_rotation_muliplier = 0.1f;

namespace
{
// The scripts' element numbers and the control of each (element 2 has none).
const char* const ElementNames[Hud::ElementCount] = {"Thumbstick_move", "Thumbstick_camera", nullptr, "crouch",
	"weapon_selector", "iron_sight", "Fire", "grenade_selector", "leftRight", "upDown", "health_bar_target"};

// The control type whose sensitivity the camera speed scales.

unsigned realTime()
{
	Application* app = Application::s_instance;
	ruv::VezirariDevice* device = app ? app->GetDevice() : nullptr;
	return device && device->getTimer() ? device->getTimer()->getRealTime() : 0;
}

void showCrouch(MenuControl* crouch, bool crouched)
{
	if (crouch)
		// a record's default animation may be the last int: the crouched one is formed wide
		crouch->SetAnim(ruv::core::clampToS32((long long)crouch->defaultAnim + (crouched ? 1 : 0)), 0);
}
} // namespace

void Hud::ShowControl(MenuControl* control, bool on)
{
	if (control)
		control->SetVisible(on);
}

Hud::Hud() {}

Hud::~Hud()
{
	// the level flow frees its world first: only a world it still holds is told
	Gameplay* play = Gameplay::s_instance;
	if (CurrentWorld && (!play || play->m_world == CurrentWorld) && CurrentWorld->objects)
		CurrentWorld->objects->RemoveListener(this);
	// the manager deletes the pages with the movie
	if (Menus && Menus == MenuManager::s_instance)
		Menus->UnloadSWF();
	delete Engine;
	CustomFree(SchemeTable);
	if (Application::s_instance)
		Application::s_instance->ShowStatusBar(false);
}

template <class Page>
Page* Hud::registered(Page* page)
{
	Menus->RegisterMenu(page);
	if (page->IsRegistered())
		return page;
	// a movie without the page's clip leaves it ours
	delete page;
	return nullptr;
}

void Hud::LoadBeforeWorld(bool multiplayer)
{
	++LoadsBeforeWorld;
	Multiplayer = multiplayer;
	Menus = MenuManager::s_instance;
	if (!Menus)
		return;
	Menus->LoadSWF(multiplayer ? MultiplayerMovie : SinglePlayerMovie);
	registered(new MenuSounds());
	Menus->Update(0);
	Menus->ProcessLocalization();
	ObjectivePage = registered(new MenuHUD(*this));
	if (multiplayer)
	{
		KillPage = registered(new MenuKillMessage());
		StatsPage = Menus->GetMenuByName("menu_stats");
	}
	else
	{
		DialogPage = registered(new MenuDialog());
		TrophyPage = registered(new MenuTrophy());
	}
	NamePage = registered(new MenuDisplayName(*this));
	LoadingPage = Menus->GetMenuByName("menu_LOADING");
}

bool Hud::readSchemeTable()
{
	ResStream file(SchemeTableResource);
	if (!file.IsValid())
	{
		logger::error("Hud: no control scheme table %d\n", SchemeTableResource);
		return false;
	}
	DataStream in(file, DataStream::ENDIAN_BIG);
	int n = 0, leftCount = 0;
	int* normal = nullptr;
	int* left = nullptr;
	const bool read = in.ReadAndAllocateIntList(n, normal) && in.ReadAndAllocateIntList(leftCount, left);
	// every scheme needs its left-handed variant; an empty or huge table is not a table
	const bool valid = read && n > 0 && n <= MaxSchemes && leftCount >= n;
	if (valid)
	{
		SchemeTable = (int*)CustomAlloc((unsigned)(2 * n) * sizeof(int));
		if (SchemeTable)
		{
			std::memcpy(SchemeTable, normal, (size_t)n * sizeof(int));
			std::memcpy(SchemeTable + n, left, (size_t)n * sizeof(int));
			SchemeCount = n;
		}
	}
	else
		logger::error("Hud: control scheme table %d is not valid\n", SchemeTableResource);
	CustomFree(normal);
	CustomFree(left);
	return SchemeCount > 0;
}

bool Hud::leftHanded() const
{
	GameSettings* settings = GameSettings::GetInstance();
	return settings && settings->LeftHanded;
}

void Hud::LoadAfterWorld(World& world)
{
	++LoadsAfterWorld;
	CurrentWorld = &world;
	if (world.objects)
		world.objects->AddListener(this);
	Lock = LockTarget();
	MeleeTarget = nullptr;
	IronSightRotationFactor = 0.3f;
	delete Engine;
	Engine = new MenuEngine();
	std::memset(DamageTimers, 0, sizeof(DamageTimers));

	CustomFree(SchemeTable);
	SchemeTable = nullptr;
	SchemeCount = 0;
	Scheme = 0;
	if (readSchemeTable())
	{
		GameSettings* settings = GameSettings::GetInstance();
		const int saved = settings ? settings->ControlScheme : 0;
		// a saved scheme from another table still names one of these
		Scheme = ((saved % SchemeCount) + SchemeCount) % SchemeCount;
		if (leftHanded())
			Scheme += SchemeCount;
		Engine->Push(SchemeTable[Scheme], 0);
	}

	if (MenuControl* action0 = find("Action0"))
		switchOff(action0);
	ActionButtonTypes[0] = -1;
	switchOff(find("turret_heat"));
	switchOff(find("turret_heat2"));

	ClearEvents();
	ScreenTargetsUsed = 0;
	for (LockTarget& t : ScreenTargets)
		t.object = nullptr;
	ReticleTargetsUsed = 0;
	for (GameObject*& g : GrenadeSlots)
		g = nullptr;

	InitMenuControls();
	if (NamePage)
		NamePage->Init(world);
	for (Element& e : Elements)
		e.state = ELEMENT_NORMAL;
	PlayerCharacter = world.GetMainCharacter();
}

MenuControl* Hud::find(const char* name) const { return Engine ? Engine->FindControlByName(name) : nullptr; }

void Hud::switchOn(MenuControl* control)
{
	if (!control)
		return;
	control->Activate();
	control->touchEnabled = true;
	control->SetVisible(true);
}

void Hud::switchOff(MenuControl* control)
{
	if (!control)
		return;
	control->DeActivate();
	control->SetVisible(false);
	control->touchEnabled = false;
}

void Hud::bindControls()
{
	struct Named
	{
		MenuControl** field;
		const char* name;
	};
	const Named named[] = {{&PauseButton, "PauseButton"}, {&ActiveAmmo, "active_ammo"},
		{&ActiveGunAmmo, "active_gun_ammo"}, {&WeaponAmmoEmpty, "weapon_ammo_empty"},
		{&WeaponAmmoFull, "weapon_ammo_full"}, {&NumGrenades, "num_grenades"},
		{&NumFlashGrenades, "num_flashgrenades"}, {&NumFragGrenades, "num_fraggrenades"},
		{&TurretHeat2, "turret_heat2"}, {&ActionMeter, "ActionMeter"}, {&ActionMeterBG, "ActionMeterBG"},
		{&Fps, "FPS"}, {&TimerPanel, "Timer"}, {&TimerMin, "TimerMin"}, {&TimerSec, "TimerSec"},
		{&DebugControl, "Debug"}, {&WeaponSelector, "weapon_selector"}, {&Reticle, "Reticle"},
		{&ReticleBase, "ReticleBase"}, {&ReticleBaseIronSightTransition, "ReticleBaseIronSightTransition"},
		{&ReticleBaseMeleeTransition, "ReticleBaseMeleeTransition"}, {&ReticleTarget, "ReticleTarget"},
		{&ReticleReturn, "ReticleReturn"}, {&ReticleTargetter, "ReticleTargetter"},
		{&ThumbstickMove, "Thumbstick_move"}, {&ThumbstickCamera, "Thumbstick_camera"},
		{&ThumbstickCamera2, "Thumbstick_camera2"}, {&MoveThumbstickContainer, "MoveThumbstickContainer"},
		{&CameraThumbstickContainer, "CameraThumbstickContainer"}, {&FireButton, "Fire"},
		{&DamageOverlay, "damage_overlay"}, {&FlashOverlay, "flash_overlay"},
		{&DamageDirection, "damage_direction"}, {&GrenadeDirection, "grenade_direction"},
		{&FlashGrenadeDirection, "flash_grenade_direction"}, {&CutsceneBars, "cutscene_bars"},
		{&GrenadeThrowback, "GrenadeThrowback"}, {&MeleeBack, "MeleeBack"}, {&GrenadeSelector, "grenade_selector"},
		{&TankGrenadeFire, "tank_grenade_fire"}, {&ActiveGrenade, "active_grenade"},
		{&FragGrenadeSelector, "fraggrenade_selector"}, {&FlashGrenadeSelector, "flashgrenade_selector"},
		{&CoverProgressBar, "CoverProgressBar"}, {&CoverHud, "CoverHud"}, {&CoverRed, "CoverRed"},
		{&Crouch, "crouch"}, {&GrenadeThrow, "grenadeThrow"}, {&HealthBarTarget, "health_bar_target"},
		{&HealthBarTargetBackground, "health_bar_target_background"},
		{&HealthBarTargetIcon, "health_bar_target_icon"}, {&ActiveWeaponSlot, "active_weapon_slot"},
		{&WeaponSlot1, "weapon_slot1"}, {&WeaponSlot2, "weapon_slot2"}, {&IpodPrevious, "ipod_library_previous"},
		{&IpodNext, "ipod_library_next"}, {&IronSight, "iron_sight"}, {&LeftRight, "leftRight"},
		{&UpDown, "upDown"}, {&SkipCutscene, "SkipCutscene"}, {&ActionButtons[0], "Action0"},
		{&ActionButtons[1], "Action1"}, {&ActionButtons[2], "Action2"}, {&ActionButtons[3], "Action3"},
		{&ShowMpStats, "show_mp_stats"}};
	for (const Named& n : named)
		*n.field = find(n.name);
	for (int i = 0; i < ElementCount; ++i)
		Elements[i].control = ElementNames[i] ? find(ElementNames[i]) : nullptr;
	BoundTrees = Engine ? Engine->GetTreeChanges() : 0;
}

void Hud::rebindIfTreesChanged()
{
	if (!Engine || Engine->GetTreeChanges() == BoundTrees)
		return;
	// a tree popped by its own controls is freed: nothing of it is kept
	bindControls();
	// on a turret the stick and the reticle are the turret's, not the ones on foot
	if (PlayerCharacter && PlayerCharacter->OnTurret)
		takeTurretControls();
	if (::ReticleTargetter* targetter = targetterControl())
		targetter->AttachWeapon(PlayerCharacter ? PlayerCharacter->GetCurrentWeapon() : nullptr);
}

void Hud::InitMenuControls()
{
	bindControls();
	GameSettings* settings = GameSettings::GetInstance();
	SetThumbstickCameraSensitivityScale((settings ? settings->CameraSpeed : 50) / 100.0f);

	for (MenuControl* ipod : {IpodPrevious, IpodNext})
		if (ipod)
		{
			ipod->DeActivate();
			ipod->SetVisible(false);
		}

	for (int i = 0; i < ElementCount; ++i)
	{
		Element& e = Elements[i];
		if (!e.control)
			continue;
		if (e.state == ELEMENT_OFF)
		{
			e.control->DeActivate();
			e.control->SetVisible(false);
		}
		else if (e.state == ELEMENT_BLINKING)
			e.control->StartBlink(1);
	}

	if (ShowMpStats)
	{
		if (Multiplayer)
		{
			ShowMpStats->Activate();
			ShowMpStats->SetVisible(true);
		}
		else
		{
			ShowMpStats->DeActivate();
			ShowMpStats->SetVisible(false);
		}
	}
	if (Multiplayer && TimerPanel)
		TimerPanel->SetRelativePosition((float)((int)TimerPanel->position.X - 40),
			(float)((int)TimerPanel->position.Y + 5));
	LastTargetHealth = 0;
}

void Hud::ChangeHUD(int scheme)
{
	if (!Engine || SchemeCount <= 0 || !SchemeTable)
		return;
	// a negative number counts back from the last scheme
	Scheme = scheme % SchemeCount;
	if (Scheme < 0)
		Scheme += SchemeCount;
	Engine->Switch(SchemeTable[leftHanded() ? Scheme + SchemeCount : Scheme], 0);
	InitMenuControls();
	for (int b = 0; b < ActionButtonCount; ++b)
		if (ActionButtonTypes[b] >= 0)
			ActivateActionButton(ActionButtonTypes[b], b, ActionButtonX[b]);
	Weapon* weapon = PlayerCharacter ? PlayerCharacter->GetCurrentWeapon() : nullptr;
	if (weapon && weapon->GetType() == GameObject::TYPE_TURRET)
		ActivateTurretDisplay();
	else
	{
		switchOff(find("turret_heat"));
		switchOff(TurretHeat2);
	}
	// a grenade in aim keeps its throw control over the new scheme
	if (PlayerCharacter && PlayerCharacter->IsPerformingAction_GrabGrenade())
	{
		showGrenadeAim(true);
		return;
	}
	showGrenadeAim(false);
	if (CurrentWorld)
		CurrentWorld->ActivateGrenadeDest(false);
}

void Hud::ShowAmmoPickup(const char* frame, const char* text)
{
	if (!Menus)
		return;
	if (!text)
		text = StringMgr::TextOf(AmmoFullText);
	if (Menus->GetMenuFX() && frame)
		Menus->GetMenuFX()->GotoFrame("mc_ammo", frame, false);
	Menus->SetText("text_ammo", text ? text : "", nullptr);
	Menus->PlayAnim("AMMO", "show");
}

void Hud::RemoveHUD()
{
	if (Engine)
		Engine->PopAll();
	rebindIfTreesChanged();
	Scheme = -1;
}

void Hud::Update(int dt)
{
	if (Menus)
		Menus->Update(dt);
	Application* app = Application::s_instance;
	if (app && app->IsPauseRequested())
	{
		app->ClearPauseRequest();
		Pause(true);
	}
	if (Multiplayer)
	{
		UpdateTimer(dt);
		if (Paused)
			return;
	}
	else
	{
		if (Paused)
		{
			if (TrophyPage)
				TrophyPage->Update(dt);
			return;
		}
		UpdateTimer(dt);
	}
	if (NamePage)
		NamePage->Update(dt);
	if (ObjectivePage)
		ObjectivePage->Update(dt);
	if (KillPage)
		KillPage->Update(dt);
	if (DialogPage)
		DialogPage->Update(dt);
	if (TrophyPage)
		TrophyPage->Update(dt);
}

void Hud::Pause(bool withMenu)
{
	// the world may run on behind the pause: no trigger stays held there
	if (PlayerCharacter)
		PlayerCharacter->ReleaseTrigger();
	SoundManager* sound = SoundManager::s_instance;
	if (withMenu)
	{
		if (InCutscene)
			return;
		if (sound)
		{
			sound->SetMasterPitch(1.0f);
			sound->PauseAllSounds(SoundManager::PAUSE_HUD);
		}
		Paused = true;
		if (Application::s_instance)
			Application::s_instance->ShowStatusBar(true);
	}
	else
	{
		if (sound && CurrentWorld)
			sound->SetMasterPitch(CurrentWorld->speedFactor);
		Paused = true;
	}
	if (ObjectivePage)
		ObjectivePage->Pause();
	if (DialogPage)
		DialogPage->Pause();
	if (NamePage)
		NamePage->Pause();
	if (withMenu && Menus && !(CurrentWorld && CurrentWorld->missionFailed))
	{
		Menus->PlayAnim("menu_Background", "Show");
		if (MenuBase* igm = Menus->GetMenuByName("menu_IGM"))
			Menus->PushMenu(igm);
	}
}

void Hud::UnPause(bool fromMenu)
{
	Paused = false;
	if (fromMenu && Menus)
	{
		if (MenuBase* background = Menus->GetMenuByName("menu_Background"))
			background->Hide();
		if (Menus->GetMenuFX())
			Menus->GetMenuFX()->PopAll();
	}
	ChangeHUD(Scheme);
	if (Application::s_instance)
		Application::s_instance->ShowStatusBar(false);
	if (ObjectivePage)
		ObjectivePage->Unpause();
	if (DialogPage)
		DialogPage->Unpause();
	if (NamePage)
		NamePage->Unpause();
	PreloadGameplayGlyphs();
	GameSettings* settings = GameSettings::GetInstance();
	if (settings && settings->AutoAimGrenade && PlayerCharacter && PlayerCharacter->IsPerformingAction_GrabGrenade())
		ReleaseGrenade();
	showCrouch(Crouch, PlayerCharacter && PlayerCharacter->IsCrouched());
	if (fromMenu && SoundManager::s_instance)
		SoundManager::s_instance->ResumeAllSounds(SoundManager::PAUSE_HUD);
}

void Hud::StartCutscene()
{
	InCutscene = true;
	if (CutsceneBars)
		CutsceneBars->SetAnim(4, 0);
	if (ObjectivePage)
		ObjectivePage->SetVisible(false);
	if (SkipCutscene)
	{
		SkipCutscene->SetVisible(true);
		SkipCutscene->Activate();
	}
	CutsceneFade = 0;
}

void Hud::EndCutscene()
{
	InCutscene = false;
	if (CutsceneBars && CutsceneBars->animIndex == 4)
		CutsceneBars->SetAnim(5, 0);
	if (SkipCutscene)
	{
		SkipCutscene->SetVisible(false);
		SkipCutscene->DeActivate();
	}
	if (FlashOverlay)
		FlashOverlay->SetAlpha((int)FlashOverlayAlpha);
	if (NamePage)
		NamePage->SetVisible(true);
	if (ObjectivePage)
		ObjectivePage->SetVisible(true);
	if (DialogPage)
		DialogPage->SetVisible(true);
	CutsceneFade = 0;
}

void Hud::OnMCRespawn()
{
	if (!Multiplayer)
	{
		TimerMs = SavedTimerMs;
		TimerPaused = SavedTimerPaused;
		TimerVisible = SavedTimerVisible;
		if (DialogPage)
			DialogPage->SetStopped(true);
	}
	ReticleTargetsUsed = 0;
	if (ReticleTargetter)
		ReticleTargetter->SetAnim(0, 0);
	if (Reticle)
		Reticle->SetVisible(true);
}

void Hud::OnObjectDeleted(GameObject* object)
{
	if (!object)
		return;
	if ((GameObject*)PlayerCharacter == object)
		PlayerCharacter = nullptr;
	if (NamePage)
		NamePage->OnObjectDeleted(object);
	if (Lock.object == object)
		Lock = LockTarget();
	if (MeleeTarget == object)
		MeleeTarget = nullptr;
	if (MeleeCandidate == object)
		MeleeCandidate = nullptr;
	if (TargetUnderReticle == object)
		TargetUnderReticle = nullptr;
	if (::ReticleTargetter* targetter = targetterControl())
		if ((GameObject*)targetter->weapon == object)
			targetter->AttachWeapon(nullptr);
	// lists keep their order without the object; reticle targets follow their screen targets
	int moved[ScreenTargetCount];
	int kept = 0;
	for (int i = 0; i < ScreenTargetsUsed && i < ScreenTargetCount; ++i)
	{
		moved[i] = ScreenTargets[i].object == object ? -1 : kept;
		if (moved[i] >= 0)
			ScreenTargets[kept++] = ScreenTargets[i];
	}
	const int screenUsed = ScreenTargetsUsed;
	ScreenTargetsUsed = kept;
	kept = 0;
	for (int i = 0; i < ReticleTargetsUsed && i < ReticleTargetCount; ++i)
	{
		const long at = ReticleTargets[i] ? ReticleTargets[i] - ScreenTargets : -1;
		if (at >= 0 && at < screenUsed && moved[at] >= 0)
			ReticleTargets[kept++] = &ScreenTargets[moved[at]];
	}
	ReticleTargetsUsed = kept;
	for (GameObject*& g : GrenadeSlots)
		if (g == object)
		{
			g = nullptr;
			--GrenadeCount;
		}
	if (GrenadeCount < 0)
		GrenadeCount = 0;
}

// ---------------------------------------------------------------- display modes

void Hud::ActivateTurretDisplay()
{
	switchOff(GrenadeSelector);
	if (PlayerCharacter && PlayerCharacter->TankGrenadeFlag)
		switchOn(find("tank_grenade_fire"));
	for (MenuControl* c : {ActiveAmmo, find("ammo_bar"), ActiveGunAmmo, find("slash"), IronSight, ThumbstickMove,
	                       MoveThumbstickContainer})
		switchOff(c);
	switchOn(find("Fire2"));
	switchOff(Crouch);
	if (MenuControl* turretStick = find("Thumbstick_turret"))
	{
		switchOff(ThumbstickCamera);
		switchOn(turretStick);
	}
	takeTurretControls();
	switchOff(FragGrenadeSelector);
	switchOff(FlashGrenadeSelector);
	ActivateHeatDisplay();
}

void Hud::takeTurretControls()
{
	if (MenuControl* turretStick = find("Thumbstick_turret"))
		ThumbstickCamera = turretStick;
	Reticle = find("ReticleTurret");
	ReticleBase = find("ReticleTurretBase");
	ReticleTarget = find("ReticleTurretTarget");
}

void Hud::ActivateNormalDisplay()
{
	switchOn(GrenadeSelector);
	for (MenuControl* c : {ActiveAmmo, find("ammo_bar"), ActiveGunAmmo, IronSight, ThumbstickMove,
	                       MoveThumbstickContainer})
		switchOn(c);
	if (MenuControl* slash = find("slash"))
	{
		switchOn(slash);
		slash->SetDefaultAnim(0);
	}
	switchOff(find("Fire2"));
	switchOn(Crouch);
	if (MenuControl* turretStick = find("Thumbstick_turret"))
	{
		switchOff(turretStick);
		ThumbstickCamera = find("Thumbstick_camera");
		switchOn(ThumbstickCamera);
	}
	Reticle = find("Reticle");
	ReticleBase = find("ReticleBase");
	ReticleTarget = find("ReticleTarget");
	switchOn(FragGrenadeSelector);
	switchOn(FlashGrenadeSelector);
	switchOff(find("turret_heat"));
	switchOff(TurretHeat2);
}

void Hud::ActivateHeatDisplay()
{
	for (MenuControl* c : {find("turret_heat"), TurretHeat2})
		if (c)
		{
			switchOn(c);
			c->SetDefaultAnim(0);
		}
}

void Hud::DeactivateHeatDisplay()
{
	switchOff(find("turret_heat"));
	switchOff(TurretHeat2);
}

void Hud::ActivateGrenadeButtons()
{
	switchOn(FragGrenadeSelector);
	switchOn(FlashGrenadeSelector);
}

void Hud::DeactivateGrenadeButtons()
{
	switchOff(FragGrenadeSelector);
	switchOff(FlashGrenadeSelector);
}

void Hud::ActivateMeleeButton() { switchOn(find("Melee")); }

void Hud::DeactivateMeleeButton() { switchOff(find("Melee")); }

void Hud::ActivateButton(MenuControl* control, bool visible)
{
	if (!control)
		return;
	control->Activate();
	control->touchEnabled = true;
	control->SetVisible(visible);
}

void Hud::DesactivateButton(MenuControl* control, bool visible)
{
	if (!control)
		return;
	control->DeActivate();
	control->SetVisible(visible);
	control->touchEnabled = false;
}

void Hud::DesactivateButton()
{
	for (MenuControl* c : {CoverProgressBar, CoverHud})
		if (c)
		{
			c->DeActivate();
			c->SetVisible(false);
		}
}

void Hud::SetCrouchAnim(bool crouched) { showCrouch(Crouch, crouched); }

void Hud::StartActionMeter(int duration)
{
	ActionMeterDuration = duration;
	ActionMeterElapsed = 0;
	ActivateActionMeterDisplay();
}

void Hud::StopActionMeter()
{
	if (ActionMeterDuration < 0)
		return;
	ActionMeterElapsed = 0;
	ActionMeterDuration = -1;
	DeactivateActionMeterDisplay();
}

void Hud::DeactivateActionMeterDisplay()
{
	switchOff(ActionMeter);
	switchOff(ActionMeterBG);
}

void Hud::ActivateActionMeterDisplay()
{
	for (MenuControl* c : {ActionMeter, ActionMeterBG})
		if (c)
		{
			switchOn(c);
			c->SetDefaultAnim(0);
		}
}

float Hud::GetActionMeterPct() const
{
	if (ActionMeterElapsed == 0 || ActionMeterDuration < 0)
		return 0;
	// a meter of no length is full as soon as it runs
	if (ActionMeterDuration == 0)
		return 1;
	const float pct = (float)ActionMeterElapsed / (float)ActionMeterDuration;
	return pct < 1 ? pct : 1;
}

namespace
{
bool validButton(int button) { return button >= 0 && button < Hud::ActionButtonCount; }
bool validElement(int element) { return element >= 0 && element < Hud::ElementCount; }

MenuControl* actionControl(MenuEngine* engine, int button)
{
	char name[16];
	std::snprintf(name, sizeof(name), "Action%i", button);
	return engine ? engine->FindControlByName(name) : nullptr;
}
} // namespace

void Hud::ActivateActionButton(int type, int button, int x)
{
	if (!validButton(button))
		return;
	MenuControl* c = actionControl(Engine, button);
	if (!c)
		return;
	switchOn(c);
	c->SetAnim(type, 0);
	c->SetAbsolutePosition((float)x, type == 2 ? 280.0f : 220.0f);
	ActionButtonTypes[button] = type;
	ActionButtonX[button] = x;
}

void Hud::UpdateActionButton(int type, int button, int x)
{
	if (!validButton(button))
		return;
	if (MenuControl* c = actionControl(Engine, button))
	{
		c->SetAnim(type, 0);
		c->SetAbsolutePosition((float)x, 220.0f);
	}
}

void Hud::DeactivateActionButton(int button)
{
	if (!validButton(button))
		return;
	switchOff(actionControl(Engine, button));
	ActionButtonTypes[button] = -1;
}

void Hud::DeactivateActionButtons()
{
	for (int b = 0; b < ActionButtonCount; ++b)
		DeactivateActionButton(b);
}

int Hud::GetActionButtonType(int button) const { return validButton(button) ? ActionButtonTypes[button] : -1; }

void Hud::ActivateElement(int element)
{
	if (!validElement(element))
		return;
	Element& e = Elements[element];
	e.state = ELEMENT_NORMAL;
	if (e.control)
	{
		e.control->Activate();
		e.control->SetVisible(true);
	}
}

void Hud::DesactivateElement(int element)
{
	if (!validElement(element))
		return;
	Element& e = Elements[element];
	e.state = ELEMENT_OFF;
	if (e.control)
	{
		e.control->DeActivate();
		e.control->SetVisible(false);
	}
}

void Hud::StartBlink(int element)
{
	if (!validElement(element))
		return;
	Elements[element].state = ELEMENT_BLINKING;
	if (Elements[element].control)
		Elements[element].control->StartBlink(1);
}

void Hud::StopBlink(int element)
{
	if (!validElement(element))
		return;
	Elements[element].state = ELEMENT_NORMAL;
	if (Elements[element].control)
		Elements[element].control->StopBlink();
}

int Hud::GetElementState(int element) const { return validElement(element) ? Elements[element].state : -1; }

void Hud::AnimateElement(const char* name, int animation, bool loop)
{
	MenuControl* c = name ? find(name) : nullptr;
	if (!c)
		return;
	c->Activate();
	c->SetVisible(true);
	c->SetAnim(animation, loop ? 1 : 0);
}

// ---------------------------------------------------------------- events

void Hud::SetEvent(int id)
{
	if (id >= 0 && id < EventCount)
		Events[id] = 1;
}

bool Hud::DetectEvent(int id, bool consume)
{
	if (id < 0 || id >= EventCount || !Events[id])
		return false;
	if (consume)
		Events[id] = 0;
	return true;
}

void Hud::ClearEvents() { std::memset(Events, 0, sizeof(Events)); }

// ---------------------------------------------------------------- countdown

void Hud::StartTimer(int ms)
{
	TimerDuration = TimerMs = ms;
	TimerPaused = false;
	TimerVisible = true;
	TimerStart = realTime();
}

void Hud::UpdateTimer(int dt)
{
	if (TimerMs == -1)
		return;
	if (Multiplayer)
	{
		// a signed difference: the clock may have been read before the start
		const long long passed = (long long)(int)(realTime() - TimerStart);
		const long long left = (long long)TimerDuration - (passed > 0 ? passed : 0);
		TimerMs = left > 0 ? (int)left : 0;
		return;
	}
	if (Paused || TimerPaused)
		return;
	// a countdown from state data may start at the int range's bottom: no difference below it
	TimerMs = TimerMs > dt ? TimerMs - dt : 0;
}

void Hud::SaveCheckPoint()
{
	SavedTimerMs = TimerMs;
	SavedTimerPaused = TimerPaused;
	SavedTimerVisible = TimerVisible;
}
