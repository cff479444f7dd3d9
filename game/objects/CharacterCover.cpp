// Cover: the search over the level's cover zones (one path search per call), the test that a
// position is worth taking, and the commands that take and leave cover.
#include "game/hud/Hud.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/FPArms.h"
#include "game/world/PathFinding.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"

#include <climits>
#include <cmath>

using ruv::core::vector3df;

bool Character::CoverPositionValid(const vector3df& pos) const
{
	const Character* enemy = nullptr;
	float best = 0;
	for (const Character* c : Visibles)
	{
		if (!c)
			continue;
		const float d = c->Position.getDistanceFromSQ(Position);
		if (!enemy || d < best)
		{
			enemy = c;
			best = d;
		}
	}
	const float dS = Position.getDistanceFrom(pos);
	if (enemy)
	{
		const float dE = Position.getDistanceFrom(enemy->Position);
		const float dP = pos.getDistanceFrom(enemy->Position);
		if (dP < 500 || (dS > dP && dE < dS))
			return false;
		if (dS <= 400)
			return true;
		return dE >= dS && dP <= dE;
	}
	if (dS <= 400)
		return true;
	return std::fabs(pos.X - Position.X) <= 5000 && std::fabs(pos.Z - Position.Z) <= 5000;
}

bool Character::FindCover()
{
	const auto resetSearch = [&] {
		NextZoneIndex = 0;
		FarPathLength = NearPathLength = -1;
	};
	if (PreferredCoverZone)
	{
		CoverZone* zone = PreferredCoverZone;
		if (zone->HasRoom(this))
		{
			resetSearch();
			PreferredCoverZone = nullptr;
			if (CoverPositionValid(zone->GetPosition()))
			{
				const bool taken = zone->TakeCoverSpot(this, true);
				if (taken)
				{
					CurrentCoverZone = zone;
					Target = zone;
				}
				return taken;
			}
		}
		else
			PreferredCoverZone = nullptr;
	}
	if (IsAllyCharacter())
	{
		resetSearch();
		return false;
	}
	if (NextZoneIndex == 0)
		FarCandidate = NearCandidate = nullptr;

	int count = 0;
	CoverZone** zones = TheWorld ? TheWorld->GetCoverZones(count) : nullptr;
	// the list shrinks as zones are deleted between calls: an index at or past its end restarts
	if (NextZoneIndex < 0 || NextZoneIndex > count)
	{
		resetSearch();
		FarCandidate = NearCandidate = nullptr;
	}
	while (NextZoneIndex < count)
	{
		CoverZone* zone = zones[NextZoneIndex++];
		if (!zone || !(zone->GetFactionMask() & Faction) || zone == CurrentCoverZone)
			continue;
		SceneRoom* room = zone->GetRoom();
		if (room != Room && !(CoverAdjacencyDepth >= 0 && Room && room && Room->IsAdjacent(room, CoverAdjacencyDepth)))
			continue;
		if (!zone->HasRoom(this) || !CoverPositionValid(zone->GetPosition()))
			continue;
		const vector3df target = zone->GetPosition();
		const float straight = Position.getDistanceFrom(target);
		Path path;
		PathFinding* finder = TheWorld->GetPathFinding();
		// zones far off the grids must not overflow the search's bound
		const int maxLength = straight < 2e9f ? (int)straight + 300 : INT_MAX;
		int x, z;
		if (PathFinding::ToWorldCoordinate(target.X, x) && PathFinding::ToWorldCoordinate(target.Z, z) &&
			ComputePathTo(x, z, zone->GetFloor().floor, &path, maxLength) && finder)
		{
			const int length = finder->GetPathLength(path);
			CoverZone*& candidate = straight < 400 ? NearCandidate : FarCandidate;
			int& best = straight < 400 ? NearPathLength : FarPathLength;
			if (best < 0 || length < best)
			{
				candidate = zone;
				best = length;
			}
		}
		// one path search per call
		return false;
	}

	resetSearch();
	if (!FarCandidate && !NearCandidate)
		return false;
	if (CurrentCoverZone)
	{
		CurrentCoverZone->FreeCoverSpot(this);
		CurrentCoverZone = nullptr;
	}
	for (CoverZone* zone : {FarCandidate, NearCandidate})
		if (zone && zone->TakeCoverSpot(this, true))
		{
			CurrentCoverZone = zone;
			Target = zone;
			return true;
		}
	return false;
}

void Character::TakeCover()
{
	if (!PlayerFlag || !CurrentCoverZone)
		return;
	StopGoTo();
	ActiveCommand = COMMAND_TAKE_COVER;
}

bool Character::StartTakeCover()
{
	if (CurrentAction == ACTION_SHOOT || CurrentAction == ACTION_RELOAD || CurrentAction == ACTION_THROW_GRENADE ||
		ActiveCommand == COMMAND_EXIT_COVER_SIDE_BACK)
		return false;
	if (PlayerFlag && CurrentCoverZone)
		StopGoTo();
	ActiveCommand = COMMAND_TAKE_COVER;
	// the player crouches into any cover; others only behind low zones
	if (PlayerFlag || (CurrentCoverZone && CurrentCoverZone->IsLow()))
		Crouch();
	return true;
}

void Character::EndTakeCover()
{
	Position.X = GoalPosition.X;
	Position.Z = GoalPosition.Z;
	ActiveCommand = COMMAND_NONE;
	if (Hud* hud = GetHud())
		hud->ActivateCoverButton(false);
}

void Character::ExitCover()
{
	if (PlayerFlag)
	{
		if (Hud* hud = GetHud())
			hud->DeactivateCoverButton(false);
		CoverExitHint = 0;
	}
	else if (CurrentCoverZone)
	{
		CurrentCoverZone->FreeCoverSpot(this);
		CurrentCoverZone = nullptr;
	}
}

bool Character::StartExitCoverSideBack()
{
	if (CurrentAction == ACTION_SHOOT || CurrentAction == ACTION_RELOAD || CurrentAction == ACTION_THROW_GRENADE)
		return false;
	ActiveCommand = COMMAND_EXIT_COVER_SIDE_BACK;
	if (CurrentCoverZone && Arms)
	{
		Rotation.Y = Arms->GetRotation().Y;
		vector3df r = Arms->GetRotation();
		r.X = 0;
		Arms->SetRotation(r);
	}
	ExitCover();
	Stand();
	return true;
}

bool Character::StartExitCoverFront()
{
	// without a zone there is no heading to leave along
	if (!CurrentCoverZone || CurrentAction == ACTION_SHOOT || CurrentAction == ACTION_RELOAD)
		return false;
	ScriptedMode = true;
	ActiveCommand = COMMAND_EXIT_COVER_FRONT;
	const float heading = Arms ? Arms->GetRotation().Y : Rotation.Y;
	ExitCoverAngle = GetAngleDeltaRad(heading, CurrentCoverZone->GetRotation().Y);
	ExitCover();
	Stand();
	return true;
}

bool Character::IsFacingCoverZone() const
{
	return CurrentCoverZone && std::fabs(GetAngleDeltaRad(Rotation.Y, CurrentCoverZone->GetRotation().Y)) < 0.7853982f;
}

bool Character::IsNearFrontCoverZone() const
{
	if (!CurrentCoverZone)
		return false;
	const float h = CurrentCoverZone->GetRotation().Y;
	const vector3df ahead(Position.X - 15 * std::sin(h), Position.Y, Position.Z + 15 * std::cos(h));
	return !CurrentCoverZone->IsPointInside(ahead);
}

bool Character::CanExitCoverFront() const
{
	if (!CurrentCoverZone || !CurrentCoverZone->IsLow())
		return false;
	const float h = CurrentCoverZone->GetRotation().Y;
	const vector3df ahead(Position.X - 217 * std::sin(h), Position.Y, Position.Z + 217 * std::cos(h));
	unsigned tile = 0;
	// the grid query does not change the character: it only reads the walk grids
	const PhysicalMap::CollisionResult r = const_cast<Character*>(this)->CollideGridFloor(ahead, tile, -1);
	return r.floor >= 0;
}
