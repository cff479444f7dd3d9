// The script instructions every object understands.
#include "engine/scene/ISceneNode.h"
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "game/hud/Hud.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/world/LevelStats.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/hud/MenuManager.h"
#include "game/menu/MenuFX.h"
#include "game/objects/FPArms.h"
#include "game/objects/Rocket.h"
#include "game/objects/SpawnPoint.h"
#include "game/objects/Weapon.h"
#include "game/sound/SoundManager.h"
#include "game/text/StringMgr.h"

#include <climits>
#include <cstdio>
#include <vector>

namespace
{

void setFlags(GameObject& o, unsigned bits, bool on)
{
	// culling and overlay are states of the model's nodes as well
	if (o.Model && o.Model->root)
	{
		if (bits == GameObject::FLAG_CULLING)
			SceneObject::EnableAutomaticCullingFrustum(o.Model->root, on);
		else if (bits == GameObject::FLAG_OVERLAY)
			SceneObject::EnableDrawOverlay(o.Model->root, on);
	}
	if (on)
		o.Flags |= bits;
	else
		o.Flags &= ~bits;
	if (bits == GameObject::FLAG_FORCE_ACTIVATE_ROOMS && o.TheWorld)
		o.TheWorld->CacheForceActivateRoomObjs();
}

// HUD instructions: the action meter, dialogs, the countdown and the numbered
// HUD elements. True when the code is one of them.
bool hudInstruction(GameObject& o, int code, int arg)
{
	// the elements by code; -1 is no element
	static const int activated[10] = {0, 1, 2, 3, 4, 6, 7, 5, 8, 9};
	static const int blinking[11] = {0, 1, 2, 3, 4, 6, 7, 5, 8, 9, 10};
	static const char* const animated[10] = {"Thumbstick_move", "Thumbstick_camera", "compass_base", "crouch",
		"weapon_selector", "Fire", "grenade_selector", "iron_sight", "leftRight", "upDown"};
	// the speakers of the dialog lines that have their own face; the last is everyone else's
	static const int faceLines[6] = {131274, 131091, 131353, 131388, 131442, 131453};
	static const char* const faces[7] = {"face_commander", "face_pilot", "face_sergeant", "face_engineer",
		"face_medic", "face_scout", "face_soldier"};
	const bool known = code == 149 || code == 150 || (code >= 163 && code <= 170) || (code >= 175 && code <= 215);
	if (!known)
		return false;
	Hud* hud = Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr;
	if (!hud)
		return true;
	switch (code)
	{
	case 149: hud->StartActionMeter(arg); return true;
	case 150: hud->StopActionMeter(); return true;
	case 163:
		o.DialogId = arg;
		hud->StartDialog(arg);
		return true;
	case 164:
		// without a line started, the level's first line
		if (o.DialogId < 0 && !o.TheWorld)
			return true;
		// a line id from state data may be the last int: the next one stays there
		o.DialogId = o.DialogId >= 0 ? (o.DialogId < INT_MAX ? o.DialogId + 1 : INT_MAX) : o.TheWorld->firstDialogLine;
		hud->StartDialog(o.DialogId);
		return true;
	case 165: hud->StopDialog(); return true;
	case 166:
	{
		int face = 6;
		for (int i = 0; i < 6; ++i)
			if (faceLines[i] == arg)
				face = i;
		hud->SetDialogFace(faces[face]);
		return true;
	}
	case 167:
	{
		// seconds from the state data: their milliseconds are formed wide and clamped
		const long long ms = (long long)arg * 1000;
		hud->StartTimer(ms > INT_MAX ? INT_MAX : ms < INT_MIN ? INT_MIN : (int)ms);
		return true;
	}
	case 168: hud->StopTimer(); return true;
	case 169: hud->PauseTimer(arg != 0); return true;
	case 170: hud->TimerVisible = arg != 0; return true;
	default: break;
	}
	if (code <= 184)
	{
		if (arg == 1)
			hud->ActivateElement(activated[code - 175]);
		else
			hud->DesactivateElement(activated[code - 175]);
	}
	else if (code <= 195)
	{
		if (arg == 1)
			hud->StartBlink(blinking[code - 185]);
		else
			hud->StopBlink(blinking[code - 185]);
	}
	else
		hud->AnimateElement(animated[(code - 196) % 10], arg, code >= 206);
	return true;
}

// The failure screen: the mission fails once, the HUD pauses and the fail menu shows why.
void failMission(World& level, int textIndex)
{
	if (level.missionFailed)
		return;
	level.FailMission(true, textIndex);
	Hud* hud = Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr;
	if (hud)
		hud->Pause(true);
	MenuManager* menus = MenuManager::s_instance;
	StringMgr* strings = StringMgr::Get();
	if (menus && strings && strings->getCurrentLanguage() == 6 && menus->GetMenuFX())
	{
		if (vqswf::character* label = menus->GetMenuFX()->Find("lblFail"))
		{
			char text[256];
			std::snprintf(text, sizeof text, "<font size=\"36\">%s</font>", StringMgr::TextOf(65543));
			DudodeZU::SetText(label, text, true);
		}
	}
	// an index outside the level's list has no text
	const int failId = level.failText >= 0 && level.failText < level.failTextCount && level.failTexts
		? level.failTexts[level.failText]
		: -1;
	if (menus)
	{
		if (MenuBase* menu = menus->GetMenuByName("menu_fail"))
		{
			menus->SetText("lblReason", failId == -1 ? "" : StringMgr::TextOf(failId), nullptr);
			menus->PushMenu(menu);
		}
	}
	level.StopAmbientMusic(0);
	if (SoundManager::s_instance)
		SoundManager::s_instance->PlayEx(3121, nullptr, false, 1, 1, 0, false);
	if (failId == 131077)
		level.challengeFlags[1] = true;
}

// Rockets from the gun nodes of arg's bits: left, then right.
void fireRockets(GameObject& o, int arg)
{
	static const char* const guns[2] = {"GunLeft", "GunRight"};
	static const float drops[2] = {-0.4f, -0.5f};
	for (int side = 0; side < 2; ++side)
	{
		ruv::scene::ISceneNode* gun = (arg >> side) & 1 ? o.FindDummy(guns[side]) : nullptr;
		GameObject* rocket = gun && o.TheWorld ? o.TheWorld->GetAvailableRocket(30) : nullptr;
		if (!rocket || rocket->Type != GameObject::TYPE_ROCKET)
			continue;
		rocket->Position = gun->getAbsolutePosition();
		rocket->Respawn();
		static_cast<Rocket*>(rocket)->Throw(&o, o.GetDirection() + ruv::core::vector3df(0, drops[side], 0));
	}
}

} // namespace

void GameObject::ProcessScriptInstruction(int code, int arg)
{
	GameObject* target = Target;
	GameObject* targetCharacter = target && target->Type == TYPE_CHARACTER ? target : nullptr;
	Character* player = TheWorld ? TheWorld->GetMainCharacter() : nullptr;
	switch (code)
	{
	case 31:
		if (TheWorld)
			TheWorld->SetFailTextId(arg);
		return;
	case 52:
	case 53: Activate(this, code == 52); return;
	case 54:
	case 55: SetVisible(code == 54); return;
	case 56: SwitchModel(); return;
	case 57: SetModel(arg); return;
	case 58:
		if (target)
			target->SwitchModel();
		return;
	case 59:
	case 60: SetObstruct(code == 59); return;
	case 63:
	case 64:
		if (Portal)
		{
			if (code == 63)
				Portal->Open();
			else
				Portal->Close();
		}
		return;
	case 65:
	case 66:
		if (target)
			target->Activate(this, code == 65);
		return;
	case 67:
	case 68:
		for (int i = 0; i < TargetListCount; ++i)
			if (TargetList[i])
				TargetList[i]->Activate(this, code == 67);
		return;
	case 61:
	case 62:
		if (targetCharacter)
		{
			if (code == 61)
				targetCharacter->AddLocalObstructor(this);
			else
				targetCharacter->RemoveLocalObstructor(this);
		}
		return;
	case 69:
	case 70:
		if (targetCharacter)
		{
			int amount = arg ? arg : Damage;
			// a character without a damage of its own hits with the weapon it holds
			if (code == 70 && amount == 0 && Type == TYPE_CHARACTER)
				if (Weapon* weapon = static_cast<Character*>(this)->GetCurrentWeapon())
					amount = weapon->GetDamage();
			if (targetCharacter->DamageHealth(this, (float)amount, false, code == 70) && code == 69)
				Target = nullptr;
		}
		return;
	case 71: DamageCharactersInRange(Damage, arg); return;
	case 72: FlashCharactersInRange(1500); return;
	case 78:
		if (!target)
			return;
		if (targetCharacter)
			targetCharacter->DamageAllHealth(this);
		// a spawn point is ended by its own switch (once: a dead point stays dead), not unspawned
		else if (target->Type == TYPE_SPAWN_POINT)
		{
			if (SpawnPoint* point = dynamic_cast<SpawnPoint*>(target))
				point->Kill();
		}
		else
			target->Unspawn();
		Target = nullptr;
		return;
	case 80:
	{
		int n = 0;
		GameObject** bad = TheWorld ? TheWorld->GetBadCharacters(n) : nullptr;
		// copied: a death may rebuild the level's lists
		std::vector<GameObject*> enemies(bad, bad + (bad ? n : 0));
		for (GameObject* c : enemies)
			if (c && c->HasHead())
				c->DamageAllHealth(this);
		return;
	}
	case 81: Unspawn(); return;
	case 82:
		if (target)
			target->Unspawn();
		return;
	case 83:
		Unspawn();
		State |= STATE_RESPAWN_REQUESTED;
		return;
	case 84:
	case 86:
	{
		GameObject* at = code == 84 ? this : target;
		if (!at || !TheWorld)
			return;
		if (GameObject* o = TheWorld->GetAvailableObject(arg))
		{
			o->Position = at->Position;
			o->Respawn();
			if (code == 86)
				o->PlacedInLevel = false;
			return;
		}
		// a metatype that makes nothing spawns nothing
		GameObject* o = TheWorld->GetObjects() ? TheWorld->GetObjects()->SpawnGameObject(arg, this) : nullptr;
		if (!o)
			return;
		o->Position = at->Position;
		o->Initialize();
		return;
	}
	case 88: PlaySound(arg, true, false); return;
	case 92:
	{
		Gameplay* game = Gameplay::s_instance;
		if (!game)
			return;
		const int chapter = game->GetChapterIndexForWorld(LevelStats::CurrentLevel());
		if (chapter == 0)
			game->ChangeWorld(arg);
		else if (chapter == -1)
		{
			LevelStats::UnlockTrophy(11);
			game->PushEndingScreen();
		}
		else
			game->PushStatsScreen(arg);
		return;
	}
	case 93:
		if (player)
			player->CheckPoint(false);
		return;
	case 89: PlaySound(arg, false, true); return;
	case 90: StopSound(arg); return;
	case 113:
		for (int i = 0; i < TargetListCount; ++i)
			if (TargetList[i])
				TargetList[i]->Trigger(this, 1, nullptr);
		return;
	case 114: TriggerBits = 0; return;
	case 115: Target = nullptr; return;
	case 116: TargetListCount = 0; return;
	case 119:
	case 120: setFlags(*this, (unsigned)arg, code == 119); return;
	case 121:
		if ((DataFlags & (unsigned)arg) && !(Flags & (unsigned)arg))
			ProcessScriptInstruction(119, arg);
		else if (!(DataFlags & (unsigned)arg) && (Flags & (unsigned)arg))
			ProcessScriptInstruction(120, arg);
		return;
	case 122:
		if (target)
			target->Flags |= (unsigned)arg;
		return;
	case 123:
		if (target)
			target->Flags &= ~(unsigned)arg;
		return;
	case 135:
		if (!target)
			return;
		Position = target->Position;
		Rotation = target->Rotation;
		UpdateRoom(false);
		return;
	case 137:
		Position = InitialPosition;
		Rotation = InitialRotation;
		SnapOnFloor();
		// as for instruction 135: a jump keeps the room where the object now stands
		UpdateRoom(false);
		return;
	case 139:
		if (arg > 0 && TheWorld)
			TheWorld->SetCutscene(arg, this);
		return;
	case 140:
		if (TheWorld)
			TheWorld->SetCutscene(0, nullptr);
		return;
	case 147:
	case 148:
		if (Owner)
			Owner->Mounted = code == 147;
		return;
	case 152: FollowObject = nullptr; return;
	case 153: SetFollowObject(target); return;
	case 154:
		Flags |= FLAG_SNAPS_ON_FLOOR;
		InitFloor();
		return;
	case 174:
		if (TheWorld)
			TheWorld->altAmbientMusicSelected = arg != 0;
		return;
	case 265: PlaySound(arg, false, false); return;
	case 142:
		// only a turret can be mounted
		if (!player || !target || target->Type != TYPE_TURRET)
			return;
		if (!player->Mounted && player->TurretZoneInUse == this)
			return;
		player->TurretZoneInUse = this;
		player->StartAction_GrabTurret(target);
		return;
	case 143:
		if (player && target)
			player->StartAction_ReleaseTurret(target, true);
		return;
	case 155:
	case 156:
		if (player)
			player->StartAction_ReceiveWeapon(arg, code == 155);
		return;
	case 159:
		if (targetCharacter)
			static_cast<Character*>(targetCharacter)->ShowHealthBar = arg != 0;
		return;
	case 160:
		if (TheWorld)
			failMission(*TheWorld, arg);
		return;
	case 173:
		if (player)
			player->ResetTurret();
		return;
	case 216:
		if (player && player->GetFPArms())
			Character::ScriptArmsRotationCheck(player->GetFPArms(), arg != 0);
		return;
	case 221: fireRockets(*this, arg); return;
	case 250:
		// a trigger zone offers the weapon of its button itself; here the argument is the weapon
		if (player)
			player->StartAction_SwapWeapon(arg);
		return;
	case 266:
	case 267:
	case 268:
		if (player && player->GetFPArms())
			Character::ScriptArmsShake(player->GetFPArms(), code, arg);
		return;
	default: break;
	}
	if (hudInstruction(*this, code, arg))
		return;
	if (code >= 95 && code <= 103)
		Trigger(this, code <= 96 ? 0 : code - 96, nullptr);
	else if (code >= 104 && code <= 112 && target)
	{
		target->Trigger(this, code <= 105 ? 0 : code - 105, nullptr);
		if (arg == 1 && player)
			player->CheckPoint(true);
	}
}
