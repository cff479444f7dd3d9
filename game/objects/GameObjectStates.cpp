// An object as its state machine's owner: the state records and states it makes, its conditions
// and the start of a state's animation.
#include "engine/core/ruvMath.h"
#include "game/hud/Hud.h"
#include "game/io/DataStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/AnimScript.h"
#include "game/objects/Character.h"
#include "game/objects/CharacterWeaponState.h"
#include "game/objects/GameObject.h"
#include "game/objects/Gameplay.h"
#include "game/objects/MoveState.h"
#include "game/objects/Weapon.h"
#include "game/world/PathFinding.h"
#include "game/world/PathFindingGrid.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

namespace
{

//! A zero-filled record of the state's class from CustomAlloc, its state-machine part read.
template <class T>
T* readCommon(DataStream& in)
{
	T* record = Structs::NewRecord<T>();
	if (!record)
		return nullptr;
	if (!record->SA_State::Read(in))
	{
		CustomFree(record);
		return nullptr;
	}
	return record;
}

template <class T>
T* fail(T* record)
{
	record->FreeParts();
	CustomFree(record);
	return nullptr;
}

//! Whether the model's animation has come to its end.
bool animationEnded(const SceneObject& m)
{
	return !m.loop && m.animationTime >= m.GetAnimLength() - 1;
}

//! The state's blend time at its speed; both come from the record, so the product is taken wide.
int blendMs(const Structs::GameObjectState& r)
{
	return ruv::core::clampToS32((long long)r.blendTime * r.speedPercent / 100);
}

} // namespace

Structs::SA_State* GameObject::SA_CreateStateData(int type, DataStream& in)
{
	switch (type)
	{
	case 13:
	case 20:
	{
		Structs::GameObjectState* r = readCommon<Structs::GameObjectState>(in);
		if (r && !r->ReadObjectPart(in))
			return fail(r);
		return r;
	}
	case 17:
	case 18:
	case 19:
	{
		Structs::MoveState* r = readCommon<Structs::MoveState>(in);
		if (!r)
			return nullptr;
		if (!r->ReadObjectPart(in))
			return fail(r);
		if (!r->ReadMovePart(in))
		{
			r->FreeObjectPart();
			return fail(r);
		}
		return r;
	}
	case 21:
	{
		Structs::CharacterWeaponState* r = readCommon<Structs::CharacterWeaponState>(in);
		if (!r)
			return nullptr;
		if (!r->ReadObjectPart(in))
			return fail(r);
		if (!in.ReadAndAllocateText(r->weaponAnimNames))
		{
			r->FreeObjectPart();
			return fail(r);
		}
		return r;
	}
	default: return nullptr;
	}
}

StateAutomat::State* GameObject::SA_CreateState(StateAutomat& machine, const Structs::SA_State& r)
{
	switch (r.type)
	{
	case 13:
	case 20: return new GameObjectState(machine, static_cast<const Structs::GameObjectState&>(r), *this);
	case 17:
	case 18:
	case 19: return new MoveState(machine, static_cast<const Structs::MoveState&>(r), *this);
	case 21: return new CharacterWeaponState(machine, static_cast<const Structs::CharacterWeaponState&>(r), *this);
	default: return nullptr;
	}
}

int GameObject::SA_CheckCondition(const StateAutomat::State& state, int code)
{
	Character* player = TheWorld ? TheWorld->GetMainCharacter() : nullptr;
	Character* targetCharacter = Target && Target->Type == TYPE_CHARACTER ? static_cast<Character*>(Target) : nullptr;
	Hud* hud = Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr;
	const auto stateHasAnim = [&] {
		const int t = state.Record ? state.Record->type : -1;
		return (t == 13 || (t >= 17 && t <= 21)) && static_cast<const GameObjectState&>(state).HasAnim();
	};
	switch (code)
	{
	case -1:
	case 17:
		if (!stateHasAnim())
			return 1;
		if (!Model)
			return 0;
		Model->SetAnimLoopEnabled(false);
		return Model->animationTime >= Model->GetAnimLength() - 1;
	case 18: return Target && Target->Model && animationEnded(*Target->Model);
	case 21: return 1;
	case 22: return IsActive();
	case 35: return TriggeredAny();
	case 44: return TheWorld ? TheWorld->cutsceneId : 0;
	case 45: return Gameplay::s_instance && Gameplay::s_instance->m_sync;
	case 47: return TargetListCount;
	case 71: return Target != nullptr;
	// a script may set any health: the float is brought into the int range, as condition 85 does
	case 86: return targetCharacter ? ruv::core::truncToS32(targetCharacter->GetHealth()) : 0;
	case 87: return player ? ruv::core::truncToS32(player->GetHealth()) : 0;
	case 159: return player && player->GetHealth() <= 0;
	case 202:
	case 203:
	case 204:
	case 205:
	{
		FPArms* arms = player ? player->GetFPArms() : nullptr;
		const int total = arms ? Character::ScriptArmsTotalRotation(arms, code == 202 || code == 204) : 0;
		return code >= 204 && total < 0 ? -total : total;
	}
	case 206: return hud && hud->GetActionMeterPct() > 0;
	case 207: return hud ? (int)(hud->GetActionMeterPct() * 100) : 0;
	case 201: return TheWorld && TheWorld->missionFailed;
	case 212: return hud ? hud->TimerMs : -1;
	case 24: return targetCharacter && targetCharacter->IsPerformingAction_Reload();
	case 25: return targetCharacter && targetCharacter->IsInIronSight();
	case 26: return targetCharacter && targetCharacter->IsPerformingAction_SwitchWeapon();
	case 27: return targetCharacter ? targetCharacter->GetGrenades() : 0;
	case 28: return targetCharacter ? targetCharacter->GetCurrentGrenadeId() : 0;
	case 29: return Type == TYPE_TRIGGER_ZONE ? GetNumObjectsInZone() : 0;
	case 30:
	case 31: return Target && Target->Type == TYPE_TRIGGER_ZONE ? Target->GetNumObjectsInZone() : 0;
	case 32: return Type == TYPE_SPAWN_GROUP && IsSpawnGroupInactive();
	case 46: return Gameplay::s_instance && Gameplay::s_instance->ClassChosen;
	case 64: return targetCharacter && targetCharacter->IsWalking();
	case 65: return targetCharacter && targetCharacter->IsRunning();
	case 66: return targetCharacter && targetCharacter->IsPerformingAction_Shoot();
	case 123: return targetCharacter && targetCharacter->IsCrouched();
	case 125: return player && player->IsOnTurret();
	case 153:
	case 158:
	{
		Character* c = code == 153 ? targetCharacter : player;
		if (!c || !c->IsPerformingAction_Generic())
			return 0;
		c->EndAction();
		return 1;
	}
	case 191: return player && player->IsWeaponUnlocked(3);
	case 210: return targetCharacter ? targetCharacter->GetWeaponAmmo() : 0;
	case 242: return Target && Target->IsActive();
	case 245: return hud && hud->HasGrenadeInProximity();
	default: break;
	}
	if (code >= 36 && code <= 43)
		return Triggered(code - 36);
	if (code >= 154 && code <= 157)
	{
		if (!targetCharacter || !targetCharacter->IsPerformingAction_Generic(code - 154))
			return 0;
		targetCharacter->EndAction();
		return 1;
	}
	if (code >= 184 && code <= 190)
	{
		// the weapon in hand by its metatype
		static const int metatypes[] = {2464, 2462, 2474, 2475, 2466, 2465, 2472};
		Weapon* w = targetCharacter ? targetCharacter->GetWeaponInHand() : nullptr;
		return w && w->GetMetatype() == metatypes[code - 184];
	}
	return 0;
}

int GameObject::GetStateAnim(GameObjectState& st, Weapon* weapon, float& weightA, float& weightB)
{
	const int type = st.Record->type;
	const bool crouched =
		(Type == TYPE_CHARACTER && IsCrouched()) || (Type == TYPE_FP_ARMS && Owner && Owner->IsCrouched());
	if (type == 21)
	{
		if (!weapon)
			return -1;
		CharacterWeaponState& w = static_cast<CharacterWeaponState&>(st);
		if (crouched && w.GetSecAnimIdFromWeapon(*weapon) >= 0)
			return w.GetSecAnimIdFromWeapon(*weapon);
		return w.GetAnimIdFromWeapon(*weapon);
	}
	if (type == 18 || type == 19)
	{
		MoveState& m = static_cast<MoveState&>(st);
		float f = 1.0f;
		ruv::core::vector3df d;
		if (type == 18)
		{
			if (!Target)
				d = ruv::core::vector3df((std::rand() & 1) ? 1.0f : -1.0f, 0, 0);
			else
			{
				// a step sideways away from the target, or now and then forward or back
				ruv::core::vector3df away = Position - Target->Position;
				away.Y = 0;
				if (away.getLength() != 0)
					away.normalize();
				if ((std::rand() & 1) && m.Main.GetCount() > 0 && m.HasBackAnims())
					d = ruv::core::vector3df(0, 0, (std::rand() & 1) ? 1.0f : -1.0f);
				else
				{
					const float h = Rotation.Y;
					const float localX = -(away.X * std::cos(h) + away.Z * std::sin(h));
					d = ruv::core::vector3df(localX >= 0 ? 1.0f : -1.0f, 0, 0);
				}
			}
		}
		else if (Type != TYPE_CHARACTER || !EscapeDirection(d))
			d = Rotation;
		return m.GetAnimFromDir(d, f, weightA, weightB);
	}
	if (crouched && st.GetSecAnimId() >= 0)
		return st.GetSecAnimId();
	return st.GetAnimId();
}

bool GameObject::EscapeDirection(ruv::core::vector3df& local)
{
	ruv::core::vector3df v;
	if (!GetEscapeDirection(v) || v.getLength() == 0)
		return false;
	v.normalize();
	const ruv::core::vector3df first = v;
	const PathFindingGrid* grid =
		TheWorld && TheWorld->GetPathFinding() ? TheWorld->GetPathFinding()->GetGrid(0) : nullptr;
	const int tile = grid ? grid->GetTileSize() : 0;
	v *= (float)tile;
	const auto walkable = [&](const ruv::core::vector3df& step) {
		unsigned word = 0;
		const PhysicalMap::CollisionResult q = CollideGridFloor(Position + step, word, -1);
		return q.floor != -1 && (word & 1u) && std::fabs(q.distance) <= 150;
	};
	ApplyLocalObstructors();
	bool found = walkable(v);
	// turned a random number of quarter turns, then a quarter more each try; a full turn is
	// skipped by a half turn
	int angle = (std::rand() % 4) * 90;
	for (int tries = 1; !found && tries < 4; ++tries)
	{
		int turn = 90;
		if (tries == 1)
			turn = angle;
		else if ((angle + 90) % 360 == 0)
		{
			turn = 180;
			angle = 90;
		}
		else
			angle += 90;
		v.rotateXZBy(turn);
		found = walkable(v);
	}
	UnApplyLocalObstructors();
	ruv::core::vector3df w = found ? v : first;
	w.Y = 0;
	if (w.getLength() != 0)
		w.normalize();
	const float h = Rotation.Y;
	local = ruv::core::vector3df(-(w.X * std::cos(h) + w.Z * std::sin(h)), 0, w.Z * std::cos(h) - w.X * std::sin(h));
	return true;
}

void GameObject::SA_OnFocusGain(StateAutomat::State& state, bool entering)
{
	const int type = state.Record ? state.Record->type : -1;
	const bool objectState = type == 13 || (type >= 17 && type <= 21);
	if (!objectState)
		return;
	GameObjectState& st = static_cast<GameObjectState&>(state);
	const Structs::GameObjectState& r = st.GetRecord();
	// a character's weapon in hand; the arms show their owner's
	const GameObject* holder = Type == TYPE_FP_ARMS ? Owner : this;
	Weapon* weapon = (Type == TYPE_CHARACTER || Type == TYPE_FP_ARMS) && holder && holder->Type == TYPE_CHARACTER
		? static_cast<const Character*>(holder)->GetWeaponInHand()
		: nullptr;
	if (r.targetName && *r.targetName)
		Target = GetTargetByName(r.targetName);
	if (Model && st.HasAnim())
	{
		const int current = animationEnded(*Model) ? -1 : Model->currentAnimation;
		float wA = 0, wB = 0;
		StateAnim = -1;
		if (type == 21 && weapon)
			StateAnim = GetStateAnim(st, weapon, wA, wB);
		if (StateAnim == -1)
			StateAnim = GetStateAnim(st, nullptr, wA, wB);
		if (StateAnim != -1 && StateAnim != current)
		{
			Model->SwitchAnim(StateAnim, blendMs(r), true);
			if (CurrentAnimScript)
				CurrentAnimScript->AdvanceTo(StateAnim, -1, false);
			AnimSpeed = r.speedPercent * 0.01f;
			MotionScale = 1;
			if (Model->IsInMixedAnim())
				Model->SetMixedAnimWeight(StateAnim, wA, wB);
			if (SavedAnim == -1)
			{
				SavedAnim = StateAnim;
				SavedAnimTime = SavedAnimFrame = SavedAnimScriptRow = 0;
			}
		}
	}
	else if (IsRemote() && StateAnim != -1)
	{
		StateAnim = -1;
		if (Model && !Model->backgroundTreeSelector)
			SwitchAnim(-1, 0, true);
	}
	if (weapon && type == 21 && static_cast<CharacterWeaponState&>(st).HasWeaponAnim() && weapon->Model)
	{
		SceneObject& wm = *weapon->Model;
		const int current = animationEnded(wm) ? -1 : wm.currentAnimation;
		const int row = static_cast<CharacterWeaponState&>(st).GetWeaponAnimIdFromWeapon(*weapon);
		weapon->StateAnim = row;
		if (row != -1 && row != current)
		{
			wm.SwitchAnim(row, blendMs(r), true);
			if (weapon->CurrentAnimScript)
				weapon->CurrentAnimScript->AdvanceTo(row, -1, false);
			weapon->AnimSpeed = r.speedPercent * 0.01f;
		}
	}
	if (entering && r.instructionCode != -1)
		ProcessScriptInstruction(r.instructionCode, r.instructionArg);
}

void GameObject::SA_OnUpdate(StateAutomat::State& state, int dt)
{
	if (!Model)
		return;
	const int type = state.Record ? state.Record->type : -1;
	const bool objectState = type == 13 || (type >= 17 && type <= 21);
	if (objectState && static_cast<GameObjectState&>(state).HasAnim())
	{
		const bool looped = Model->Update(AnimStep(dt));
		if (Model->motionNode)
			MoveFromAnimationMotion();
		AdvanceAnimScript(looped);
	}
	else if (Model->backgroundTreeSelector)
		Model->Update(0);
	NeedsSync();
}

void GameObject::ResolveStateAnims()
{
	if (!Automat)
		return;
	const int index = ModelIndex;
	SceneObject* current = Model;
	std::vector<StateAutomat*> reached;
	for (int i = 0; i < (ModelCount > 0 ? ModelCount : 1); ++i)
	{
		ModelIndex = ModelCount > 0 ? i : 0;
		Model = ModelCount > 0 ? Models[i] : nullptr;
		// each machine once a model: machines whose states name one another would be walked
		// again at every naming, a number of walks exponential in the depth
		reached.clear();
		ResolveStateAnimsR(Automat, reached);
	}
	ModelIndex = index;
	Model = current;
}

void GameObject::ResolveStateAnimsR(StateAutomat* machine, std::vector<StateAutomat*>& reached)
{
	if (!machine || std::find(reached.begin(), reached.end(), machine) != reached.end())
		return;
	reached.push_back(machine);
	for (int s = 0; s < machine->GetStateCount(); ++s)
	{
		StateAutomat::State* st = machine->GetState(s);
		if (!st || !st->Record)
			continue;
		const int type = st->Record->type;
		if (type == 13 || (type >= 17 && type <= 21))
			static_cast<GameObjectState*>(st)->ResolveAnims(*this);
		// a machine of the root's sub-machines or the root: at most their number deep
		ResolveStateAnimsR(st->SubAutomat, reached);
	}
}
