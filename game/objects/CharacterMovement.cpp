// Where a character goes and how fast: the player's stick, objectives followed along walk-grid
// paths, turning, movement animations, local obstructors, the bodies a step stops at, flinches and
// stance queries.
#include "game/objects/Character.h"
#include "engine/scene/ICameraSceneNode.h"
#include "game/objects/AnimScript.h"
#include "game/objects/CoverZone.h"
#include "game/objects/FPArms.h"
#include "game/objects/MoveState.h"
#include "game/objects/Weapon.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/PathFinding.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/memory/Logger.h"

#include <climits>
#include <cmath>
#include <cstdlib>

using ruv::core::vector3df;

namespace
{

constexpr float HalfPi = 1.5707964f;
constexpr int MovingStateType = 17;

//! The heading that looks from a toward b (heading 0 faces +z).
float headingToward(const vector3df& from, const vector3df& to)
{
	return std::atan2(to.Z - from.Z, to.X - from.X) - HalfPi;
}

float flatDistanceSq(const vector3df& a, const vector3df& b)
{
	const float dx = a.X - b.X, dz = a.Z - b.Z;
	return dx * dx + dz * dz;
}

bool samePoint(const vector3df& a, const vector3df& b)
{
	return std::fabs(a.X - b.X) <= 0.000001f && std::fabs(a.Y - b.Y) <= 0.000001f &&
		std::fabs(a.Z - b.Z) <= 0.000001f;
}

} // namespace

// ---- objective

bool Character::GoTo(const vector3df& position, int floor, float speed)
{
	GoalPosition = position;
	GoalFloor = floor == -1 ? FloorResult.floor : floor;
	Target = nullptr;
	RefreshObjectivePositionAndPathfinding();
	if (PathFound)
	{
		ActiveCommand = COMMAND_GO_TO;
		SpeedFactor = speed;
	}
	return PathFound;
}

void Character::SelectGoToPosition(const vector3df& position, int floor)
{
	GoalPosition = position;
	GoalFloor = floor == -1 ? FloorResult.floor : floor;
	Target = nullptr;
	ActiveCommand = COMMAND_GO_TO;
}

void Character::StopGoTo()
{
	GoalPosition = Position;
	GoalFloor = FloorResult.floor;
	if (ActiveCommand == COMMAND_GO_TO || ActiveCommand == COMMAND_DIRECT_MOVE)
		ActiveCommand = COMMAND_NONE;
}

bool Character::Move(const vector3df& dir)
{
	const float length = dir.getLength();
	if (length == 0)
		return false;
	PathFound = true;
	if (ActiveCommand != COMMAND_TAKE_COVER && ActiveCommand != COMMAND_EXIT_COVER_SIDE_BACK)
		ActiveCommand = COMMAND_DIRECT_MOVE;
	SpeedFactor = length;
	Target = nullptr;
	GoalFloor = FloorResult.floor;
	const float dx = dir.X / length, dz = dir.Z / length;
	const float a = Rotation.Y, c = std::cos(a), s = std::sin(a);
	const vector3df floor = FloorResult.position;
	// the side step goes along the character's own +x, (-cos a, 0, -sin a), as the view shows
	// it: turned the other way, a push to the right walked the player to the screen's left
	GoalPosition = vector3df(floor.X + (-dx * c - dz * s), floor.Y, floor.Z + (-dx * s + dz * c));
	if (IsInIronSight())
		SpeedFactor *= 0.5f;
	AnimSpeed = 1.0f;
	MotionScale = 1.0f;
	return true;
}

void Character::RefreshObjectivePosition()
{
	if (!Target)
		return;
	if (CurrentCoverZone && (GameObject*)CurrentCoverZone != Target)
	{
		CurrentCoverZone->FreeCoverSpot(this);
		CurrentCoverZone = nullptr;
	}
	const auto giveUp = [&](bool dropSecond) {
		GoalPosition = Position;
		GoalFloor = FloorResult.floor;
		if (ActiveCommand == COMMAND_GO_TO || ActiveCommand == COMMAND_DIRECT_MOVE)
			ActiveCommand = COMMAND_NONE;
		Target = nullptr;
		if (dropSecond)
			SecondTarget = nullptr;
	};
	if (Target == SecondTarget)
	{
		SceneRoom* other = Target->GetRoom();
		// a depth of 0 keeps the chase in the character's own room (IsAdjacent at 0 still sees neighbours)
		const bool outOfReach = Room && other && other != Room &&
			(RoomActivationDepth <= 0 || !Room->IsAdjacent(other, RoomActivationDepth));
		if (!Room || outOfReach)
		{
			giveUp(true);
			return;
		}
	}
	if (Target->GetType() == TYPE_CHARACTER)
	{
		const int t = static_cast<Character*>(Target)->MovementType;
		if (t != 1 && t != MovementType && !(t == 3 && EnemyTarget))
			SetMovementType(t);
	}
	if (Target->GetType() == TYPE_COVER_ZONE)
	{
		if (!CurrentCoverZone)
		{
			giveUp(false);
			return;
		}
		GoalPosition = static_cast<CoverZone*>(Target)->GetBestCoverPosition(this);
	}
	else
		GoalPosition = Target->GetPosition();
	GoalFloor = Target->GetFloor().floor;
}

int Character::ComputePathTo(int x, int z, int floor, Path* path, int maxLength)
{
	PathFinding* finder = TheWorld ? TheWorld->GetPathFinding() : nullptr;
	if (path)
		path->count = 0;
	int x0, z0;
	if (!path || !finder || floor == -1 || FloorResult.floor == -1 || !PathFinding::ToWorldCoordinate(Position.X, x0) ||
		!PathFinding::ToWorldCoordinate(Position.Z, z0))
		return 0;
	const int r = finder->ComputePath(x0, z0, FloorResult.floor, x, z, floor, path, maxLength);
	finder->RoundPathCorners(x0, z0, FloorResult.floor, *path);
	return r;
}

bool Character::RefreshPathFinding()
{
	ApplyLocalObstructors();
	if (FollowingPath)
	{
		if (flatDistanceSq(Position, NextWaypoint) <= 900)
			FollowingPath = false;
		else
			PathFound = true;
	}
	bool straight = ActiveCommand == COMMAND_DIRECT_MOVE || samePoint(GoalPosition, Position);
	if (!straight)
	{
		PathFinding* finder = TheWorld ? TheWorld->GetPathFinding() : nullptr;
		// a position or goal past int's range (or NaN) lies on no grid: no path leads to or from it
		int x = 0, z = 0, goalX = 0, goalZ = 0;
		const bool onGrids = PathFinding::ToWorldCoordinate(Position.X, x) && PathFinding::ToWorldCoordinate(Position.Z, z) &&
			PathFinding::ToWorldCoordinate(GoalPosition.X, goalX) && PathFinding::ToWorldCoordinate(GoalPosition.Z, goalZ);
		if (!PlayerFlag && !FollowingPath)
			PathFound = finder && onGrids && FloorResult.floor != -1 && GoalFloor != -1 &&
				finder->IsPathClear(x, z, FloorResult.floor, goalX, goalZ, GoalFloor);
		if (!PathFound || FollowingPath)
		{
			Path path;
			if (!finder || !onGrids || GoalFloor == -1 || FloorResult.floor == -1)
				PathFound = false;
			else
			{
				const int r = ComputePathTo(goalX, goalZ, GoalFloor, &path, 15000);
				PathFound = (r & PathFinding::RESULT_REACHED) != 0;
			}
			if (PathFound)
			{
				bool stop = FollowingPath;
				PathNode* node =
					finder->FindFarthestClearNode(x, z, FloorResult.floor, path, stop);
				FollowingPath = stop;
				NextWaypointValid = node != nullptr;
				if (node)
					NextWaypoint = vector3df((float)node->worldX, Position.Y, (float)node->worldZ);
				RemainingPathLength = (float)finder->GetPathLength(path);
			}
		}
		else
			straight = true;
	}
	if (straight)
	{
		PathFound = true;
		NextWaypoint = GoalPosition;
		NextWaypointValid = true;
		RemainingPathLength = std::sqrt(flatDistanceSq(GoalPosition, Position));
	}
	if (PathFound && !samePoint(NextWaypoint, Position))
		ObjectiveHeading = headingToward(Position, NextWaypoint);
	else if (PathFound)
		ObjectiveHeading = Rotation.Y;
	UnApplyLocalObstructors();
	return PathFound;
}

bool Character::RefreshObjectivePositionAndPathfinding()
{
	RefreshObjectivePosition();
	return RefreshPathFinding();
}

bool Character::TestReachability(GameObject* object)
{
	GameObject* previous = Target;
	Target = object;
	const bool found = RefreshObjectivePositionAndPathfinding();
	Target = previous;
	return found;
}

bool Character::IsObjectiveReached() const
{
	if (ActiveCommand == COMMAND_DIRECT_MOVE)
		return false;
	if (PathFound && RemainingPathLength == 0 && !NextWaypointValid)
		return true;
	const float d = flatDistanceSq(Position, GoalPosition);
	if (Target && Target->GetType() == TYPE_CHARACTER)
	{
		const Character* other = static_cast<const Character*>(Target);
		if (OwnAttackRange == -1)
			return true;
		// the range comes from the record: one less must not wrap
		const long long r = (Faction & other->Faction) ? OwnAttackRange : (long long)OwnAttackRange - 1;
		return d <= (float)(r * r);
	}
	return d <= 225;
}

// ---- moving

void Character::UpdateMove(MoveState& state)
{
	RefreshObjectivePosition();
	RefreshPathFinding();
	if (ActiveCommand == COMMAND_GO_TO && IsObjectiveReached())
		ActiveCommand = COMMAND_NONE;

	if (!PlayerFlag && ActiveCommand != COMMAND_DIRECT_MOVE)
	{
		GameObject* look = EnemyTarget ? EnemyTarget : SecondTarget;
		if (look)
			Rotation.Y = headingToward(Position, look->GetPosition());
		else if (!state.HasAnim())
			Rotation.Y = ObjectiveHeading;
		else
		{
			const float step = (float)state.GetMoveRecord().turnStep * (3.1415927f / 180.0f);
			const float delta = GetAngleDeltaRad(Rotation.Y, ObjectiveHeading);
			if (std::fabs(delta) <= step)
				Rotation.Y = ObjectiveHeading;
			else
				Rotation.Y += delta > 0 ? step : -step;
		}
	}

	if (AutoShootChance > 0 && MovementType != 3)
		UpdateMoveAutoShoot();

	const float e = GetAngleDeltaRad(Rotation.Y, ObjectiveHeading);
	const float se = std::sin(e), ce = std::cos(e);
	const vector3df dir(PlayerFlag ? -se : se, 0, ce);

	if (PlayerFlag)
		SpeedFactor = std::fmax(0.04f, SpeedFactor / (std::fabs(se) + std::fabs(ce)));
	else
	{
		SpeedFactor = dir.getLength();
		Character* enemy =
			EnemyTarget && EnemyTarget->GetType() == TYPE_CHARACTER ? static_cast<Character*>(EnemyTarget) : nullptr;
		bool known = false;
		for (int i = 0; enemy && i < MaxPerceived && !known; ++i)
			known = InRange[i] == enemy || Visibles[i] == enemy;
		if (known && MovementType != 4)
		{
			SpeedFactor = ce < 0 || std::fabs(e) > 0.8f ? 0.5f : 1.0f;
			if (TimeInMoveState < 600)
				SpeedFactor = std::fmax(0.04f, SpeedFactor * (float)TimeInMoveState / 600.0f);
		}
	}

	const Structs::GameObjectState& record = static_cast<const Structs::GameObjectState&>(*state.Record);
	if (Model)
	{
		float factor = 1, weightA = 1, weightB = 0;
		const int anim = state.GetAnimFromDir(dir, factor, weightA, weightB);
		if (anim >= 0 && anim != Model->currentAnimation)
		{
			// both values come from the state data: their product may not fit an int
			const long long blend = (long long)record.blendTime * record.speedPercent / 100;
			Model->SwitchAnim(anim, blend < 0 ? 0 : blend > INT_MAX ? INT_MAX : (int)blend, false);
		}
		if (Model->IsInMixedAnim())
			Model->SetMixedAnimWeight(0, weightA, weightB);
		// the state's factor is the motion's scale: a mixed walk's two weighted motions fall short of
		// a whole step
		MotionScale = factor;
	}
	if (!(PlayerFlag && ActiveCommand == COMMAND_NONE))
	{
		const float s = SpeedFactor;
		const float g = s <= 0.5f ? 2 * s : 0.39f + 1.22f * (s - 0.5f);
		AnimSpeed = (float)record.speedPercent / 100.0f * g;
	}
}

void Character::UpdateMoveAutoShoot()
{
	Weapon* w = GetWeaponInHand();
	if (!w)
		return;
	const int now = TheWorld ? TheWorld->GetTime() : 0;
	if (!Arms && w->IsInShootAnim())
	{
		// the shot plays out before the next roll
		if (now - LastAutoShootTime < w->GetShootAnimLength())
			return;
		w->SwitchToDefaultAnim();
		return;
	}
	if (now - LastAutoShootTime < w->GetShootAnimLength())
		return;
	LastAutoShootTime = now;
	if (std::rand() % 100 >= AutoShootChance)
		return;
	if (!EnemyTarget)
	{
		const vector3df facing(-std::sin(Rotation.Y), 0, std::cos(Rotation.Y));
		Character* best = nullptr;
		float bestCos = 0.8660254f;
		for (Character* c : Visibles)
		{
			if (!c)
				continue;
			vector3df to = c->Position - Position;
			const float l = to.getLength();
			if (l == 0)
				continue;
			const float cosine = (to.X * facing.X + to.Y * facing.Y + to.Z * facing.Z) / l;
			if (cosine > bestCos)
			{
				bestCos = cosine;
				best = c;
			}
		}
		if (!best)
			return;
		if (EnemyTarget != best)
			TargetChanged = true;
		EnemyTarget = best;
	}
	w->SwitchToShootAnim();
	if (w->Model)
		w->Model->SetAnimLoopEnabled(false);
}

// ---- speed and stance

bool Character::IsRunning() const
{
	return !IsSprinting() && Automat && Automat->GetCurrentStateType() == MovingStateType && SpeedFactor > 0.5f;
}

bool Character::IsWalking() const
{
	return !IsSprinting() && Automat && Automat->GetCurrentStateType() == MovingStateType && SpeedFactor <= 0.5f;
}

bool Character::IsMoving() const { return GetPositionDelta().getLengthSQ() > 0.01f; }

void Character::SetMovementType(int type)
{
	if (type != MovementType)
		MovementTypeChanged = true;
	MovementType = type;
}

void Character::SetFlinchType(int type)
{
	if (!(Flags & FlinchFlag) || type <= FlinchType || (type == FLINCH_MELEE && OnTurret))
		return;
	FlinchType = type;
}

// ---- obstruction

void Character::AddLocalObstructor(GameObject* object)
{
	if (!object)
		return;
	for (int i = 0; i < LocalObstructorCount; ++i)
		if (!LocalObstructors[i])
		{
			LocalObstructors[i] = object;
			return;
		}
	// the slots are fixed: a ninth would be written past them
	if (LocalObstructorCount >= MaxObstructors)
	{
		logger::error("Character %s: no slot left for local obstructor %s\n", Name ? Name : "",
			object->GetName() ? object->GetName() : "");
		return;
	}
	LocalObstructors[LocalObstructorCount++] = object;
}

void Character::RemoveLocalObstructor(GameObject* object)
{
	if (!object)
		return;
	for (int i = 0; i < LocalObstructorCount; ++i)
		if (LocalObstructors[i] == object)
			LocalObstructors[i] = nullptr;
	while (LocalObstructorCount > 0 && !LocalObstructors[LocalObstructorCount - 1])
		--LocalObstructorCount;
}

void Character::ApplyLocalObstructors()
{
	OwnObstructionLifted = (Flags & FLAG_OBSTRUCTS) != 0;
	if (OwnObstructionLifted)
	{
		SetObstruct(false);
		UpdateObstruction();
	}
	LiftedTargetObstruction = nullptr;
	if (Target && Target->GetType() == TYPE_CHARACTER && (Target->Flags & FLAG_OBSTRUCTS) &&
		IsEnemyOf(*static_cast<Character*>(Target)))
	{
		LiftedTargetObstruction = Target;
		Target->SetObstruct(false);
		Target->UpdateObstruction();
	}
	for (int i = 0; i < LocalObstructorCount; ++i)
		if (GameObject* o = LocalObstructors[i])
		{
			o->SetObstruct(true);
			o->UpdateObstruction();
		}
}

void Character::UnApplyLocalObstructors()
{
	for (int i = 0; i < LocalObstructorCount; ++i)
		if (GameObject* o = LocalObstructors[i])
		{
			o->SetObstruct(false);
			o->UpdateObstruction();
		}
	if (LiftedTargetObstruction)
	{
		LiftedTargetObstruction->SetObstruct(true);
		LiftedTargetObstruction->UpdateObstruction();
		LiftedTargetObstruction = nullptr;
	}
	if (OwnObstructionLifted)
	{
		SetObstruct(true);
		UpdateObstruction();
		OwnObstructionLifted = false;
	}
}

void Character::GetObstructBox(ruv::core::aabbox3df& box) const { box = ruv::core::aabbox3df(Position, Position); }

// ---- bodies

bool Character::IsSolidBody() const
{
	return Type == TYPE_CHARACTER && !IsUnspawned() && Health > 0 && !(IsRemote() && !IsVisible()) &&
		(Model || ViewNear > 0);
}

float Character::GetContactRadius() const
{
	if (ViewNear > 0)
		return ViewNear;
	if (!Model)
		return 0;
	const ruv::core::aabbox3df& b = LocalBox;
	const float x = std::fmax(std::fabs(b.minCorner.X), std::fabs(b.maxCorner.X)) * std::fabs(Scale.X);
	const float z = std::fmax(std::fabs(b.minCorner.Z), std::fabs(b.maxCorner.Z)) * std::fabs(Scale.Z);
	const float r = std::sqrt(x * x + z * z);
	return std::isfinite(r) ? r : 0;
}

float Character::GetBodyStepPart(const vector3df& delta) const
{
	const float length = delta.X * delta.X + delta.Z * delta.Z;
	int n = 0;
	GameObject** all = TheWorld && length > 0 && std::isfinite(length) ? TheWorld->GetAllCharacters(n) : nullptr;
	const float own = GetContactRadius();
	const vector3df at = GetContactCentre();
	const float bottom = Position.Y + LocalBox.minCorner.Y * Scale.Y, top = Position.Y + LocalBox.maxCorner.Y * Scale.Y;
	float part = 1;
	for (int i = 0; i < n; ++i)
	{
		const GameObject* o = all[i];
		if (!o || o == this || o->GetType() != TYPE_CHARACTER || !static_cast<const Character*>(o)->IsSolidBody())
			continue;
		const Character& body = *static_cast<const Character*>(o);
		// one on a floor above or below is not in the way
		const float y = body.Position.Y;
		if (y + body.LocalBox.maxCorner.Y * body.Scale.Y < bottom || y + body.LocalBox.minCorner.Y * body.Scale.Y > top)
			continue;
		const float reach = own + body.GetContactRadius();
		const vector3df there = body.GetContactCentre();
		const float wx = at.X - there.X, wz = at.Z - there.Z;
		// how fast the step closes on it: a step that does not is always free
		const float along = wx * delta.X + wz * delta.Z;
		if (!(reach > 0) || !(along < 0))
			continue;
		const float gap = wx * wx + wz * wz - reach * reach;
		// already at or within its edge: no nearer
		if (!(gap > 0))
			return 0;
		const float d = along * along - length * gap;
		// a step that passes it by
		if (d < 0)
			continue;
		const float enter = (-along - std::sqrt(d)) / length;
		part = enter < part ? enter : part;
	}
	return part > 0 ? part : 0;
}

void Character::UpdateViewEye(const ruv::scene::ICameraSceneNode* camera)
{
	ViewNear = 0;
	ViewEyeOffset = vector3df(0, 0, 0);
	if (!camera)
		return;
	const vector3df offset = camera->getAbsolutePosition() - Position;
	const float near = std::fabs(camera->getNearValue());
	if (!std::isfinite(offset.X) || !std::isfinite(offset.Z) || !std::isfinite(near))
		return;
	ViewEyeOffset = vector3df(offset.X, 0, offset.Z);
	ViewNear = near;
}

// ---- facing and respawn

void Character::FaceObject(GameObject* object)
{
	if (!object)
		return;
	Rotation.Y = headingToward(Position, object->GetPosition());
	if (Arms)
		Arms->SetRotation(vector3df(Rotation.X, Rotation.Y, Rotation.Z));
}

void Character::GoToSpawnPoint()
{
	GameObject* point = TheWorld ? TheWorld->MP_GetRandomSpawnPoint(this) : nullptr;
	if (!point)
		return;
	Position = point->GetPosition();
	Rotation = point->GetRotation();
	InitFloor();
	UpdateRoom(false);
	if (PlayerFlag && TheWorld->GetSceneManager())
		TheWorld->GetSceneManager()->ResetCameraRoom();
}

// ---- legs of characters moved by network updates

namespace
{

constexpr int SlaveLegBlendMs = 132;
// the sync state's flags byte
constexpr int SyncFlagsByte = 10;
constexpr int SyncMoving = 8, SyncCrouched = 16, SyncAiming = 32;

//! The leg slot of a motion whose angle from the heading has this sine and cosine, and its
//! forward and side weights.
int slaveLegSlot(float sinA, float cosA, float& forwardWeight, float& sideWeight)
{
	const float c = std::fabs(cosA), s = std::fabs(sinA);
	forwardWeight = c / (c + s);
	sideWeight = s / (c + s);
	if (cosA > 0)
		return sinA > 0 ? Character::LEGS_FORWARD_RIGHT : Character::LEGS_FORWARD_LEFT;
	return sinA > 0 ? Character::LEGS_BACK_RIGHT : Character::LEGS_BACK_LEFT;
}

} // namespace

void Character::InitSlaveLegAnims()
{
	static const char* const names[3][4] = {
		{"us_runfront_bdae", "us_runback_bdae", "us_runright_bdae", "us_runleft_bdae"},
		{"us_walkfront_bdae", "us_walkback_bdae", "us_walkright_bdae", "us_walkleft_bdae"},
		{"us_crouchfront_bdae", "us_crouchback_bdae", "us_crouchright_bdae", "us_crouchleft_bdae"}};
	static const int strides[3] = {320, 178, 178};
	PreviousLegPosition = Position;
	for (int stance = 0; stance < 3; ++stance)
	{
		LegStrides[stance] = strides[stance];
		int front = -1, back = -1, right = -1, left = -1;
		if (Model)
		{
			front = Model->FindAndLoadAnim(names[stance][0]);
			back = Model->FindAndLoadAnim(names[stance][1]);
			right = Model->FindAndLoadAnim(names[stance][2]);
			left = Model->FindAndLoadAnim(names[stance][3]);
		}
		const int mixed[4] = {Model ? Model->FindMixedAnim(front, right) : -1,
			Model ? Model->FindMixedAnim(front, left) : -1, Model ? Model->FindMixedAnim(back, right) : -1,
			Model ? Model->FindMixedAnim(back, left) : -1};
		for (int dir = 0; dir < 4; ++dir)
			LegAnims[dir * 3 + stance] = mixed[dir];
	}
}

int Character::GetSlaveStance() const
{
	const int flags = SyncState ? SyncState[SyncFlagsByte] : 0;
	if (flags & SyncCrouched)
		return 2;
	return (flags & SyncAiming) ? 1 : 0;
}

int Character::GetSlaveMoveAnim(const vector3df& dir, float& forwardWeight, float& sideWeight, int& stride)
{
	// in the character's frame the motion's cosine is its forward share, its sine its right share
	const float a = std::atan2(dir.X, dir.Z);
	const int stance = GetSlaveStance();
	stride = LegStrides[stance];
	const int anim = LegAnims[slaveLegSlot(std::sin(a), std::cos(a), forwardWeight, sideWeight) * 3 + stance];
	// an empty table holds 0, the model's own animation, which is no leg animation
	return anim >= 1 ? anim : -1;
}

void Character::UpdateSlaveLegAnim()
{
	const float dx = Position.X - PreviousLegPosition.X, dz = Position.Z - PreviousLegPosition.Z;
	PreviousLegPosition = Position;
	if (!Model)
		return;
	const bool moving = SyncState && (SyncState[SyncFlagsByte] & SyncMoving);
	const int stance = GetSlaveStance();
	const float a = GetAngleDeltaRad(Rotation.Y, std::atan2(dz, dx) - HalfPi);
	float forward = 0, side = 0;
	const int anim = LegAnims[slaveLegSlot(std::sin(a), std::cos(a), forward, side) * 3 + stance];
	// without leg animations (none found for the model) the legs stay as when standing
	if (Health > 0 && moving && anim >= 1)
	{
		if (anim != Model->backgroundAnimation)
			Model->SwitchBackgroundAnim(anim, SlaveLegBlendMs);
		Model->SetBackgroundMixedAnimWeight(0, forward, side);
		Model->SetMotionFilterEnabled(true);
		const int stride = LegStrides[stance];
		const float distance = std::sqrt(dx * dx + dz * dz);
		const int advance = stride > 0 ? (int)(distance / (float)stride * (float)Model->GetAnimLength(anim)) : 0;
		const bool looped = Model->UpdateBackgroundAnim(advance);
		if (BackgroundAnimScript)
			BackgroundAnimScript->AdvanceTo(
				Model->GetCurrentBackgroundMasterAnim(), Model->GetCurrentBackgroundAnimFrame(), looped);
		return;
	}
	Model->SetMotionFilterEnabled(false);
	if (Model->backgroundAnimation != -1)
	{
		Model->SwitchBackgroundAnim(-1, 0);
		Model->SwitchAnim(Model->currentAnimation, SlaveLegBlendMs, false);
	}
}
