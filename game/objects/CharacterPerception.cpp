// The character's senses: the in-range list of enemies worth a sight test, the visible list of
// characters seen, their timers, the passes the awareness manager runs, the attackers and the
// flash timer.
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using ruv::core::vector3df;

namespace
{

void markEmpty(PhysicalMap::CollisionResult* results)
{
	for (int k = 0; k < 2; ++k)
	{
		results[k].distance = -1;
		results[k].object = nullptr;
	}
}

//! An integer square as a float; 64 bits so that no record value overflows it.
} // namespace

ruv::u32 Character::GetPortalChanges() const
{
	const CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	return smgr ? smgr->GetPortalChanges() : 0;
}

bool Character::IsMatchRunning() { return Gameplay::s_instance && Gameplay::s_instance->m_sync; }

std::array<int, Character::MaxPerceived> Character::RandomPhases(int period)
{
	std::array<int, MaxPerceived> phases;
	for (int& p : phases)
		p = period > 0 ? std::rand() % period : 0;
	return phases;
}

bool Character::IsInVisibles(Character* c) const
{
	for (Character* v : Visibles)
		if (c && v == c)
			return true;
	return false;
}

bool Character::IsInClose(Character* c) const
{
	for (Character* r : InRange)
		if (c && r == c)
			return true;
	return false;
}

GameObject* Character::GetVisibleCharacter(int i) const
{
	return i >= 0 && i < MaxPerceived ? Visibles[i] : nullptr;
}

void Character::SetAwarenessTimer(int ms) { AwarenessTimer = IsMainCharacter() ? 100 : ms; }

void Character::CheckForCloseShootEnemy()
{
	CloseEnemyPresent = false;
	const float limit = Squared(CloseShootDistance);
	for (Character* v : Visibles)
		if (v && Position.getDistanceFromSQ(v->Position) <= limit)
		{
			CloseEnemyPresent = true;
			return;
		}
}

void Character::AddVisibleCharacter(Character* c, int level)
{
	if (!c)
		return;
	for (Character*& r : InRange)
		if (r == c)
			r = nullptr;
	if (c->GetHealth() <= 0)
		return;
	CheckForCloseShootEnemy();
	int found = -1, lastEmpty = -1;
	for (int i = 0; i < MaxPerceived; ++i)
	{
		if (Visibles[i] == c)
		{
			found = i;
			break;
		}
		if (!Visibles[i])
			lastEmpty = i;
	}
	if (found >= 0)
	{
		VisibleTimers[found] = 0;
		VisibleTestPositions[found] = Position;
		VisibleTargetPositions[found] = c->Position;
		VisibleTestPortalChanges[found] = GetPortalChanges();
		if (level > VisibilityLevels[found])
			for (CollisionResult& r : VisibleResults[found])
			{
				r.object = c;
				r.position = c->Position;
			}
		VisibilityLevels[found] = level;
		return;
	}
	// a full list takes nobody more
	if (lastEmpty < 0)
		return;
	const int k = lastEmpty;
	Visibles[k] = c;
	++VisibleCount;
	VisibleTimers[k] = 0;
	VisibleTestPositions[k] = Position;
	VisibleTargetPositions[k] = c->Position;
	VisibleTestPortalChanges[k] = GetPortalChanges();
	VisibilityLevels[k] = level;
	for (CollisionResult& r : VisibleResults[k])
	{
		r.object = c;
		r.position = c->Position;
	}
	if (!AlarmSource || AlarmSource->Position.getDistanceFromSQ(Position) > c->Position.getDistanceFromSQ(Position))
		AlarmSource = c;
}

bool Character::RemoveVisibleCharacter(Character* c)
{
	if (!c)
		return false;
	if (EnemyTarget == c)
	{
		if (!c->IsUnspawned() && c->GetHealth() > 0)
			SecondTarget = EnemyTarget;
		EnemyTarget = nullptr;
		TargetChanged = true;
	}
	for (int i = 0; i < MaxPerceived; ++i)
		if (Visibles[i] == c)
		{
			Visibles[i] = nullptr;
			--VisibleCount;
			if (CloseEnemyPresent)
				CheckForCloseShootEnemy();
			markEmpty(VisibleResults[i]);
			return true;
		}
	return false;
}

void Character::AddEnemyInRange(Character* c, CollisionResult* results)
{
	if (!c || !HasHead() || (!IsMainCharacter() && !c->HasHead()) || c->GetHealth() <= 0 || IsInVisibles(c))
		return;
	for (int i = 0; i < MaxPerceived; ++i)
		if (InRange[i] == c)
		{
			if (results)
				for (int k = 0; k < 2; ++k)
					InRangeResults[i][k] = results[k];
			return;
		}
	// a full list takes nobody more
	for (int i = MaxPerceived - 1; i >= 0; --i)
		if (!InRange[i])
		{
			InRange[i] = c;
			InRangeTimers[(size_t)i] = PerceptionPeriod > 0 ? std::rand() % PerceptionPeriod : 0;
			if (results)
				for (int k = 0; k < 2; ++k)
					InRangeResults[i][k] = results[k];
			else
				// a former occupant's rays must not be read as this one's
				markEmpty(InRangeResults[i]);
			return;
		}
}

void Character::RemoveEnemyInRange(Character* c)
{
	if (!c)
		return;
	for (Character*& v : Visibles)
		if (v == c)
		{
			v = nullptr;
			--VisibleCount;
			return;
		}
	for (Character*& r : InRange)
		if (r == c)
		{
			r = nullptr;
			return;
		}
}

void Character::RemoveCloseCharacter(Character* c)
{
	for (int i = 0; i < MaxPerceived; ++i)
		if (c && InRange[i] == c)
		{
			InRange[i] = nullptr;
			markEmpty(InRangeResults[i]);
			return;
		}
}

void Character::ResetCloseTimer(Character* c)
{
	for (int i = 0; i < MaxPerceived; ++i)
		if (c && InRange[i] == c)
			InRangeTimers[(size_t)i] = 0;
}

void Character::UpdateProximityTimers(int dt)
{
	for (int i = 0; i < MaxPerceived; ++i)
	{
		if (Visibles[i])
			VisibleTimers[i] += dt;
		if (InRange[i])
			InRangeTimers[(size_t)i] += dt;
	}
}

void Character::RemoveFromProximityLists()
{
	Character* visited[1 + 2 * MaxPerceived];
	int n = 0;
	if (IsMatchRunning())
	{
		Character* player = TheWorld ? TheWorld->GetMainCharacter() : nullptr;
		if (player && player != this)
			visited[n++] = player;
	}
	else
		for (Character* r : InRange)
			if (r)
				visited[n++] = r;
	for (Character* v : Visibles)
		if (v)
			visited[n++] = v;
	for (int i = 0; i < n; ++i)
	{
		Character* o = visited[i];
		// the same steps as o dropping this from its visible list, else from its in-range list
		if (!o->RemoveVisibleCharacter(this))
			o->RemoveCloseCharacter(this);
		if (o->EnemyTarget == this)
		{
			o->EnemyTarget = nullptr;
			o->TargetChanged = true;
		}
		else if (o->SecondTarget == this)
			o->SecondTarget = nullptr;
	}
}

int Character::CheckEnemiesInRange(int range)
{
	for (Character*& r : InRange)
		if (r && r->IsUnspawned())
			r = nullptr;
	const float limit = Squared(range);
	int best = (int)std::fmin(limit, 2147483520.0f);
	if (!TheWorld)
		return best;
	int n = 0;
	GameObject** enemies = TheWorld->GetCharacterEnemies(this, n);
	const bool match = IsMatchRunning();
	for (int i = 0; i < n; ++i)
	{
		if (!enemies[i] || enemies[i]->GetType() != TYPE_CHARACTER)
			continue;
		Character* e = static_cast<Character*>(enemies[i]);
		if (e == this || e->IsUnspawned())
			continue;
		if (match || e->Room == Room || (Room && Room->IsAdjacent(e->Room, 1)))
		{
			AddEnemyInRange(e, nullptr);
			e->AddEnemyInRange(this, nullptr);
			const float d = Position.getDistanceFromSQ(e->Position);
			if (d <= limit && (int)d < best)
				best = (int)d;
		}
		else
		{
			RemoveEnemyInRange(e);
			e->RemoveEnemyInRange(this);
		}
	}
	return best;
}

int Character::TestForVisibleCharacters()
{
	for (int i = 0; i < MaxPerceived; ++i)
	{
		Character* c = InRange[i];
		if (!c || InRangeTimers[(size_t)i] <= PerceptionPeriod)
			continue;
		if (c->IsUnspawned())
		{
			// the rest wait for the next pass
			RemoveEnemyInRange(c);
			return 0;
		}
		InRangeTimers[(size_t)i] = 0;
		if (c != SecondTarget)
		{
			if (!IsObjInFront(c, VisionHalfAngle))
				continue;
			if (VisionDistanceSq >= 0 && !(Position.getDistanceFromSQ(c->Position) < VisionDistanceSq))
				continue;
		}
		c->ResetCloseTimer(this);
		TestCharacterVisiblePoints(c, InRangeResults[i], false);
	}
	return 0;
}

void Character::UpdateVisibles()
{
	const ruv::u32 portalChanges = GetPortalChanges();
	for (int i = 0; i < MaxPerceived; ++i)
	{
		Character* c = Visibles[i];
		if (!c || VisibleTimers[i] <= PerceptionPeriod)
			continue;
		const CollisionResult* results = VisibleResults[i];
		const vector3df reference = results[0].object == c ? results[0].position : results[1].position;
		bool retest;
		if (Position.getDistanceFromSQ(LastPosition) > 0.01f)
		{
			const float own = 100 * SpeedFactor, other = 100 * c->SpeedFactor;
			retest = Position.getDistanceFromSQ(VisibleTestPositions[i]) >= own * own ||
				c->Position.getDistanceFromSQ(reference) >= other * other;
		}
		else
			retest = Position != VisibleTestPositions[i];
		// c may have walked behind a wall since the slot's test, however little this one moved: a
		// guard standing still went on seeing, and shooting, the player who had
		retest = retest || c->Position != VisibleTargetPositions[i];
		// a door that opened or shut since the slot's test may hide or show c, whoever moved
		if (!retest && VisibleTestPortalChanges[i] == portalChanges)
			continue;
		VisibleTestPositions[i] = Position;
		VisibleTargetPositions[i] = c->Position;
		VisibleTestPortalChanges[i] = portalChanges;
		c->ResetCloseTimer(this);
		TestCharacterVisiblePoints(c, VisibleResults[i], true);
	}
	EnemyInMelee = CheckMelee(true, false);
}

bool Character::AddAttacker(GameObject* a)
{
	if (AttackerCount >= MaxAttackers)
		return false;
	Attackers[AttackerCount++] = a;
	return true;
}

void Character::ClearAttackers()
{
	if (AttackerCount <= 0)
		return;
	AttackerCount = 0;
	for (GameObject*& a : Attackers)
		a = nullptr;
}

GameObject* Character::GetAttacker(int i) const { return i >= 0 && i < AttackerCount ? Attackers[i] : nullptr; }

void Character::Flash(GameObject*, int ms) { FlashTimer = ms; }

void Character::UpdatePerception(int dt)
{
	FlashTimer = FlashTimer > dt ? FlashTimer - dt : 0;
	AwarenessTimer -= dt;
	UpdateProximityTimers(dt);
	if (!IsMainCharacter() && CloseEnemyPresent)
		CloseEnemyTime += dt;
	if (AlarmSource && AlarmSource->IsUnspawned())
		AlarmSource = nullptr;
}

void Character::ResetPerception()
{
	PerceptionPeriod = 500;
	InRangeTimers = RandomPhases(PerceptionPeriod);
	for (int i = 0; i < MaxPerceived; ++i)
		InRange[i] = Visibles[i] = nullptr;
	VisibleCount = 0;
	CloseEnemyPresent = false;
	AwarenessLevel = 0;
}

void Character::DropFromPerception(GameObject* object)
{
	if (!object)
		return;
	for (int i = 0; i < MaxPerceived; ++i)
	{
		if (InRange[i] == object)
			InRange[i] = nullptr;
		if (Visibles[i] == object)
		{
			Visibles[i] = nullptr;
			--VisibleCount;
		}
		for (int k = 0; k < 2; ++k)
		{
			for (CollisionResult* r : {&InRangeResults[i][k], &VisibleResults[i][k]})
				if (r->object == object)
				{
					r->object = nullptr;
					r->distance = -1;
				}
		}
	}
	if (AlarmSource == object)
		AlarmSource = nullptr;
	if (EnemyInMelee == object)
		EnemyInMelee = nullptr;
	if (SecondTarget == object)
		SecondTarget = nullptr;
	int n = 0;
	for (int i = 0; i < AttackerCount; ++i)
		if (Attackers[i] != object)
			Attackers[n++] = Attackers[i];
	for (int i = n; i < AttackerCount; ++i)
		Attackers[i] = nullptr;
	AttackerCount = n;
	if (EnemyTarget == object)
	{
		EnemyTarget = nullptr;
		TargetChanged = true;
	}
}
