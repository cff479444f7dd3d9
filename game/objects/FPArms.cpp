// The player's first-person rig: its camera, its place at the character (or the character's at it
// during scripted sequences), the spine's lean, the camera shakes, the rotation check, its
// conditions and its script instructions.
#include "game/objects/FPArms.h"

#include "engine/core/quaternion.h"
#include "engine/scene/ESceneNodeTypes.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNode.h"
#include "game/hud/Hud.h"
#include "game/objects/Character.h"
#include "game/objects/CharacterWeaponState.h"
#include "game/objects/GameObjectState.h"
#include "game/objects/Turret.h"
#include "game/objects/Weapon.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdlib>

using namespace ruv;

namespace
{

constexpr float ArmsPi = 3.1415927f;
constexpr float ArmsDegToRad = 0.017453292f;

//! The first asset camera met in visiting order.
bool findArmsCamera(scene::ISceneNode* n, void* data)
{
	scene::ISceneNode*& found = *static_cast<scene::ISceneNode**>(data);
	if (!found && n->getType() == scene::ESNT_COLLADA_CAMERA)
		found = n;
	return true;
}

//! An angle step wrapped into (-pi, pi].
float wrapArmsStep(float a)
{
	// a non-finite step would never wrap, and a huge one loses nothing to a turn
	if (!std::isfinite(a))
		return 0;
	if (std::fabs(a) > 64 * ArmsPi)
		a = std::remainder(a, 2 * ArmsPi);
	while (a > ArmsPi)
		a -= 2 * ArmsPi;
	while (a <= -ArmsPi)
		a += 2 * ArmsPi;
	return a;
}

//! The rotation of Euler angles in radians, formed as the quaternion's own Euler constructor forms
//! it but from float half-angle terms (a few ulps from its double ones): the rig turns its camera
//! and spine by it every frame.
core::quaternion eulerRotation(const core::vector3df& e)
{
	const float sa = std::sin(0.5f * e.X), ca = std::cos(0.5f * e.X);
	const float sb = std::sin(0.5f * e.Y), cb = std::cos(0.5f * e.Y);
	const float sc = std::sin(0.5f * e.Z), cc = std::cos(0.5f * e.Z);
	const float cbcc = cb * cc, sbcc = sb * cc, cbsc = cb * sc, sbsc = sb * sc;
	core::quaternion q(sa * cbcc - ca * sbsc, ca * sbcc + sa * cbsc, ca * cbsc - sa * sbcc, ca * cbcc + sa * sbsc);
	q.normalize();
	return q;
}

//! Turns v by the node's current rotation and makes the result, read as Euler angles in radians,
//! the node's rotation.
void turnNodeByEuler(scene::ISceneNode& node, const core::vector3df& v)
{
	node.setRotation(eulerRotation(node.getRotation() * v));
}

//! Whether a state of the rig's machine plays an animation of its own.
bool armsStateHasAnim(const StateAutomat::State& state)
{
	const int t = state.Record ? state.Record->type : -1;
	return (t == 13 || (t >= 17 && t <= 21)) && static_cast<const GameObjectState&>(state).HasAnim();
}

} // namespace

FPArms::FPArms(GameObject* owner, World& world) : GameObject(TYPE_FP_ARMS, owner, world) {}

// the camera and the nodes belong to the model
FPArms::~FPArms() = default;

void FPArms::Load(Structs::FPArms& record)
{
	GameObject::Load(record);
	Camera = nullptr;
	// a model without "FPSCamCutscene", or without a camera under it, gives a rig without camera
	// (never the focus) rather than a null camera configured
	if (scene::ISceneNode* holder = FindDummy("FPSCamCutscene"))
	{
		scene::ISceneNode* found = nullptr;
		SceneObject::CallRecursively(findArmsCamera, &found, holder);
		Camera = static_cast<scene::ICameraSceneNode*>(found);
	}
	if (Camera)
	{
		Camera->setNearValue(CameraNear);
		Camera->setFarValue(CameraFar);
	}
	UpVectorNode = FindDummy("UpVector");
	Spine = FindDummy("Bip01_Spine");
}

void FPArms::Initialize() { GameObject::Initialize(); }

void FPArms::SA_OnFocusGain(StateAutomat::State& state, bool entering) { GameObject::SA_OnFocusGain(state, entering); }

void FPArms::SA_OnFocusLost(StateAutomat::State& state) { GameObject::SA_OnFocusLost(state); }

Character* FPArms::GetOwnerCharacter() const
{
	return Owner && Owner->GetType() == TYPE_CHARACTER ? static_cast<Character*>(Owner) : nullptr;
}

Weapon* FPArms::GetCurrentWeapon() const
{
	Character* c = GetOwnerCharacter();
	return c ? c->GetCurrentWeapon() : nullptr;
}

bool FPArms::HasCameraFocus() const
{
	Weapon* w = GetCurrentWeapon();
	if (w && w->HasCameraFocus())
		return true;
	CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	return Camera && smgr && smgr->getFinalActiveCamera() == Camera;
}

void FPArms::GetDependencies(GameObject** out, int& count)
{
	const int capacity = count;
	count = 0;
	Character* c = GetOwnerCharacter();
	if (!c)
		return;
	for (int i = 0; i < c->WeaponCount && count < capacity; ++i)
		if (c->Weapons && c->Weapons[i])
			out[count++] = c->Weapons[i];
	if (c->MountedWeapon && count < capacity)
		out[count++] = c->MountedWeapon;
}

// ---- shakes

void FPArms::Shake(int kind)
{
	if (ShakeTimeLeft > 0)
		return;
	int duration = 0, chance = 50;
	float amplitude = 0;
	switch (kind)
	{
	case 0: duration = 30, chance = 50, amplitude = 20; break;
	case 1: duration = 30, chance = 100, amplitude = 150; break;
	case 2: duration = 500, chance = 100, amplitude = 300; break;
	case 3: duration = 200, chance = 100, amplitude = 70; break;
	case 4: duration = 100, chance = 100, amplitude = 150; break;
	default: break;
	}
	if (Owner && Owner->IsInIronSight())
		duration = (int)((float)duration * 1.5f);
	ShakeDuration = ShakeTimeLeft = duration;
	if (std::rand() % 100 < chance)
	{
		ShakeStartTime = TheWorld ? TheWorld->GetTime() : 0;
		ShakeAmplitude = amplitude;
	}
}

void FPArms::StartShake(int kind)
{
	ContinuousShake = true;
	Shake(kind);
}

void FPArms::StopShake()
{
	CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	// without an active camera only the rig's own is straightened
	if (scene::ICameraSceneNode* active = smgr ? smgr->getActiveCamera() : nullptr)
		active->setRotation(core::quaternion());
	if (Camera)
		Camera->setRotation(core::quaternion());
	ContinuousShake = false;
	ShakeTimeLeft = 0;
}

void FPArms::UpdateShake(int ms)
{
	if (ShakeTimeLeft <= 0)
	{
		if (ContinuousShake)
			ShakeTimeLeft = ShakeDuration;
		else
			StopShake();
		return;
	}
	if (Camera && ShakeDuration > 0)
	{
		const float e = (float)(ShakeTimeLeft - ShakeDuration) / 1000.0f;
		const float s = (float)ShakeTimeLeft / (float)ShakeDuration * ShakeAmplitude * ArmsDegToRad * 0.1f;
		turnNodeByEuler(*Camera, core::vector3df(s * std::sin(48 * e), s * std::sin(16 * e), 0));
	}
	ShakeTimeLeft -= ms;
}

// ---- rotation check

void FPArms::RotationCheck(bool on)
{
	RotationCheckEnabled = on;
	TotalPitchChange = TotalHeadingChange = 0;
}

int FPArms::GetTotalXRotation() const { return (int)(TotalPitchChange / ArmsDegToRad); }

int FPArms::GetTotalYRotation() const { return (int)(TotalHeadingChange / ArmsDegToRad); }

// ---- placement

void FPArms::SetFollowFloorY()
{
	FollowFloorY = Position.Y - (Model ? Model->GetMotionNodePosition().Y : 0.0f);
}

bool FPArms::cameraAtRest(float& ahead, float& up) const
{
	ahead = up = 0;
	if (!Camera || !Model || !Model->root)
		return false;
	for (scene::ISceneNode* n = Camera; n; n = n->getParent())
	{
		if (n == Model->root)
			return true;
		ahead += n->getPosition().Z;
		up += n->getPosition().Y;
	}
	return false;
}

void FPArms::SnapThisToOwner()
{
	Character* c = GetOwnerCharacter();
	if (!c)
		return;
	const float a = c->GetRotation().Y;
	float f = ForwardReach * std::sin(Pitch) - BackOffset * std::cos(Pitch), lift = 0;
	float ahead, up;
	// The rig turns about its foot. The fixed reach keeps a camera 61.8 up and 23.9 ahead in it
	// over its place as the view pitches, and carried any other off it: a crouched eye 22 ahead
	// looking up, through a wall beside the player, and under the floor looking down. The reach
	// and a lift of the rig's own camera keep it where it stands at pitch 0, so the view turns
	// about the eye (the fixed reach again for a camera 61.8 up and 23.9 ahead).
	if (cameraAtRest(ahead, up))
	{
		f = -BackOffset + ahead - ahead * std::cos(Pitch) + up * std::sin(Pitch);
		lift = up - ahead * std::sin(Pitch) - up * std::cos(Pitch);
	}
	Position = c->GetPosition() + core::vector3df(SideOffset * std::cos(a) - f * std::sin(a), 0,
									  SideOffset * std::sin(a) + f * std::cos(a));
	FloorResult = c->GetFloor();
	if (c->FollowObject)
		Position.Y = FollowFloorY + (Model ? Model->GetMotionNodePosition().Y : 0.0f);
	else
		SnapOnFloor();
	Position.Y += lift;
	Rotation.Y = a;
}

void FPArms::SnapOwnerToThis()
{
	if (Character* c = GetOwnerCharacter())
		c->SnapToFPArm();
}

bool FPArms::IsInDeadState() const { return Automat && Automat->GetCurrentStateType() == 20; }

void FPArms::UpdateAfterProcessedCamera()
{
	if (Camera && UpVectorNode)
		Camera->setUpVector(UpVectorNode->getAbsolutePosition() - Camera->getAbsolutePosition());
}

// ---- per frame

void FPArms::updateVisibility(Character& owner)
{
	if (owner.IsOnTurret() && !owner.IsPerformingAction_GrabTurret())
	{
		SetVisible(false);
		owner.SetVisible(false);
		Weapon* w = owner.GetCurrentWeapon();
		if (w && w->GetType() == TYPE_TURRET)
			Rotation = static_cast<Turret*>(w)->GetTurretRotationY();
		return;
	}
	const bool focus = HasCameraFocus();
	SetVisible(focus);
	owner.SetVisible(!focus);
}

void FPArms::leanSpine(Character& owner)
{
	if (!Spine)
		return;
	core::vector2d<float> reticle(0, 0);
	Hud* hud = Character::GetHud();
	if (hud && !owner.IsInIronSight())
		reticle = hud->GetReticlePosRelativeToCenter();
	turnNodeByEuler(*Spine, core::vector3df(SpineLean * reticle.X, -SpineLean * reticle.Y, 0));
}

void FPArms::Update(int dt)
{
	GameObject::Update(dt);
	// a rig whose owner was cleared keeps only its own steps
	if (Character* c = GetOwnerCharacter())
	{
		updateVisibility(*c);
		if (!c->IsOnTurret() && !c->Mounted && !c->IsInScriptedMode())
		{
			SnapThisToOwner();
			const float heading = Rotation.Y;
			Rotation.X = std::cos(heading) * Pitch;
			Rotation.Z = std::sin(heading) * Pitch;
			leanSpine(*c);
		}
		else
		{
			if (AttachedTo && (!c->Mounted || c->IsOnTurret()))
				Position = AttachedTo->GetPosition();
			c->SnapToFPArm();
		}
		NeedsSync();
	}
	UpdateShake(dt);
	if (RotationCheckEnabled)
	{
		TotalPitchChange += wrapArmsStep(Pitch - PreviousPitch);
		TotalHeadingChange += wrapArmsStep(Rotation.Y - PreviousHeading);
	}
	PreviousPitch = Pitch;
	PreviousHeading = Rotation.Y;
}

// ---- scripts and conditions

void FPArms::ProcessScriptInstruction(int code, int arg)
{
	Character* c = GetOwnerCharacter();
	switch (code)
	{
	case 73:
	case 158:
	case 171:
	case 172:
	case 258:
	case 259:
	case 262:
	case 263:
	case 264:
	case 265:
		if (Owner)
			Owner->ProcessScriptInstruction(code, arg);
		return;
	case 74:
		if (!Target)
			return;
		Rotation.Y = std::atan2(Target->GetPosition().Z - Position.Z, Target->GetPosition().X - Position.X) -
					 90 * ArmsDegToRad;
		Pitch = 0;
		SnapOwnerToThis();
		return;
	case 135:
		if (!Target)
			return;
		Position = Target->GetPosition();
		Rotation = Target->GetRotation();
		UpdateFloor(true);
		if (!arg)
			SnapOnFloor();
		Pitch = 0;
		SnapOwnerToThis();
		return;
	case 139:
	{
		Hud* hud = Character::GetHud();
		if (arg != 1 && hud)
			hud->StartCutscene();
		if (c && c->IsCrouched())
		{
			// the cover exit ends: no command
			c->ActiveCommand = -1;
			c->Stand();
			const int idle = Model ? Model->FindAnim("us_idle_fp_bdae") : -1;
			if (idle >= 0)
			{
				Model->SwitchAnim(idle, 0, true);
				Model->SetAnimLoopEnabled(true);
				Model->Update(0);
			}
		}
		if (c)
		{
			c->ScriptedMode = true;
			c->ExitIronSight(250);
		}
		Rotation.X = Rotation.Z = 0;
		Pitch = 0;
		return;
	}
	case 140:
		if (Hud* hud = Character::GetHud())
			hud->EndCutscene();
		if (c && c->ScriptedMode)
		{
			c->ScriptedMode = false;
			c->EndAction();
		}
		if (TheWorld)
			TheWorld->SetCutscene(0, nullptr);
		return;
	case 146:
		if (!Target)
			return;
		if (Owner && !Owner->IsAttached())
			Owner->AttachTo(Target, AttachDummyName, nullptr, true);
		AttachedTo = Target;
		// without a mounted weapon only the owner is attached
		if (c && c->MountedWeapon)
		{
			c->MountedWeapon->AttachTo(Target, AttachDummyName, nullptr, true);
			c->MountedWeapon->PivotNode = Target->FindDummy("Dummy_TurretPivot");
		}
		return;
	default:
		if (code >= 225 && code <= 251)
		{
			if (Owner)
				Owner->ProcessScriptInstruction(code, arg);
			return;
		}
		GameObject::ProcessScriptInstruction(code, arg);
	}
}

int FPArms::SA_CheckCondition(const StateAutomat::State& state, int type)
{
	if (type == 20)
	{
		bool done = true;
		if (state.Record && state.Record->type == 21 &&
			static_cast<const CharacterWeaponState&>(state).HasWeaponAnim())
			done = false;
		Weapon* w = GetCurrentWeapon();
		if (w && w->GetModel())
		{
			SceneObject* m = w->GetModel();
			m->SetAnimLoopEnabled(false);
			done = !m->loop && m->animationTime >= m->GetAnimLength() - 1;
		}
		if (armsStateHasAnim(state) && Model)
		{
			Model->SetAnimLoopEnabled(false);
			if (Model->loop || Model->animationTime < Model->GetAnimLength() - 1)
				done = false;
		}
		return done;
	}
	if (type == -1 || type == 17 || type == 21 || (type >= 35 && type <= 43))
		return GameObject::SA_CheckCondition(state, type);
	return Owner ? Owner->SA_CheckCondition(state, type) : 0;
}

void FPArms::OnMCRespawn()
{
	if (!Automat)
		return;
	if (Automat->IsEntered())
		Automat->Exit();
	Automat->Enter(true);
}

// ---- the character's side of the rig

void Character::SnapToFPArm()
{
	if (!Arms)
		return;
	Position = Arms->GetPosition();
	FloorResult = Arms->GetFloor();
	SnapOnFloor();
	const float motionYaw = Arms->GetModel() ? *Arms->GetModel()->GetMotionNodeRotation() : 0.0f;
	Rotation.Y = Arms->GetRotation().Y + motionYaw;
}
