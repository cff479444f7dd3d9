// The object base: its record, models, lifecycle and frame.
#include "game/objects/GameObject.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNode.h"
#include "game/io/DataStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/AnimScript.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

using namespace ruv;

namespace
{

//! A list of count integers: false when the count is negative, above the cap or past the data.
bool readCount(DataStream& in, int& count, int bytesEach)
{
	count = in.ReadInt();
	return count >= 0 && count <= Structs::GameObjectBasic::MaxListLength &&
		(long long)count * bytesEach <= in.Remaining();
}

bool readInts(DataStream& in, int& count, int*& out)
{
	if (!readCount(in, count, 4))
		return false;
	if (count == 0)
		return true;
	out = (int*)CustomAlloc((unsigned)count * 4);
	if (!out)
		return false;
	for (int i = 0; i < count; ++i)
		out[i] = in.ReadInt();
	return true;
}

//! Fixed-point values, 16 bits of fraction.
bool readFixed(DataStream& in, int& count, float*& out)
{
	if (!readCount(in, count, 4))
		return false;
	if (count == 0)
		return true;
	out = (float*)CustomAlloc((unsigned)count * 4);
	if (!out)
		return false;
	for (int i = 0; i < count; ++i)
		out[i] = (float)in.ReadInt() / 65536.0f;
	return true;
}

void lowerInPlace(char* text)
{
	for (char* c = text; c && *c; ++c)
		*c = (char)std::tolower((unsigned char)*c);
}

void freeText(char*& text)
{
	CustomFree(text);
	text = nullptr;
}

} // namespace

bool Structs::GameObjectBasic::Read(DataStream& in)
{
	std::memset(this, 0, sizeof(*this));
	const bool ok = [&] {
		type = in.ReadInt();
		if (!in.ReadAndAllocateText(name) || !readFixed(in, lodCountA, lodDistancesA))
			return false;
		altModelId = in.ReadInt();
		if (!in.ReadAndAllocateText(animPrefix) || !in.ReadAndAllocateText(attachDummyName) || !readInts(in, stateDataCount, stateData) ||
			!in.ReadAndAllocateText(animList))
			return false;
		damage = in.ReadInt();
		flags = in.ReadInt();
		if (!in.ReadAndAllocateText(followObjectName) || !readFixed(in, lodCountB, lodDistancesB))
			return false;
		loopTargetList = in.ReadInt();
		param3 = in.ReadInt();
		param2 = in.ReadInt();
		param1 = in.ReadInt();
		modelId = in.ReadInt();
		if (!in.ReadAndAllocateText(motionNodeName))
			return false;
		in.ReadInt();
		for (int& v : position)
			v = in.ReadInt();
		for (int& v : rotation)
			v = in.ReadInt();
		for (int& v : scale)
			v = in.ReadInt();
		in.ReadInt();
		if (!in.ReadAndAllocateText(initialTargetName) || in.Remaining() < 4)
			return false;
		markerKind = in.ReadInt();
		return true;
	}();
	if (!ok)
		Free();
	return ok;
}

void Structs::GameObjectBasic::Free()
{
	for (char** text :
		{&name, &animPrefix, &attachDummyName, &animList, &followObjectName, &motionNodeName, &initialTargetName})
		freeText(*text);
	CustomFree(lodDistancesA);
	CustomFree(lodDistancesB);
	CustomFree(stateData);
	lodDistancesA = lodDistancesB = nullptr;
	stateData = nullptr;
	lodCountA = lodCountB = stateDataCount = 0;
}

GameObject::GameObject() : GameObject(TYPE_OBJECT, nullptr) {}

GameObject::GameObject(int type, GameObject* owner, World& world) : GameObject(type, &world) { Owner = owner; }

GameObject::GameObject(int type, World* world)
	: Previous(nullptr), Next(nullptr), Type(type), Name(nullptr), DataFlags(0), Flags(0), SavedFlags(0), State(0),
	  TriggerBits(0), SavedTriggerBits(0), InitialTargetName(nullptr), MotionNodeName(nullptr),
	  LocalBox(0, 0, 0, 0, 0, 0), TheWorld(world), Room(nullptr), Portal(nullptr), Metatype(-1), Model(nullptr),
	  ModelCount(0), ModelIndex(0), SavedModelIndex(0), Models(), ModelId(-1), AltModelId(-1),
	  AnimPrefixSource(nullptr), AnimPrefix(), AnimList(nullptr), AttachNode(nullptr), AttachedTo(nullptr),
	  OwnAttachNode(nullptr), OwnAttachNodeParent(nullptr), Mounted(false), Automat(nullptr), Owner(nullptr),
	  Target(nullptr), SavedTarget(nullptr), TargetList(nullptr), TargetListCount(0), TargetListIndex(0),
	  SavedTargetListIndex(0), LoopTargetList(false), User(nullptr), Triggerer(nullptr), Position(0, 0, 0),
	  SavedPosition(0, 0, 0), InitialPosition(0, 0, 0), LastPosition(0, 0, 0), Rotation(0, 0, 0),
	  SavedRotation(0, 0, 0), InitialRotation(0, 0, 0), Scale(0, 0, 0), SpawnTime(0), LastUpdateTime(0),
	  Obstructing(false), ObstructedBox(0, 0, 0, 0, 0, 0), ObstructedFloor(-1), CurrentAnimScript(nullptr),
	  BackgroundAnimScript(nullptr), AnimScripts(), ScaledNode(nullptr), ScaledUp(false), AnimSpeed(1.0f),
	  MotionScale(1.0f), MotionBlocked(false), Moved(false), Damage(0), StateAnim(-1), SavedAnimTime(-1),
	  SavedAnimFrame(-1), SavedAnimScriptRow(-1), SavedAnim(-1), AttachDummyName(nullptr), FollowObject(nullptr),
	  InitialFollowObject(nullptr), FollowObjectName(nullptr), Param1(-1), Param2(-1), Param3(-1), DialogId(-1),
	  MarkerKind(0), PlacedInLevel(true), LoopSound(-1), SavedLoopSound(-1), LastDt(0), SyncState(nullptr),
	  NetInterpolation(1.0f)
{
}

GameObject::~GameObject()
{
	// a portal may outlive its objects (the level frees its objects before its rooms)
	if (Portal)
		Portal->RemoveObject(this);
	for (int i = 0; i < MaxModels; ++i)
	{
		if ((State & STATE_OWNS_MODELS) && Models[i])
			delete Models[i];
		delete AnimScripts[i];
	}
	delete BackgroundAnimScript;
	CustomFree(SyncState);
	for (char** text :
		{&Name, &InitialTargetName, &AnimPrefixSource, &AnimList, &AttachDummyName, &FollowObjectName, &MotionNodeName})
		freeText(*text);
	delete Automat;
	FreeTargetList();
	GameObjectManager::ForgetOwnerIndex(*this);
}

// ---- models

bool GameObject::AddModel(int resId, bool& fresh)
{
	fresh = false;
	// the list holds eight models: a ninth would write past it
	if (ModelCount >= MaxModels)
	{
		logger::error("GameObject %s: more than %d models; model %d left out\n", Name ? Name : "", MaxModels, resId);
		return false;
	}
	SceneObject* m = nullptr;
	if (TheWorld)
	{
		GameObject* previous = nullptr;
		m = TheWorld->GetShared3DObject(resId, this, &previous);
		fresh = m && !previous;
		if (!m)
		{
			State |= STATE_OWNS_MODELS;
			m = TheWorld->Add3DObject(resId, this);
			fresh = m != nullptr;
		}
	}
	Models[ModelCount++] = m;
	if (ModelCount == 1)
	{
		Model = m;
		ModelIndex = 0;
	}
	return true;
}

void GameObject::ReacquireSharedModel()
{
	if (!(State & STATE_SHARED_MODEL_LOST))
		return;
	State &= ~STATE_SHARED_MODEL_LOST;
	SceneObject* m = TheWorld ? TheWorld->GetShared3DObject(ModelId, this, nullptr) : nullptr;
	Models[0] = m;
	Model = m;
	ModelIndex = 0;
	On3dObjectChanged();
}

SceneObject* GameObject::Validate3DObject()
{
	ReacquireSharedModel();
	return Model;
}

SceneObject* GameObject::CreateAndAddMesh(int resId)
{
	bool fresh = false;
	if (!AddModel(resId, fresh))
		return nullptr;
	return fresh ? Models[ModelCount - 1] : nullptr;
}

void GameObject::SetModel(int i)
{
	// an index outside the models would read past the list
	if (i < 0 || i >= ModelCount || i == ModelIndex)
		return;
	ModelIndex = i;
	Model = Models[i];
}

void GameObject::SwitchModel()
{
	if (ModelCount <= 0)
		return;
	SceneObject* old = Model;
	ModelIndex = (ModelIndex + 1) % ModelCount;
	Model = Models[ModelIndex];
	CurrentAnimScript = AnimScripts[ModelIndex];
	if (old && Model && old != Model)
		Model->SetAnimStateFrom(*old);
}

void GameObject::ScaleNode(float f)
{
	if (ScaledNode)
		ScaledNode->setScale(core::vector3df(f, f, f));
	ScaledUp = f > 1;
}

void GameObject::NeedsSync()
{
	State |= STATE_NEEDS_SYNC3D;
	CurrentAnimScript = AnimScripts[ModelIndex];
}

void GameObject::SetVisible(bool on)
{
	if (on)
		Flags |= FLAG_VISIBLE;
	else
		Flags &= ~FLAG_VISIBLE;
	NeedsSync();
}

void GameObject::SetObstruct(bool on)
{
	if (on)
		Flags |= FLAG_OBSTRUCTS;
	else
		Flags &= ~FLAG_OBSTRUCTS;
}

void GameObject::Rename(const char* name)
{
	// a metatype the old name found, or did not, is no answer for the new one
	if (MetatypeNameLookedUp)
	{
		Metatype = -1;
		MetatypeNameLookedUp = false;
	}
	freeText(Name);
	if (!name)
		return;
	const size_t n = std::strlen(name);
	Name = (char*)CustomAlloc((unsigned)n + 1);
	if (Name)
		std::memcpy(Name, name, n + 1);
}

core::vector3df GameObject::GetSize() const
{
	const core::vector3df e = LocalBox.getExtent();
	return core::vector3df(e.X * Scale.X, e.Y * Scale.Y, e.Z * Scale.Z);
}

bool GameObject::IsAPlayerCharacter() const
{
	return Type == TYPE_CHARACTER && (IsMainCharacter() || SyncState);
}

bool GameObject::IsEnemyCharacter() const
{
	return Type == TYPE_CHARACTER && static_cast<const Character*>(this)->Faction == Character::FACTION_BAD && HasHead();
}

bool GameObject::IsAllyCharacter() const
{
	return Type == TYPE_CHARACTER && static_cast<const Character*>(this)->Faction == Character::FACTION_GOOD &&
		HasHead();
}

int GameObject::GetLifeTime() const
{
	const int now = TheWorld ? TheWorld->GetTime() : 0;
	// a spawn "in the future" (time restored at a checkpoint) counts as just spawned
	return now > SpawnTime ? now - SpawnTime : 0;
}

int GameObject::GetTimeSinceLastUpdate() const { return (TheWorld ? TheWorld->GetTime() : 0) - LastUpdateTime; }

bool GameObject::WasUpdatedLastFrame() const { return TheWorld && LastUpdateTime >= TheWorld->GetPreviousTime(); }

void GameObject::GetDependencies(GameObject**, int& count) { count = 0; }

// ---- load and initialise

void GameObject::MakeDefaultBox()
{
	// the bounds of the box ±50·scale turned by M = Rz · Rx · Ry(-y): each axis spans the sum of
	// |M| times the half sizes. One turned corner alone would leave a box turned by 45 degrees flat.
	const double cx = std::cos(Rotation.X), sx = std::sin(Rotation.X);
	const double cy = std::cos(-Rotation.Y), sy = std::sin(-Rotation.Y);
	const double cz = std::cos(Rotation.Z), sz = std::sin(Rotation.Z);
	// Rx · Ry, then Rz on the left
	const double ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
	const double rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
	const double rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
	double xy[3][3], m[3][3];
	for (int i = 0; i < 3; ++i)
		for (int j = 0; j < 3; ++j)
			xy[i][j] = rx[i][0] * ry[0][j] + rx[i][1] * ry[1][j] + rx[i][2] * ry[2][j];
	for (int i = 0; i < 3; ++i)
		for (int j = 0; j < 3; ++j)
			m[i][j] = rz[i][0] * xy[0][j] + rz[i][1] * xy[1][j] + rz[i][2] * xy[2][j];
	const double v[3] = {std::fabs(50.0 * Scale.X), std::fabs(50.0 * Scale.Y), std::fabs(50.0 * Scale.Z)};
	double h[3];
	for (int i = 0; i < 3; ++i)
		h[i] = std::fabs(m[i][0]) * v[0] + std::fabs(m[i][1]) * v[1] + std::fabs(m[i][2]) * v[2];
	const core::vector3df e((float)h[0], (float)h[1], (float)h[2]);
	LocalBox = core::aabbox3df(-e, e);
}

void GameObject::Load(Structs::GameObjectBasic& r)
{
	Type = r.type;
	freeText(Name);
	Name = r.name;
	r.name = nullptr;
	DataFlags = (unsigned)r.flags;
	if (!Owner || !(Owner->DataFlags & FLAG_TEMPORARY_OWNED))
		DataFlags |= FLAG_CHECKPOINT_RESTORED | FLAG_KEPT;
	Flags = SavedFlags = DataFlags;
	TriggerBits = SavedTriggerBits = 0;

	Position = SavedPosition = InitialPosition =
		core::vector3df((float)r.position[0], (float)r.position[1], (float)r.position[2]);
	// the record stores x, z, y
	Scale = core::vector3df((float)r.scale[0], (float)r.scale[2], (float)r.scale[1]) * 0.01f;
	Rotation = SavedRotation = InitialRotation =
		core::vector3df((float)r.rotation[0], (float)r.rotation[1], (float)r.rotation[2]) * (3.1415927f / 180.0f);

	freeText(InitialTargetName);
	InitialTargetName = r.initialTargetName;
	r.initialTargetName = nullptr;
	ModelId = r.modelId;
	AltModelId = r.altModelId;

	// models: a weapon or turret takes one, the others the main then the alternate
	int ids[2] = {ModelId, -1};
	if (Type == TYPE_WEAPON || Type == TYPE_TURRET)
	{
		if (Owner && Owner->IsMainCharacter())
		{
			ids[0] = ModelId = AltModelId;
			Flags |= FLAG_OVERLAY;
			DataFlags |= FLAG_OVERLAY;
		}
		AltModelId = -1;
	}
	else
		ids[1] = AltModelId;
	bool fresh[2] = {false, false};
	SceneObject* used[2] = {nullptr, nullptr};
	for (int k = 0; k < 2; ++k)
	{
		if (ids[k] == -1 || !AddModel(ids[k], fresh[k]))
			continue;
		used[k] = Models[ModelCount - 1];
		if (!fresh[k] || !used[k])
			continue;
		const bool mainModel = k == 0;
		const bool listB = mainModel ? ids[k] != r.altModelId : r.lodCountB < 2;
		if (listB)
			used[k]->InitLOD(r.lodDistancesB, r.lodCountB);
		else
			used[k]->InitLOD(r.lodDistancesA, r.lodCountA);
		if (mainModel && Type == TYPE_FP_ARMS && used[k]->root)
		{
			while (scene::ISceneNode* n = used[k]->FindNodeByPrefix("Bip01_R_Finger"))
				n->remove();
			for (const char* prefix : {"Bip01_L_Thigh", "Bip01_R_Thigh", "Bip01_Footsteps", "Bip01_Neck"})
				if (scene::ISceneNode* n = used[k]->FindNodeByPrefix(prefix))
					n->remove();
		}
	}
	const bool levelFog = !(TheWorld && (TheWorld->flags & 0x4));
	for (int k = 0; k < 2; ++k)
	{
		scene::ISceneNode* root = fresh[k] && used[k] ? used[k]->root : nullptr;
		if (!root)
			continue;
		if (Flags & FLAG_NO_LIGHTING)
			SceneObject::DisableLighting(root);
		if (Flags & FLAG_CULLING)
			SceneObject::EnableAutomaticCullingFrustum(root, true);
		SceneObject::EnableFog(root, !(Flags & FLAG_NO_FOG) && levelFog);
		if (Flags & FLAG_OVERLAY)
			SceneObject::EnableDrawOverlay(root, true);
	}
	CustomFree(r.lodDistancesA);
	CustomFree(r.lodDistancesB);
	r.lodDistancesA = r.lodDistancesB = nullptr;
	r.lodCountA = r.lodCountB = 0;

	if (Model && Model->root)
		LocalBox = Model->root->getBoundingBox();
	else
		MakeDefaultBox();

	freeText(AnimPrefixSource);
	AnimPrefixSource = r.animPrefix;
	r.animPrefix = nullptr;
	lowerInPlace(AnimPrefixSource);
	SetAnimPrefix(AnimPrefixSource);
	freeText(AnimList);
	AnimList = r.animList;
	r.animList = nullptr;
	lowerInPlace(AnimList);

	if (r.stateDataCount >= 1 && !Automat)
	{
		Automat = new StateAutomat(*this, nullptr);
		Automat->Load(r.stateData, r.stateDataCount);
	}
	CustomFree(r.stateData);
	r.stateData = nullptr;
	r.stateDataCount = 0;

	if (Type != TYPE_CHARACTER)
	{
		ResolveStateAnims();
		InitAnimScripts();
		CurrentAnimScript = AnimScripts[0];
	}

	freeText(MotionNodeName);
	MotionNodeName = r.motionNodeName;
	r.motionNodeName = nullptr;
	Flags &= ~FLAG_OBSTRUCTS;
	Damage = r.damage;
	LoopTargetList = r.loopTargetList != 0;
	freeText(AttachDummyName);
	AttachDummyName = r.attachDummyName;
	r.attachDummyName = nullptr;

	for (int k = 0; k < 2; ++k)
		if (used[k] && !fresh[k] && used[k]->root)
			SceneObject::CallRecursively(
				[](scene::ISceneNode* n, void*) {
					if (n->getName() && std::strncmp(n->getName(), "MuzzleBone", 10) == 0)
					{
						SceneObject::DisableLighting(n);
						SceneObject::SetAdditive(n);
					}
					return true;
				},
				nullptr, used[k]->root);

	if (r.param1 >= 0)
		Param1 = r.param1;
	if (r.param2 >= 0)
		Param2 = r.param2;
	if (r.param3 >= 0)
		Param3 = r.param3;
	freeText(FollowObjectName);
	FollowObjectName = r.followObjectName;
	r.followObjectName = nullptr;
	MarkerKind = r.markerKind;
}

void GameObject::PlaceOnFloorAndInRoom()
{
	InitFloor();
	InitRoom();
}

void GameObject::Initialize()
{
	Flags = DataFlags;
	State |= STATE_INITIALIZED;
	if (InitialTargetName && *InitialTargetName)
		Target = GetTargetByName(InitialTargetName);
	SavedTarget = Target;
	TriggerBits = 0;
	ReacquireSharedModel();
	for (int i = 0; i < ModelCount; ++i)
	{
		SceneObject* m = Models[i];
		if (!m)
			continue;
		if (Flags & FLAG_ANIMATORS)
		{
			m->InitAnimators(true, (Flags & FLAG_ANIMATORS_TRANSITION) != 0);
			if (Type != TYPE_FP_ARMS)
				m->SetTransitionBlendingMaxDistance(2000);
		}
		else
			m->InitAnimators(false, false);
		if (Flags & FLAG_INTERPOLATION)
			m->ForceInterpolation(true);
		m->InitMotion(MotionNodeName, Type != TYPE_CHARACTER && Type != TYPE_FP_ARMS,
			Type == TYPE_FP_ARMS ? 1.5707964f : 0.0f);
		if (Type == TYPE_CHARACTER && (Flags & FLAG_REMOTE))
		{
			static const char* upperBody[] = {"Bip01_Spine1", "Bip01_Neck", "Bip01_Head", "Bip01_HeadNub",
				"Bip01_L_Clavicle", "Bip01_L_UpperArm", "Bip01_L_Forearm", "Bip01_L_Hand", "HandLeftGunHold",
				"Bip01_R_Clavicle", "Bip01_R_UpperArm", "Bip01_R_Forearm", "Bip01_R_Hand", "HandGunHold"};
			m->CompileFilter(upperBody, 14);
			m->InitBackgroundAnimators(true, true);
			const int dope = GetDopeFileId();
			if (!BackgroundAnimScript && dope != -1)
				BackgroundAnimScript = new AnimScript(dope, *this);
		}
	}
	if (!IsUnspawned())
		PlaceOnFloorAndInRoom();
	SpawnTime = IsUnspawned() ? 1 : (TheWorld ? TheWorld->GetTime() : 0);
	LastUpdateTime = SpawnTime;
	UpdateObstruction();
	NeedsSync();
	if (Automat && !IsUnspawned())
		Automat->Enter(true);
	if (FollowObjectName)
	{
		SetFollowObject(TheWorld && TheWorld->GetObjects() ? TheWorld->GetObjects()->GetGameObjectByName(FollowObjectName)
														   : nullptr);
		InitialFollowObject = FollowObject;
	}
	if (!Automat && Model && Model->fileAnimator)
	{
		Model->SwitchAnim(0, 0, true);
		if (CurrentAnimScript)
			CurrentAnimScript->AdvanceTo(0, -1, false);
	}
	if (GetMetatype() == 2333 && Model)
		if (scene::ISceneNode* muzzle = Model->FindNodeByPrefix("muzzle_"))
			muzzle->setVisible(false);
	if ((Flags & FLAG_CHECKPOINT_RESTORED) && Automat)
		Automat->SaveState();
}

// ---- frame

void GameObject::Update(int dt)
{
	ReacquireSharedModel();
	LastDt = dt;
	LastUpdateTime = TheWorld ? TheWorld->GetTime() : 0;
	Moved = Position.X != LastPosition.X || Position.Z != LastPosition.Z;
	LastPosition = Position;
	if ((State & STATE_RESPAWN_REQUESTED) && !(Owner && Owner->Type == TYPE_SPAWN_POINT))
	{
		State &= ~STATE_RESPAWN_REQUESTED;
		Respawn();
	}
	if (Model)
		Model->UpdateLOD();
	if (Automat)
	{
		const bool wasEntered = Automat->IsEntered();
		Automat->Update(dt);
		if (wasEntered && !Automat->IsEntered())
			Unspawn();
		if (FollowObject)
			NeedsSync();
	}
	else if (Model)
	{
		const int step = AnimStep(dt);
		if (Model->fileAnimator)
		{
			Model->Update(step);
			NeedsSync();
		}
		else if (StateAnim >= 0)
		{
			const bool looped = Model->Update(step);
			if (Model->motionNode)
				MoveFromAnimationMotion();
			if (CurrentAnimScript)
				AdvanceAnimScript(looped);
			NeedsSync();
		}
		else if (Model->backgroundTreeSelector)
		{
			Model->Update(0);
			NeedsSync();
		}
	}
	if (IsRemote() && NetInterpolation < 1 && !(State & STATE_FORCE_MP_SYNC))
	{
		const short x = (short)(SyncState[0] | (SyncState[1] << 8));
		const short z = (short)(SyncState[2] | (SyncState[3] << 8));
		Position.X += NetInterpolation * ((float)x - Position.X);
		Position.Z += NetInterpolation * ((float)z - Position.Z);
	}
	if (FollowObject)
	{
		Position += FollowObject->Position - FollowObject->LastPosition;
		if (IsMainCharacter() && GetFPArms())
			GetFPArms()->UpdateFollowFloorY(FollowObject->Position.Y - FollowObject->LastPosition.Y);
	}
	if (AttachNode)
	{
		Position = AttachNode->getAbsolutePosition();
		Rotation = core::vector3df(0, 0, 0);
	}
	if (Flags & FLAG_FACES_CAMERA)
	{
		scene::ICameraSceneNode* camera =
			TheWorld && TheWorld->GetSceneManager() ? TheWorld->GetSceneManager()->getActiveCamera() : nullptr;
		// without an active camera there is nothing to face
		if (camera)
		{
			const core::vector3df c = camera->getAbsolutePosition();
			Rotation.Y = (float)(std::atan2((double)(c.Z - Position.Z), (double)(c.X - Position.X)) - 1.5707963705062866);
			NeedsSync();
		}
	}
	UpdateFloor(true);
	UpdateObstruction();
	UpdateRoom(false);
	if (Flags & FLAG_FORCE_ACTIVATE_ROOMS)
	{
		if (Room)
			Room->Activate(this);
		if (FollowObject && FollowObject->Room)
			FollowObject->Room->Activate(this);
		if (AttachedTo && AttachedTo->Room)
			AttachedTo->Room->Activate(this);
	}
}

void GameObject::Synchronize3dObject()
{
	ReacquireSharedModel();
	const auto axis = [](double angle, int which) {
		const float s = (float)std::sin(angle / 2), c = (float)std::cos(angle / 2);
		core::quaternion q(which == 0 ? s : 0, which == 1 ? s : 0, which == 2 ? s : 0, c);
		if (q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W != 1.0f)
			q.normalize();
		return q;
	};
	const core::quaternion qx = axis(Rotation.X, 0), qy = axis(Rotation.Y, 1), qz = axis(Rotation.Z, 2);
	const core::quaternion r = qx * (qz * qy);
	for (int i = 0; i < ModelCount; ++i)
	{
		scene::ISceneNode* root = Models[i] ? Models[i]->root : nullptr;
		if (!root)
			continue;
		root->setVisible((Flags & FLAG_VISIBLE) != 0);
		if (AttachNode)
			continue;
		root->setPosition(Position);
		root->setRotation(r);
		root->setScale(Scale);
		root->updateAbsolutePosition(false);
	}
	State &= ~STATE_NEEDS_SYNC3D;
}

void GameObject::On3dObjectChanged()
{
	Detach(true);
	if (Model)
	{
		if (!Model->backgroundTreeSelector)
		{
			Model->SwitchAnim(-1, 0, true);
			if (CurrentAnimScript)
				CurrentAnimScript->AdvanceTo(-1, -1, false);
		}
		if (Model->motionNode)
			Model->ResetMotion();
		Model->ResetLOD();
	}
	Synchronize3dObject();
}

// ---- lifecycle

namespace
{

//! What owner owns in its level's list, in list order, from the manager's index; empty when none.
std::vector<GameObject*> ownedObjects(World* world, const GameObject* owner)
{
	GameObjectManager* objects = world ? world->GetObjects() : nullptr;
	const int n = objects ? objects->GetOwnedCount(owner) : 0;
	std::vector<GameObject*> owned((size_t)n);
	if (n > 0)
		objects->GetOwnedObjects(owner, owned.data(), n);
	return owned;
}

} // namespace

void GameObject::SetOwner(GameObject* owner)
{
	if (IndexedBy)
		IndexedBy->ChangeOwner(*this, owner);
	else
		Owner = owner;
}

void GameObject::DetachOwnedObjects()
{
	for (GameObject* o : ownedObjects(TheWorld, this))
		if (o->Owner == this && !o->IsUnspawned())
			o->Detach(true);
}

void GameObject::Unspawn()
{
	State &= ~STATE_UNSPAWN_REQUESTED;
	if (Flags & FLAG_RESPAWNS)
	{
		State |= STATE_RESPAWN_REQUESTED;
		return;
	}
	State |= STATE_UNSPAWNED;
	if (!(DataFlags & FLAG_KEPT))
		State |= STATE_DELETE_REQUESTED;
	SetOwner(nullptr);
	Flags = 0;
	if ((State & STATE_OWNS_MODELS) && Model && !Model->backgroundTreeSelector)
	{
		Model->SwitchAnim(-1, 0, true);
		if (CurrentAnimScript)
			CurrentAnimScript->AdvanceTo(-1, -1, false);
	}
	Detach(true);
	UpdateObstruction();
	CustomFree(SyncState);
	SyncState = nullptr;
	// a deletion is told once, by the manager just before it frees the object at the end of its
	// update pass: a notice now would leave the object to be found again until then
	// the owned objects are unspawned one by one: each may end others, so each is checked when
	// its turn comes
	for (GameObject* o : ownedObjects(TheWorld, this))
		if (o != this && o->Owner == this && !o->IsUnspawned())
			o->Unspawn();
}

void GameObject::Respawn()
{
	SpawnTime = LastUpdateTime = TheWorld ? TheWorld->GetTime() : 0;
	ReacquireSharedModel();
	GameObject* owned[MaxOwnedRespawns];
	GameObjectManager* objects = TheWorld ? TheWorld->GetObjects() : nullptr;
	const int n = objects ? objects->GetOwnedObjects(this, owned, MaxOwnedRespawns) : 0;
	for (int i = 0; i < n; ++i)
	{
		owned[i]->Position = Position;
		owned[i]->Respawn();
	}
	Flags = DataFlags;
	State &= ~(STATE_UNSPAWNED | STATE_RESPAWN_REQUESTED);
	if (InitialTargetName && *InitialTargetName)
		Target = GetTargetByName(InitialTargetName);
	TriggerBits = 0;
	InitFloor();
	if (!(Flags & FLAG_UNROOMED))
		InitRoom();
	if (Model)
		Model->ResetLOD();
	InitialPosition = Position;
	FollowObject = InitialFollowObject;
	NeedsSync();
	InitialRotation = Rotation;
	if (Automat)
	{
		if (Automat->IsEntered())
			Automat->Exit();
		Automat->Enter(true);
	}
	if ((Flags & FLAG_FORCE_ACTIVATE_ROOMS) && TheWorld)
		TheWorld->CacheForceActivateRoomObjs();
}

void GameObject::OnObjectDeleted(GameObject* object)
{
	if (!object || object == this)
		return;
	// every relation that names the object goes: none may be used after it is freed
	for (GameObject** field : {&Target, &SavedTarget, &User, &Triggerer, &FollowObject, &InitialFollowObject})
		if (*field == object)
			*field = nullptr;
	if (Owner == object)
		SetOwner(nullptr);
	for (int i = 0; i < TargetListCount; ++i)
		if (TargetList[i] == object)
			TargetList[i] = nullptr;
	// the node still lives in the departing object's model: the model comes off it now
	if (AttachedTo == object)
		Detach(true);
}
