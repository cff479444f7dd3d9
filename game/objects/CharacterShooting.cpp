#include "game/objects/Character.h"

#include "engine/scene/ICameraSceneNode.h"
#include "game/hud/Hud.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/FPArms.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/objects/TriggerZone.h"
#include "game/objects/Turret.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/LevelStats.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

#include <climits>
#include <cmath>
#include <cstdlib>

using ruv::core::vector3df;

namespace
{

struct Hit
{
	float damage;
	bool headShot;
	Character* target;
};

//! The camera's forward axis in world space, unit length.
vector3df cameraForward(ruv::scene::ICameraSceneNode* camera)
{
	vector3df d = camera->getTarget() - camera->getAbsolutePosition();
	return d.normalize();
}

//! Whether the segment from a to b crosses the box (separating axes of a segment and a box).
bool segmentCrossesBox(const vector3df& a, const vector3df& b, const ruv::core::aabbox3df& box)
{
	const vector3df c = (box.minCorner + box.maxCorner) * 0.5f, e = (box.maxCorner - box.minCorner) * 0.5f;
	const vector3df m = (a + b) * 0.5f - c, h = (b - a) * 0.5f;
	const vector3df ah(std::fabs(h.X), std::fabs(h.Y), std::fabs(h.Z));
	if (std::fabs(m.X) > e.X + ah.X || std::fabs(m.Y) > e.Y + ah.Y || std::fabs(m.Z) > e.Z + ah.Z)
		return false;
	if (std::fabs(m.Y * h.Z - m.Z * h.Y) > e.Y * ah.Z + e.Z * ah.Y)
		return false;
	if (std::fabs(m.Z * h.X - m.X * h.Z) > e.X * ah.Z + e.Z * ah.X)
		return false;
	return std::fabs(m.X * h.Y - m.Y * h.X) <= e.X * ah.Y + e.Y * ah.X;
}

} // namespace

void Character::PerformAction_Shoot()
{
	Weapon* weapon = GetCurrentWeapon();
	if (!weapon)
		return;
	World* world = TheWorld;
	if (PlayerFlag && world)
	{
		++world->GetStats().shotsFired;
		const ruv::core::vector2df kick = weapon->GetRecoil(Crouched);
		Recoil[0] = kick.X;
		Recoil[1] = kick.Y;
		const int level = LevelStats::CurrentLevel(), id = weapon->GetWeaponId();
		if (level == 2471 && id != 2 && id != 7)
			world->challengeFlags[2] = false;
		if (level == 2589 && id != 5 && id != 7)
			world->challengeFlags[3] = false;
	}
	if (weapon->Metatype == RocketLauncher)
	{
		weapon->Shoot();
		ShootRocket();
		return;
	}
	for (Character* c : Visibles)
		if (c && c->HasHead() && c->AwarenessLevel <= 2)
		{
			c->AwarenessLevel = 3;
			if (!c->AlarmSource)
				c->AlarmSource = this;
		}
	Hud* h = GetHud();
	int bullets = 1;
	if (PlayerFlag)
	{
		bullets = weapon->Pellets;
		if (h)
			h->PrepareShoot();
	}
	const float baseDamage = (float)weapon->GetDamage();
	Hit hits[MaxHits];
	int hitCount = 0;
	Character* target = nullptr;
	for (int b = 0; b < bullets; ++b)
	{
		bool headShot = false;
		if (PlayerFlag)
		{
			GameObject* rolled = h ? h->ShootRoll(headShot) : nullptr;
			// a roll without a target keeps the previous bullet's target
			if (rolled && rolled->GetType() == TYPE_CHARACTER)
				target = static_cast<Character*>(rolled);
			else if (rolled)
				target = nullptr;
			if (!rolled)
				headShot = false;
		}
		else
			target = IsTargetHit() && EnemyTarget && EnemyTarget->GetType() == TYPE_CHARACTER
				? static_cast<Character*>(EnemyTarget)
				: nullptr;
		if (!target)
			continue;
		float damage = baseDamage;
		bool countsAsHead = false;
		if (headShot)
		{
			damage *= weapon->HeadHitMultiplier;
			countsAsHead = target->HasHead();
		}
		if (PlayerFlag)
			damage *= weapon->GetMCDamageMultiplierFromDistance(target);
		int chance = 100;
		if (target->HasHead())
		{
			int miss = 2;
			for (int i = 0; i < MaxPerceived; ++i)
				if (Visibles[i] == target)
				{
					miss = 2 - VisibilityLevels[i];
					break;
				}
			chance = PlayerFlag && headShot && weapon->HasCameraFocus() ? 100 : 100 - 50 * miss;
		}
		if (std::rand() % 100 > chance)
			continue;
		int e = 0;
		while (e < hitCount && hits[e].target != target)
			++e;
		if (e < hitCount)
		{
			hits[e].damage += damage;
			hits[e].headShot = hits[e].headShot || (PlayerFlag && countsAsHead);
		}
		// a seventh character hit by one shot is dropped
		else if (hitCount < MaxHits)
			hits[hitCount++] = {damage, countsAsHead, target};
	}
	if (PlayerFlag && hitCount > 0 && world)
		++world->GetStats().shotsHit;
	weapon->Shoot();
	Character* hitCharacter = hitCount > 0 ? hits[hitCount - 1].target : nullptr;
	for (int e = 0; e < hitCount; ++e)
		if (hits[e].target->DamageHealth(this, hits[e].damage, hits[e].headShot && weapon->HeadHitFlag, false))
		{
			const bool had = EnemyTarget != nullptr;
			EnemyTarget = SecondTarget = nullptr;
			if (had)
				TargetChanged = true;
		}
	if (weapon->ShouldNextBulletTrace())
		shootTracer(hitCharacter, weapon);
	// the impact on a hit character
	if (hitCharacter && hitCharacter->GetModel() && !hitCharacter->PlayerFlag && GameSettings::GetInstance()->Blood &&
		weapon->ShouldNextBulletImpact() && world)
	{
		const float d = hitCharacter->GetModel()->GetFrontDistanceSQFromCamera();
		if (d > 0 && d < 4000000.0f)
		{
			if (hitCharacter->TorsoDummy)
			{
				if (GameObject* impact = world->GetAvailableObject(ImpactEffect))
				{
					impact->SetPosition(hitCharacter->GetTorsoPosition());
					impact->Respawn();
				}
			}
			else if (hitCharacter->HeadDummy)
				hitCharacter->StartBlood(false);
		}
	}
}

void Character::shootTracer(Character* hit, Weapon* weapon)
{
	World* world = TheWorld;
	CustomSceneManager* smgr = world ? world->GetSceneManager() : nullptr;
	ruv::scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr;
	const vector3df origin = weapon->GetBulletOrigin();
	vector3df dir;
	int spread = 20;
	if (hit)
		dir = hit->GetTorsoPosition() - origin;
	else
	{
		// without an active camera there is no far value to aim at
		if (!camera)
			return;
		const float far = camera->getFarValue();
		if (weapon->GetType() == TYPE_TURRET)
		{
			const Turret* t = static_cast<const Turret*>(weapon);
			const float yaw = t->GetTurretRotationY().Y;
			const float pitch = t->GetTurretRotation().X;
			dir = vector3df(-std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)) * far;
		}
		else if (FirstPersonCamera && camera == FirstPersonCamera)
			dir = cameraForward(camera) * far;
		else
			dir = GetDirection() * far;
		spread = 100;
	}
	const float side = Rotation.Y + 1.5707963705062866f;
	const float r1 = (float)(std::rand() % (2 * spread) - spread);
	dir.X += std::sin(side) * r1;
	dir.Z += std::cos(side) * r1;
	dir.Y += (float)(std::rand() % (2 * spread) - spread);
	if (!hit && world)
	{
		dir *= 2;
		PhysicalMap::CollisionResult r = world->CollideRay(this, origin, dir, nullptr);
		// level geometry leaves the floor at -1 and is a hit all the same; only a shooter outside
		// every room gets the empty result, which is none
		if (Room && r.distance >= 0)
		{
			dir = r.position - origin;
			if (weapon->ShouldNextBulletImpact())
				if (GameObject* impact = world->GetAvailableObject(ImpactEffect))
				{
					const ruv::core::triangle3df& t = r.triangle;
					vector3df normal = (t.cornerB - t.cornerA).crossProduct(t.cornerC - t.cornerA);
					normal.normalize();
					impact->SetPosition(r.position + normal * 20);
					impact->Respawn();
					if (!impact->GetRoom())
						impact->Unspawn();
				}
		}
	}
	weapon->PlayBulletTrace(origin + dir);
	if (hit || !world)
		return;
	Character* player = world->GetMainCharacter();
	if (!player || player == this)
		return;
	bool nearMiss = false;
	if (GetMatchSync())
	{
		ruv::core::aabbox3df box;
		player->GetBoundingVolume(box);
		nearMiss = segmentCrossesBox(origin, origin + dir, box);
	}
	else
		nearMiss = EnemyTarget == player;
	if (nearMiss && std::rand() % 100 <= 74)
		player->PlaySound(NearMissSound, false, false);
}

void Character::PerformAction_Melee()
{
	Character* target = EnemyInMelee;
	if (!target)
		return;
	if (TheWorld)
		LastMeleeTime = TheWorld->GetTime();
	if (target->DamageHealth(this, (float)Damage, false, false) && PlayerFlag && TheWorld)
		TheWorld->GetStats().IncMeleeKills();
	if (target->PlayerFlag)
	{
		if (Hud* h = GetHud())
			h->DamageOverlay_Hit();
		if (target->IsInIronSight())
			target->ExitIronSight(250);
		return;
	}
	if (GameSettings::GetInstance()->Blood)
	{
		if (!target->TorsoDummy)
			target->StartBlood(true);
		if (SoundManager::s_instance)
			SoundManager::s_instance->PlayEx(MeleeSound, nullptr, false, 1.0f, 1.0f, 0, false);
	}
}

// ---- rockets

void Character::TakeRocket()
{
	if (!TheWorld)
		return;
	GameObject* rocket = TheWorld->GetAvailableRocket(PlayerFlag ? PlayerRocket : OtherRocket);
	if (!rocket)
		return;
	RocketInHand = rocket;
	rocket->SetOwner(this);
	rocket->Respawn();
	CustomSceneManager* smgr = TheWorld->GetSceneManager();
	const bool armsView = Arms && FirstPersonCamera && smgr && smgr->getActiveCamera() == FirstPersonCamera;
	rocket->AttachTo(armsView ? (GameObject*)Arms : this, armsView ? "HandGunHoldLeft" : "HandLeftGunHold", nullptr, true);
	rocket->ProcessScriptInstruction(armsView ? 119 : 120, FLAG_OVERLAY);
	rocket->Activate(this, false);
}

void Character::LoadRocket()
{
	if (!RocketInHand)
		return;
	RocketInHand->Detach(true);
	Weapon* w = GetCurrentWeapon();
	if (!w || !RocketInHand->AttachTo(w, "HoldRocket", nullptr, true))
		forgetHeld(RocketInHand);
}

void Character::ShootRocket()
{
	if (!RocketInHand)
		return;
	GameObject* rocket = RocketInHand;
	Weapon* w = GetCurrentWeapon();
	rocket->Detach(true);
	CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	ruv::scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr;
	const bool armsView = Arms && FirstPersonCamera && camera == FirstPersonCamera;
	if (armsView)
		rocket->ProcessScriptInstruction(120, FLAG_OVERLAY);
	const vector3df origin = w ? w->GetBulletOrigin() : Position;
	rocket->SetPosition(origin);
	rocket->InitRoom();
	vector3df dir;
	if (armsView)
		dir = cameraForward(camera);
	else if (EnemyTarget && EnemyTarget->GetType() == TYPE_CHARACTER)
		dir = static_cast<Character*>(EnemyTarget)->GetTorsoPosition() - origin;
	else
		dir = GetDirection();
	if (WorldSynchronizer* sync = GetMatchSync())
		if (!sync->RequestThrowRocket(OtherRocket, this, rocket->GetPosition(), dir))
		{
			forgetHeld(RocketInHand);
			return;
		}
	if (rocket->GetType() == TYPE_ROCKET)
		static_cast<Rocket*>(rocket)->Throw(this, dir);
	rocket->Activate(this, true);
	RocketInHand = nullptr;
}

// ---- grenades

void Character::TakeGrenade(GameObject& grenade)
{
	GrenadeInHand = &grenade;
	grenade.SetOwner(this);
	grenade.SetPosition(Position);
	if (PlayerFlag)
		grenade.ProcessScriptInstruction(119, FLAG_OVERLAY);
	if (grenade.IsUnspawned())
		grenade.Respawn();
	grenade.UpdateRoom(false);
	CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	const bool armsView = Arms && FirstPersonCamera && smgr && smgr->getActiveCamera() == FirstPersonCamera;
	grenade.AttachTo(armsView ? (GameObject*)Arms : this, armsView ? "HandGunHoldLeft" : "HandGunHold", nullptr, true);
	grenade.Activate(this, false);
}

void Character::TakeGrenade(int metatype)
{
	if (GameObject* g = TheWorld ? TheWorld->GetAvailableGrenade(metatype) : nullptr)
		TakeGrenade(*g);
}

void Character::PerformAction_GrabGrenade()
{
	TakeGrenade(CurrentAction == ACTION_GRAB_FLASH_GRENADE ? FlashGrenade : FragGrenade);
}

bool Character::StartAction_ThrowGrenade(GameObject* grenade)
{
	ExitIronSight(250);
	if (grenade)
	{
		TakeGrenade(*grenade);
		ThrownBack = true;
	}
	else
	{
		TakeGrenade(FragGrenade);
		ThrownBack = false;
	}
	CurrentAction = ACTION_THROW_GRENADE;
	return true;
}

bool Character::StartAction_ThrowFlashGrenade()
{
	if (IsPerformingAction() || IsAttached())
		return false;
	ExitIronSight(250);
	TakeGrenade(FlashGrenade);
	ThrownBack = false;
	CurrentAction = ACTION_THROW_GRENADE;
	return true;
}

void Character::PerformAction_ThrowGrenade(int speed)
{
	throwGrenadeFromHand(speed);
}

void Character::FireTankGrenade()
{
	if (!TheWorld)
		return;
	GameObject* shell = TheWorld->GetAvailableGrenade(TankShell);
	if (!shell)
		return;
	GrenadeInHand = shell;
	shell->SetPosition(Position);
	if (shell->IsUnspawned())
		shell->Respawn();
	shell->SetOwner(this);
	CustomSceneManager* smgr = TheWorld->GetSceneManager();
	ruv::scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr;
	// without an active camera the shell is not fired
	if (!camera)
	{
		forgetHeld(GrenadeInHand);
		return;
	}
	shell->SetPosition(camera->getAbsolutePosition() - vector3df(0, 10, 0));
	shell->Activate(this, false);
	throwGrenadeFromHand(-2);
}

void Character::throwGrenadeFromHand(int speed)
{
	GameObject* g = GrenadeInHand;
	if (!g)
		return;
	if (PlayerFlag)
		g->ProcessScriptInstruction(120, FLAG_OVERLAY);
	Grenade* grenade = g->IsGrenade() ? static_cast<Grenade*>(g) : nullptr;
	const int defaultFuse = grenade ? grenade->GetDefaultExplodeTime() : 0;
	const float gravity = grenade ? grenade->GetGravity() : 0;
	bool hasAim = false;
	vector3df aim;
	GameObject* targetObject = nullptr;
	Hud* h = GetHud();
	if (PlayerFlag)
	{
		if ((GameSettings::GetInstance()->AutoAimGrenade || ThrownBack) && h && h->HasLockTarget())
		{
			targetObject = h->GetLockTarget();
			aim = targetObject->GetPosition();
			hasAim = true;
		}
		else if (TheWorld && TheWorld->grenadeMarker)
		{
			GameObject* marker = TheWorld->grenadeMarker;
			if (marker->IsVisible())
			{
				aim = marker->GetPosition();
				hasAim = true;
			}
			TheWorld->ActivateGrenadeDest(false);
		}
	}
	else if (EnemyTarget)
	{
		targetObject = EnemyTarget;
		aim = EnemyTarget->GetPosition();
		hasAim = true;
	}
	vector3df velocity;
	int fuse = -1;
	vector3df d = aim - g->GetPosition();
	const float horizontal = std::sqrt(d.X * d.X + d.Z * d.Z);
	// straight up (no horizontal distance) has no flight time: it is thrown as without aim
	if (hasAim && horizontal > 0 && grenade)
	{
		if (d.getLength() > 1500)
			d.setLength(1500);
		if (!PlayerFlag)
		{
			d *= 0.8f;
			vector3df scatter(0, 0, 500.0f * (float)(std::rand() % 10) / 10.0f);
			scatter.rotateXZBy((float)(std::rand() % 10) / 10.0f * 360.0f);
			d += scatter;
		}
		if (targetObject && targetObject->GetType() == TYPE_CHARACTER)
			static_cast<Character*>(targetObject)->IncomingGrenade = g;
		const float hd = std::sqrt(d.X * d.X + d.Z * d.Z);
		float v = 500 + 0.5f * hd;
		if (targetObject && d.Y > 0 && targetObject->GetType() == TYPE_CHARACTER)
			for (int i = 0; i < MaxPerceived; ++i)
				if (Visibles[i] == targetObject && VisibilityLevels[i] == 1)
					v = std::fmax(0.6f * v, 0.01f);
		float t = hd > 0 ? hd / v : 0;
		const float fuseSeconds = (float)defaultFuse / 1000.0f;
		if (targetObject)
		{
			if (t > fuseSeconds && fuseSeconds > 0)
			{
				t = fuseSeconds;
				v = hd / t;
				fuse = -1;
			}
			else
				fuse = PlayerFlag ? (int)(t * 1000) : defaultFuse;
		}
		else
			fuse = defaultFuse;
		if (hd > 0 && t > 0)
			velocity = vector3df(d.X * v / hd, (d.Y - 0.5f * gravity * t * t) / t, d.Z * v / hd);
		else
			hasAim = false;
	}
	else
		hasAim = false;
	if (!hasAim)
	{
		const float s = speed == -1 ? 1000.0f : speed == -2 ? 1800.0f : (float)speed;
		CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
		ruv::scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr;
		vector3df dir;
		if (Arms && FirstPersonCamera && camera == FirstPersonCamera)
		{
			dir = cameraForward(camera) + vector3df(0, OnTurret ? 0.25f : 0.5f, 0);
			velocity = dir.normalize() * s;
			// the thrower's own velocity; a step of 0 ms gives none
			if (LastDt > 0)
				velocity += (Position - LastPosition) * (1000.0f / (float)LastDt);
		}
		else
		{
			dir = GetDirection() + vector3df(0, 0.5f, 0);
			velocity = dir.normalize() * s;
		}
		fuse = -1;
	}
	g->Detach(true);
	if (ThrownBack)
		fuse = -1;
	if (WorldSynchronizer* sync = GetMatchSync())
		if (!sync->RequestThrowGrenade(g->GetMetatype(), this, g->GetPosition(), velocity, fuse))
		{
			forgetHeld(GrenadeInHand);
			return;
		}
	if (grenade)
		grenade->Throw(this, velocity, fuse);
	g->Activate(this, true);
	const int metatype = g->GetMetatype();
	// counts from a record may sit at the bottom of the range
	if (metatype == FragGrenade && !ThrownBack && Grenades > INT_MIN)
		--Grenades;
	else if (metatype == FlashGrenade && FlashGrenades > INT_MIN)
		--FlashGrenades;
	GrenadeInHand = nullptr;
}
