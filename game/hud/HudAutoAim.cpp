// The HUD aims for the player: it lists the living characters on screen, locks
// the aim point nearest the reticle, places the target marker, and rolls where
// each of the player's bullets lands under the targetter.
#include "game/hud/Hud.h"

#include "engine/scene/ICameraSceneNode.h"
#include "game/app/Application.h"
#include "game/objects/Character.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/touch_controls/Thumbstick.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr int HudWidth = 480, HudHeight = 320;
constexpr int ReticleTargetterType = 8;
constexpr int IronSightLockFlag = 16;
constexpr int RecenterMs = 3000;

//! The degrees of a signed angle in radians, brought into [0, 360].
float wrappedDegrees(double delta)
{
	double degrees = delta * 57.295776;
	if (!std::isfinite(degrees))
		return 0;
	if (degrees < 0)
		degrees += 360;
	if (degrees > 360)
		degrees -= 360;
	return (float)degrees;
}

Character* asCharacter(GameObject* o)
{
	return o && o->GetType() == GameObject::TYPE_CHARACTER ? static_cast<Character*>(o) : nullptr;
}

float scaleX()
{
	Application* app = Application::s_instance;
	return app ? app->GetViewPortWidth() / (float)HudWidth : 1.0f;
}

float scaleY()
{
	Application* app = Application::s_instance;
	return app ? app->GetViewPortHeight() / (float)HudHeight : 1.0f;
}
} // namespace

float Hud::distanceSqToPlayer(GameObject* object) const
{
	if (!object || !PlayerCharacter)
		return 0;
	return (float)object->GetPosition().getDistanceFromSQ(PlayerCharacter->GetPosition());
}

bool Hud::tooNearToLock(GameObject* object) const
{
	Character* c = asCharacter(object);
	if (!c)
		return false;
	const float m = (float)c->GetAutoLockDistanceMin();
	return distanceSqToPlayer(object) < m * m;
}

bool Hud::InAutoAimMode() const
{
	// a match aims for the player only with the multiplayer auto-aim flag, off by default and not set anywhere
	if (Multiplayer)
		return false;
	if (FlashOverlayAlpha >= 255)
		return false;
	Weapon* w = PlayerCharacter ? PlayerCharacter->GetCurrentWeapon() : nullptr;
	return w && w->AutoAim;
}

bool Hud::CreateLockTarget(GameObject* object, LockTarget& t)
{
	if (!object)
		return false;
	const GameObject::ScreenBox box = object->CalculateScreenBoundingBox();
	if (!box.valid)
		return false;
	t = LockTarget();
	t.object = object;
	t.x0 = box.left;
	t.y0 = box.top;
	t.x1 = box.right;
	t.y1 = box.bottom;
	Character* c = asCharacter(object);
	if (!c)
	{
		t.aimX[0] = (box.left + box.right) / 2;
		t.aimY[0] = (box.top + box.bottom) / 2;
		t.pointCount = 1;
		return true;
	}
	CustomSceneManager* scene = CurrentWorld ? CurrentWorld->GetSceneManager() : nullptr;
	if (scene)
	{
		ruv::core::vector2df p;
		if (scene->GetScreenPosition(c->GetTorsoPosition(), p))
		{
			t.aimX[t.pointCount] = p.X;
			t.aimY[t.pointCount++] = p.Y;
		}
		if (c->HasHead() && IsInShootRange(object, 1) && scene->GetScreenPosition(c->GetHeadPosition(), p))
		{
			t.aimX[t.pointCount] = p.X;
			t.aimY[t.pointCount++] = p.Y;
		}
	}
	t.zoneScale = c->GetAutoLockZoneScale();
	return t.pointCount > 0;
}

void Hud::SetLockTarget(const LockTarget& t)
{
	Lock = t;
	if (PlayerCharacter)
		PlayerCharacter->SetShootTarget(t.object);
}

void Hud::ClearLockTarget()
{
	Lock.object = nullptr;
	Lock.pointCount = 0;
	MeleeTarget = nullptr;
}

void Hud::SetMeleeTarget(GameObject* object)
{
	MeleeTarget = object;
	if (PlayerCharacter)
		PlayerCharacter->SetShootTarget(object);
}

void Hud::AddScreenTarget(const LockTarget& t)
{
	if (ScreenTargetsUsed < ScreenTargetCount)
		ScreenTargets[ScreenTargetsUsed++] = t;
}

void Hud::AddReticleTarget(LockTarget* t)
{
	if (ReticleTargetsUsed < ReticleTargetCount)
		ReticleTargets[ReticleTargetsUsed++] = t;
}

void Hud::RefreshScreenTargets()
{
	ScreenTargetsUsed = 0;
	if (!PlayerCharacter)
		return;
	for (int i = 0; i < 16; ++i)
	{
		Character* c = asCharacter(PlayerCharacter->GetVisibleCharacter(i));
		LockTarget t;
		if (c && c->GetHealth() > 0 && CreateLockTarget(c, t))
			AddScreenTarget(t);
	}
}

bool Hud::IsInShootRange(GameObject* object, int mode) const
{
	Weapon* w = PlayerCharacter ? PlayerCharacter->GetCurrentWeapon() : nullptr;
	if (!w || !object)
		return false;
	const float d = std::sqrt(distanceSqToPlayer(object));
	if (d > (float)w->ShootRange)
		return false;
	if (mode != 1)
		return true;
	return d <= (float)(PlayerCharacter->IsInIronSight() ? w->HeadHitRangeSight : w->HeadHitRange);
}

bool Hud::IsInAutoLockRange(GameObject* object, int) const
{
	return !asCharacter(object) || !tooNearToLock(object);
}

bool Hud::IsLockableDuringIronSightTransntion(GameObject* object) const
{
	Character* c = asCharacter(object);
	return c && (c->BehaviourFlags & IronSightLockFlag) != 0;
}

bool Hud::IsPointInHUDDetectionZone(const LockTarget& box, float px, float py, int type, int zoneScale) const
{
	Application* app = Application::s_instance;
	const float width = app ? (float)app->GetViewPortWidth() : (float)HudWidth;
	const float height = app ? (float)app->GetViewPortHeight() : (float)HudHeight;
	if (!(px >= 0 && px <= width && py >= 0 && py <= height))
		return false;
	const bool sight = PlayerCharacter && PlayerCharacter->IsInIronSight();
	float margin = 0, minW = 0, minH = 0, scale = zoneScale / 100.0f;
	if (type == 0)
	{
		margin = sight ? 80.0f : 30.0f;
		minW = sight ? 100.0f : 80.0f;
		minH = sight ? 146.0f : 120.0f;
	}
	else if (type == 1)
	{
		margin = sight ? 100.0f : 40.0f;
		minW = sight ? 110.0f : 100.0f;
		minH = sight ? 154.0f : 140.0f;
	}
	else if (type != 2)
		scale = 1;
	const float w = std::max(margin + scale * (box.x1 - box.x0), minW);
	const float h = std::max(margin + scale * (box.y1 - box.y0), minH);
	// a zero-sized zone holds nothing
	if (!(w > 0 && h > 0))
		return false;
	const float dx = (px - (box.x0 + box.x1) / 2) / (w / 2);
	const float dy = (py - (box.y0 + box.y1) / 2) / (h / 2);
	return dx * dx + dy * dy <= 1;
}

bool Hud::CompareGameObjectDistanceFromMainCharacter(const LockTarget* a, const LockTarget* b) const
{
	if (!a || !b || !a->object || !b->object)
		return false;
	return distanceSqToPlayer(a->object) < distanceSqToPlayer(b->object);
}

float Hud::GetVerticalDirectionRelativeToCharacterOrientation(const ruv::core::vector3df& p) const
{
	CustomSceneManager* scene = CurrentWorld ? CurrentWorld->GetSceneManager() : nullptr;
	ruv::scene::ICameraSceneNode* camera = scene ? scene->getActiveCamera() : nullptr;
	if (!camera)
		return 0;
	const ruv::core::vector3df from = camera->getAbsolutePosition();
	const ruv::core::vector3df to = camera->getTarget();
	const double e = std::atan2((double)to.Y - from.Y, std::hypot((double)to.X - from.X, (double)to.Z - from.Z));
	const double f = std::atan2((double)p.Y - from.Y, std::hypot((double)p.X - from.X, (double)p.Z - from.Z));
	return wrappedDegrees(std::remainder(f - e, 2 * M_PI));
}

ruv::core::vector2df Hud::GetReticlePosRelativeToCenter() const
{
	if (!ReticleTargetter || !Reticle)
		return ruv::core::vector2df(0, 0);
	return ReticleTargetter->GetAnchorAbsolutePosition() - Reticle->GetAnchorAbsolutePosition();
}

void Hud::SetReticleAnim(int level)
{
	if (level <= TargetterLevel)
		return;
	TargetterLevel = level;
	if (ReticleTargetter)
		ReticleTargetter->SetAnim(level, 0);
}

void Hud::ResetReticleAnim()
{
	TargetterLevel = 0;
	if (ReticleTargetter)
		ReticleTargetter->SetAnim(0, 0);
}

::ReticleTargetter* Hud::targetterControl() const
{
	return ReticleTargetter && ReticleTargetter->GetType() == ReticleTargetterType
	           ? static_cast<::ReticleTargetter*>(ReticleTargetter)
	           : nullptr;
}

bool Hud::targetterRect(float& x0, float& y0, float& x1, float& y1)
{
	::ReticleTargetter* targetter = targetterControl();
	if (!targetter || !PlayerCharacter)
		return false;
	targetter->AttachWeapon(PlayerCharacter->GetCurrentWeapon());
	if (!targetter->weapon)
		return false;
	const ruv::core::rect<float> r = targetter->GetReticleTargetterRect();
	const float sx = scaleX(), sy = scaleY();
	x0 = r.topLeft.X * sx;
	y0 = r.topLeft.Y * sy;
	x1 = r.bottomRight.X * sx;
	y1 = r.bottomRight.Y * sy;
	return true;
}

void Hud::PrepareShoot()
{
	ReticleTargetsUsed = 0;
	float x0, y0, x1, y1;
	if (ScreenTargetsUsed == 0 || !targetterRect(x0, y0, x1, y1))
		return;
	for (int i = 0; i < ScreenTargetsUsed && ReticleTargetsUsed < ReticleTargetCount; ++i)
	{
		LockTarget& t = ScreenTargets[i];
		if (t.y1 > y0 && t.y0 < y1 && t.x1 > x0 && t.x0 < x1)
			AddReticleTarget(&t);
	}
	if (ScreenTargetsUsed >= 2)
		std::sort(ReticleTargets, ReticleTargets + ReticleTargetsUsed,
			[this](const LockTarget* a, const LockTarget* b) { return CompareGameObjectDistanceFromMainCharacter(a, b); });
}

GameObject* Hud::ShootRoll(bool& headShot)
{
	headShot = false;
	float x0, y0, x1, y1;
	if (ReticleTargetsUsed == 0 || !targetterRect(x0, y0, x1, y1))
		return nullptr;
	// ten steps a side: the shot lands on one of 100 points of the rectangle
	const int rx = std::rand() % 10;
	const int ry = std::rand() % 10;
	const float px = x0 + rx / 10.0f * (x1 - x0);
	const float py = y0 + ry / 10.0f * (y1 - y0);
	for (int i = 0; i < ReticleTargetsUsed; ++i)
	{
		const LockTarget* t = ReticleTargets[i];
		if (!t || !t->object || !IsInShootRange(t->object, 0))
			continue;
		if (px < t->x0 || px > t->x1 || py < t->y0 || py > t->y1)
			continue;
		headShot = IsInShootRange(t->object, 1) && py <= t->y0 + (t->y1 - t->y0) / 5;
		return t->object;
	}
	return nullptr;
}

void Hud::UpdateAutoAim()
{
	if (!Reticle)
		return;
	const float sx = scaleX(), sy = scaleY();
	const ruv::core::vector2df anchor = Reticle->GetAnchorAbsolutePosition();
	const float rpx = anchor.X * sx, rpy = anchor.Y * sy;

	RefreshScreenTargets();
	GameSettings* settings = GameSettings::GetInstance();
	const bool aim = (!settings || settings->AutoAim) && InAutoAimMode();
	TargetUnderReticle = nullptr;
	ResetReticleAnim();

	if (MeleeTarget)
	{
		LockTarget t;
		if (!CreateLockTarget(MeleeTarget, t))
		{
			// off screen: the edge on its side
			t = LockTarget();
			t.object = MeleeTarget;
			t.aimX[0] = GetHorizontalDirectionRelativeToCharacterOrientation(MeleeTarget->GetPosition()) < 180 ? 480.0f : 0.0f;
			t.aimY[0] = 160;
			t.pointCount = 1;
		}
		t.chosenAimPoint = 0;
		SetLockTarget(t);
	}

	const bool sightWindow = IronSightWindow > 0;
	LockTarget* candidate = nullptr;
	int candidatePoint = 0;
	float best = -1;
	float tx = rpx, ty = rpy;
	if (ReticleTargetter)
	{
		const ruv::core::vector2df a = ReticleTargetter->GetAnchorAbsolutePosition();
		tx = a.X * sx;
		ty = a.Y * sy;
	}
	for (int i = 0; i < ScreenTargetsUsed; ++i)
	{
		LockTarget& t = ScreenTargets[i];
		if (!aim && TargetUnderReticle)
			break;
		if (aim && !MeleeTarget && !FiredThisFrame && (sightWindow || IsPointInHUDDetectionZone(t, rpx, rpy, 0, t.zoneScale)))
			for (int j = 0; j < t.pointCount && j < 2; ++j)
			{
				const bool near = tooNearToLock(t.object);
				if (sightWindow)
				{
					if (!IsLockableDuringIronSightTransntion(t.object) || !ReticleBaseIronSightTransition ||
						!ReticleBaseIronSightTransition->IsPointInZone((int)t.aimX[j], (int)t.aimY[j]) || near)
						continue;
				}
				const float d = std::hypot(t.aimX[j] - rpx, t.aimY[j] - rpy);
				if (best == -1 || (best > 0 && best > d))
				{
					// a character too near still blocks farther points
					best = d;
					if (!near)
					{
						candidate = &t;
						candidatePoint = j;
					}
				}
			}
		if (!TargetUnderReticle && IsPointInHUDDetectionZone(t, tx, ty, 2, t.zoneScale))
		{
			if (IsInShootRange(t.object, 0))
			{
				SetReticleAnim(3);
				TargetUnderReticle = t.object;
			}
			else
				SetReticleAnim(1);
		}
	}

	if (ReticleTargetter && PlayerCharacter)
	{
		Weapon* w = PlayerCharacter->GetCurrentWeapon();
		const bool shown = PlayerCharacter->IsOnTurret() ||
		                   !(PlayerCharacter->IsInIronSight() || (w && w->GetMetatype() == NoTargetterMetatype));
		ReticleTargetter->SetVisible(shown);
	}

	if (!aim)
	{
		if (ReticleTarget)
			ReticleTarget->DeActivate();
		if (ReticleTargetter)
			ReticleTargetter->SetAbsolutePosition(rpx / sx, rpy / sy);
	}
	else
	{
		bool place = false;
		if (candidate)
		{
			LockTarget t = *candidate;
			t.chosenAimPoint = candidatePoint;
			SetLockTarget(t);
			place = true;
		}
		else if (Lock.object)
		{
			Character* c = asCharacter(Lock.object);
			const bool valid = !c || (c->GetHealth() > 0 && PlayerCharacter && PlayerCharacter->IsInVisibles(c));
			if (valid && MeleeTarget)
				place = true;
			else if (valid && !sightWindow && IsInAutoLockRange(Lock.object, 0))
			{
				LockTarget t;
				if (CreateLockTarget(Lock.object, t))
				{
					t.chosenAimPoint = Lock.chosenAimPoint < t.pointCount ? Lock.chosenAimPoint : 0;
					SetLockTarget(t);
					place = IsPointInHUDDetectionZone(t, rpx, rpy, 1, t.zoneScale);
				}
			}
			if (!place)
			{
				MeleeTarget = nullptr;
				Lock.pointCount = 0;
				Lock.object = nullptr;
			}
		}
		if (place)
		{
			const bool inRange = IsInShootRange(Lock.object, 0);
			SetReticleAnim(inRange ? 2 : 1);
			if (inRange || !(PlayerCharacter && PlayerCharacter->IsInIronSight()))
			{
				RecenterTimer = RecenterMs;
				if (ReticleTarget)
				{
					ReticleTarget->Activate();
					const int k = Lock.chosenAimPoint >= 0 && Lock.chosenAimPoint < 2 ? Lock.chosenAimPoint : 0;
					ReticleTarget->SetAbsolutePosition(Lock.aimX[k] / sx, Lock.aimY[k] / sy);
				}
				if (ReticleReturn)
					ReticleReturn->DeActivate();
			}
		}
		else
		{
			if (ReticleTarget)
				ReticleTarget->DeActivate();
			if (ReticleReturn)
				ReticleReturn->Activate();
		}

		if (ReticleTargetter)
			ReticleTargetter->interactionHold = false;
		MenuControl* const bases[] = {ReticleBase, ReticleBaseIronSightTransition, ReticleBaseMeleeTransition};
		MenuControl* active = MeleeTarget ? ReticleBaseMeleeTransition : sightWindow ? ReticleBaseIronSightTransition : ReticleBase;
		if (FiredThisFrame)
		{
			if (ReticleTargetter)
				ReticleTargetter->interactionHold = true;
			active = nullptr;
		}
		for (MenuControl* b : bases)
			if (b && b != active)
				b->DeActivate();
		if (active)
			active->Activate();

		if (!FiredThisFrame && (AutoAimDelay == 0 || sightWindow || MeleeTarget))
		{
			const ruv::core::vector2df a = stickAxes(Reticle);
			if (MeleeTarget && std::hypot(a.X, a.Y) < 0.1f && PlayerCharacter)
			{
				MeleeTarget = nullptr;
				if (PlayerCharacter->CheckMelee(true, true))
				{
					RecenterTimer = RecenterMs;
					Weapon* w = PlayerCharacter->GetCurrentWeapon();
					const bool reloading = PlayerCharacter->IsPerformingAction_Reload();
					if (!(reloading && w && w->GetAmmoType() == 3))
					{
						if (reloading)
							PlayerCharacter->EndAction_Reload();
						PlayerCharacter->StartAction_Melee();
					}
				}
			}
			const float k = PlayerCharacter && PlayerCharacter->IsInIronSight() ? 5.0f : 1.0f;
			YawInput += k * a.X;
			PitchInput += k * a.Y;
		}
	}
	if (FlashOverlayAlpha >= 255)
		ResetReticleAnim();
}
