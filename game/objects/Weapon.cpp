#include "game/objects/Weapon.h"

#include "engine/core/ruvMath.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNode.h"
#include "game/io/DataStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/BulletTraceManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

using namespace ruv;

Weapon::OwnerQueries Weapon::s_owner;

namespace
{

//! A record list longer than any weapon keeps is damaged data.
constexpr int MaxRecordList = 256;

bool readList(DataStream& in, int& count, int*& list)
{
	if (!in.ReadAndAllocateIntList(count, list))
		return false;
	if (count > MaxRecordList)
	{
		CustomFree(list);
		list = nullptr;
		count = 0;
		return false;
	}
	return true;
}

//! The first node in visiting order whose name begins with "muzzle_".
bool findMuzzle(scene::ISceneNode* n, void* data)
{
	scene::ISceneNode*& found = *static_cast<scene::ISceneNode**>(data);
	if (!found && n->getName() && std::strncmp(n->getName(), "muzzle_", 7) == 0)
		found = n;
	return true;
}

bool findSightCamera(scene::ISceneNode* n, void* data)
{
	scene::ISceneNode*& found = *static_cast<scene::ISceneNode**>(data);
	if (!found && n->getType() == scene::ESNT_COLLADA_CAMERA)
		found = n;
	return true;
}

float distance(const GameObject* a, const GameObject* b)
{
	return (a->GetPosition() - b->GetPosition()).getLength();
}

} // namespace

bool Structs::Weapon::Read(DataStream& in)
{
	std::memset(this, 0, sizeof(*this));
	const bool ok = [&] {
		if (!readList(in, accuracyCount, accuracy) || !readList(in, modifierCount, modifiers) ||
			!readList(in, thresholdCount, thresholds))
			return false;
		ownerValueG = in.ReadInt();
		ammoType = in.ReadInt();
		giftType = in.ReadInt();
		if (!in.ReadAndAllocateText(holderName))
			return false;
		autoAim = in.ReadInt();
		traceLength = in.ReadInt();
		traceWidth = in.ReadInt();
		in.ReadInt();
		in.ReadInt();
		if (!readList(in, damageCount, damage))
			return false;
		ownerValueE = in.ReadInt();
		ownerValueD = in.ReadInt();
		headHitPercent = in.ReadInt();
		headHitRange = in.ReadInt();
		headHitRangeSight = in.ReadInt();
		impactCycle = in.ReadInt();
		ironSightBonus = in.ReadInt();
		for (int k = 0; k < 4; ++k)
			if (!readList(in, stanceCount[k], stance[k]))
				return false;
		playerDamage = in.ReadInt();
		falloffStart = in.ReadInt();
		falloffEnd = in.ReadInt();
		pellets = in.ReadInt();
		magazine = in.ReadInt();
		shootRange = in.ReadInt();
		recoilX = in.ReadInt();
		recoilY = in.ReadInt();
		ownerValueF = in.ReadInt();
		in.ReadInt();
		in.ReadInt();
		movementPenaltyPercent = in.ReadInt();
		traceCycle = in.ReadInt();
		headHitFlag = in.ReadInt();
		if (in.Remaining() < 4)
			return false;
		weaponId = in.ReadInt();
		return in.ReadAndAllocateText(animSuffix);
	}();
	if (!ok)
		Free();
	return ok;
}

void Structs::Weapon::Free()
{
	for (int** list : {&accuracy, &modifiers, &thresholds, &damage, &stance[0], &stance[1], &stance[2], &stance[3]})
	{
		CustomFree(*list);
		*list = nullptr;
	}
	accuracyCount = modifierCount = thresholdCount = damageCount = 0;
	for (int& n : stanceCount)
		n = 0;
	CustomFree(holderName);
	CustomFree(animSuffix);
	holderName = animSuffix = nullptr;
}

Weapon::Weapon() : GameObject(TYPE_WEAPON) { std::memset(&Pending, 0, sizeof(Pending)); }

Weapon::Weapon(GameObject* owner, World& world) : Weapon(TYPE_WEAPON, owner, world) {}

Weapon::Weapon(int type, GameObject* owner, World& world) : GameObject(type, owner, world)
{
	std::memset(&Pending, 0, sizeof(Pending));
}

Weapon::~Weapon()
{
	Pending.Free();
	CustomFree(AnimSuffix);
	CustomFree(HolderName);
}

bool Weapon::ReadWeapon(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in))
		return false;
	Pending.Free();
	HasPending = Pending.Read(in);
	return HasPending;
}

void Weapon::Load(Structs::GameObjectBasic& basic)
{
	GameObject::Load(basic);
	if (!HasPending)
		return;
	HasPending = false;
	Load(Pending);
	Pending.Free();
}

void Weapon::Load(Structs::Weapon& r)
{
	CustomFree(AnimSuffix);
	AnimSuffix = r.animSuffix;
	r.animSuffix = nullptr;
	for (char* c = AnimSuffix; c && *c; ++c)
		*c = (char)std::tolower((unsigned char)*c);
	CustomFree(HolderName);
	HolderName = r.holderName;
	r.holderName = nullptr;

	MaxAmmo = Ammo = r.magazine;
	if (GetMetatype() == RocketLauncherMetatype)
		Ammo = 0;
	OwnerValueG = r.ownerValueG;
	AmmoType = r.ammoType;
	GiftType = r.giftType;
	AutoAim = r.autoAim != 0;
	TraceLength = r.traceLength;
	TraceWidth = r.traceWidth;
	OwnerValueE = r.ownerValueE;
	OwnerValueD = r.ownerValueD;
	HeadHitMultiplier = (float)r.headHitPercent * 0.01f;
	HeadHitRange = r.headHitRange;
	HeadHitRangeSight = r.headHitRangeSight;
	ImpactCycle = r.impactCycle;
	IronSightBonus = r.ironSightBonus;
	PlayerDamage = r.playerDamage;
	FalloffStart = r.falloffStart;
	FalloffEnd = r.falloffEnd;
	Pellets = r.pellets;
	ShootRange = r.shootRange;
	RecoilX = r.recoilX;
	RecoilY = r.recoilY;
	OwnerValueF = r.ownerValueF;
	MovementPenalty = (float)r.movementPenaltyPercent * 0.01f;
	TraceCycle = r.traceCycle;
	HeadHitFlag = r.headHitFlag != 0;
	WeaponId = r.weaponId;

	// the three band lists belong together: a band needs all three values
	int bands = r.thresholdCount;
	if (r.accuracyCount < bands)
		bands = r.accuracyCount;
	if (r.damageCount < bands)
		bands = r.damageCount;
	if (bands != r.thresholdCount || bands != r.accuracyCount || bands != r.damageCount)
		logger::error("Weapon %s: band lists of %d, %d and %d values; %d bands kept\n", Name ? Name : "",
			r.thresholdCount, r.accuracyCount, r.damageCount, bands);
	if (bands > MaxBands)
	{
		logger::error("Weapon %s: %d bands; the first %d kept\n", Name ? Name : "", bands, MaxBands);
		bands = MaxBands;
	}
	BandCount = bands;
	for (int i = 0; i < bands; ++i)
	{
		Thresholds[i] = r.thresholds[i];
		Accuracy[i] = r.accuracy[i];
		Damages[i] = r.damage[i];
	}
	MaxBandDistance = bands > 0 ? Thresholds[bands - 1] : 0;
	// a short modifier list leaves the missing factors at no change, a short stance table at 0
	for (int i = 0; i < 3; ++i)
		Modifiers[i] = i < r.modifierCount ? r.modifiers[i] : 100;
	static const int stanceOf[4] = {0, 2, 1, 3};
	for (int k = 0; k < 4; ++k)
		for (int i = 0; i < StanceEntries; ++i)
			Stance[stanceOf[k]][i] = i < r.stanceCount[k] ? r.stance[k][i] : 0;
	r.Free();

	for (int i = 0; i < ModelCount; ++i)
		if (Models[i] && Models[i]->root)
			SceneObject::CallRecursively(_DisableMuzzleLighting, nullptr, Models[i]->root);
	ConeRadius = (float)Stance[1][0];

	SetAnimPrefix(AnimPrefixSource);
	if (Owner)
		AppendAnimPrefix(Owner->AnimPrefixSource);
	AppendAnimPrefix(AnimSuffix);
	const bool arms = Owner && s_owner.GetFPArms && s_owner.GetFPArms(Owner);
	ShootAnims.ResolveAnims(arms ? "Shoot_fp" : "Shoot", *this);
	IdleAnims.ResolveAnims(arms ? "Idle_fp" : "Idle", *this);

	if (GetMetatype() == RifleMetatype && Owner && !Owner->IsMainCharacter())
		MaxAmmo = 30;
}

void Weapon::Initialize()
{
	GameObject::Initialize();
	scene::ISceneNode* root = Model ? Model->root : nullptr;
	if (OwnerIsPlayer() && root)
	{
		scene::ISceneNode* camera = nullptr;
		SceneObject::CallRecursively(findSightCamera, &camera, root);
		SightCamera = static_cast<scene::ICameraSceneNode*>(camera);
		if (SightCamera)
		{
			SightCamera->setNearValue(7.0f);
			SightCamera->setFarValue(6500.0f);
			UpVectorNode = FindDummy("UpVector");
		}
	}
	MuzzleNode = nullptr;
	if (root)
		SceneObject::CallRecursively(findMuzzle, &MuzzleNode, root);
	Holder = nullptr;
	if (HolderName && *HolderName && TheWorld && TheWorld->GetObjects())
		Holder = TheWorld->GetObjects()->GetGameObjectByPrefix(HolderName);
}

void Weapon::On3dObjectChanged()
{
	GameObject::On3dObjectChanged();
	MuzzleNode = nullptr;
	if (Model && Model->root)
		SceneObject::CallRecursively(findMuzzle, &MuzzleNode, Model->root);
}

void Weapon::OnObjectDeleted(GameObject* object)
{
	GameObject::OnObjectDeleted(object);
	if (Holder == object)
		Holder = nullptr;
}

bool Weapon::OwnerIsPlayer() const { return Owner && Owner->IsMainCharacter(); }

GameObject* Weapon::OwnerTarget() const
{
	if (!Owner)
		return nullptr;
	return s_owner.GetCurrentTarget ? s_owner.GetCurrentTarget(Owner) : Owner->GetTarget();
}

bool Weapon::IsReloadComplete() const
{
	if (Ammo >= MaxAmmo || !Owner)
		return true;
	const int reserve = s_owner.GetAmmo ? s_owner.GetAmmo(Owner, AmmoType) : 0;
	return reserve == 0;
}

void Weapon::Shoot()
{
	// a magazine read from a record may sit at the bottom of the range
	if (Ammo > INT_MIN)
		--Ammo;
	if (const int* t = OwnerStanceTable())
	{
		const float grown = ConeRadius + (float)t[4];
		ConeRadius = grown < (float)t[3] ? grown : (float)t[3];
	}
	MuzzleFlashTime = MuzzleFlashMs;
	++TraceCounter;
	// remote players never run dry here: their own device counts their rounds
	if (Owner && Owner->IsRemote())
		Ammo = 1;
}

int Weapon::GetOwnerCharacterStance() const
{
	if (!Owner)
		return 1;
	const bool crouched = s_owner.IsCrouched && s_owner.IsCrouched(Owner);
	return (crouched ? 0 : 1) + (HasCameraFocus() ? 2 : 0);
}

const int* Weapon::OwnerStanceTable() const
{
	if (!Owner || Owner->GetType() != TYPE_CHARACTER)
		return nullptr;
	return Stance[GetOwnerCharacterStance()];
}

void Weapon::UpdateConeRadius(int ms)
{
	const int* t = OwnerStanceTable();
	if (!t)
		return;
	const int entry = s_owner.IsWalking && s_owner.IsWalking(Owner)	  ? 1
					  : s_owner.IsRunning && s_owner.IsRunning(Owner) ? 2
																	  : 0;
	const float target = (float)t[entry];
	if (ConeRadius == target)
		return;
	const float step = (float)ms / 33.333332f * (float)t[5] * 0.01f;
	if (ConeRadius < target)
		ConeRadius = ConeRadius + step < target ? ConeRadius + step : target;
	else
		ConeRadius = ConeRadius - step > target ? ConeRadius - step : target;
}

float Weapon::GetDistanceToTarget() const
{
	const GameObject* target = OwnerTarget();
	return target ? distance(Owner, target) : -1.0f;
}

float Weapon::GetAccuracy() const
{
	if (!Owner || BandCount == 0)
		return 0;
	float d = GetDistanceToTarget();
	if (d > (float)MaxBandDistance)
		d = (float)MaxBandDistance;
	if (d < 0)
		return 0;
	int i = 0;
	while (i < BandCount - 1 && (float)Thresholds[i] < d)
		++i;
	float base;
	if (i == 0)
		base = (float)Accuracy[0];
	else
	{
		// threshold[i - 1] < d <= threshold[i]: the span is never 0
		const float p = (d - (float)Thresholds[i - 1]) * 100.0f / ((float)Thresholds[i] - (float)Thresholds[i - 1]);
		base = ((float)Accuracy[i] * p + (100.0f - p) * (float)Accuracy[i - 1]) / 100.0f;
	}
	// the modifiers come from the record: their sum is taken wide
	long long m = 0;
	if ((s_owner.IsCrouched && s_owner.IsCrouched(Owner)) ||
		(OwnerIsPlayer() && s_owner.IsInCoverSpot && s_owner.IsInCoverSpot(Owner)))
		m += (long long)Modifiers[1] - 100;
	if (s_owner.IsWalking && s_owner.IsWalking(Owner))
		m += (long long)Modifiers[0] - 100;
	else if (s_owner.IsRunning && s_owner.IsRunning(Owner))
		m += (long long)Modifiers[2] - 100;
	return base * (float)(m + 100) / 100.0f;
}

int Weapon::GetDamage() const
{
	if (Owner && Owner->GetType() == TYPE_CHARACTER && Owner->IsMainCharacter())
		// both come from the record: their sum must not wrap
		return core::clampToS32((long long)PlayerDamage + (HasCameraFocus() ? IronSightBonus : 0));
	if (BandCount == 0)
		return 0;
	if (BandCount == 1)
		return Damages[0];
	const float d = GetDistanceToTarget();
	for (int i = 1; i < BandCount; ++i)
		if ((float)Thresholds[i] > d)
			return Damages[i - 1];
	return Damages[BandCount - 1];
}

float Weapon::GetMCDamageMultiplierFromDistance(GameObject* target) const
{
	if (FalloffStart < 0 || !target || !Owner)
		return 1.0f;
	const float d = distance(target, Owner);
	if (d <= (float)FalloffStart)
		return 1.0f;
	if (d >= (float)FalloffEnd)
		return 0.0f;
	return 1.0f - (d - (float)FalloffStart) / ((float)FalloffEnd - (float)FalloffStart);
}

core::vector2df Weapon::GetRecoil(bool) const
{
	const long long r1 = std::rand(), r2 = std::rand();
	// a range of 0 leaves no draw: that axis does not kick
	const long long spanX = 2LL * RecoilX;
	const float x = spanX != 0 ? (float)(r1 % spanX - RecoilX) * 0.001f : 0.0f;
	const float y = RecoilY != 0 ? -(float)(r2 % RecoilY) * 0.001f : 0.0f;
	return core::vector2df(x, y);
}

bool Weapon::ShouldNextBulletTrace() const
{
	// a cycle of 0 would divide by zero: it traces every shot
	const int cycle = TraceCycle != 0 ? TraceCycle : 1;
	return TraceCounter % cycle == 0;
}

bool Weapon::ShouldNextBulletImpact() const { return ImpactCycle >= 1 && TraceCounter % ImpactCycle == 0; }

core::vector3df Weapon::GetBulletOrigin() const { return MuzzleNode ? MuzzleNode->getAbsolutePosition() : Position; }

void Weapon::PlayBulletTrace(const core::vector3df& target)
{
	BulletTraceManager* traces = TheWorld ? TheWorld->bulletTraces : nullptr;
	// without a muzzle the tracer leaves from the model's root; without a model there is none
	scene::ISceneNode* source = MuzzleNode ? MuzzleNode : Model ? Model->root : nullptr;
	if (!traces || !source)
		return;
	if (WeaponId != 2)
	{
		traces->PlayBulletTrace(source, target, TraceWidth, TraceLength);
		return;
	}
	const core::vector3df origin = GetBulletOrigin();
	core::vector3df forward = target - origin;
	if (forward.getLength() > 0)
		forward = forward.normalize() * 300.0f;
	const core::vector3df up(0, 25, 0);
	core::vector3df side = up.crossProduct(forward);
	if (side.getLength() > 0)
		side = side.normalize() * 25.0f;
	for (int i = 0; i < 6; ++i)
	{
		const float r1 = (float)(std::rand() % 200) * 0.01f - 1.0f;
		const float r2 = (float)(std::rand() % 200) * 0.01f - 1.0f;
		traces->PlayBulletTrace(source, origin + forward + side * r1 + up * r2, TraceWidth, TraceLength);
	}
}

bool Weapon::HasCameraFocus() const
{
	CustomSceneManager* scene = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	return SightCamera && scene && scene->getFinalActiveCamera() == SightCamera;
}

bool Weapon::IsInShootAnim() const
{
	if (!Model)
		return false;
	for (int i = 0; i < ShootAnims.GetCount(); ++i)
		if (ShootAnims.GetAnimId(i) == Model->currentAnimation && Model->currentAnimation != -1)
			return true;
	return false;
}

int Weapon::GetShootAnimLength() const
{
	const int id = ShootAnims.GetAnimId(0);
	return Model && id >= 0 ? Model->GetAnimLength(id) : 1;
}

void Weapon::SwitchToShootAnim()
{
	++ShootAnimsStarted;
	const int id = ShootAnims.GetAnimId();
	StateAnim = id;
	SwitchAnim(id, 0, true);
	AnimSpeed = 1.0f;
}

void Weapon::SwitchToDefaultAnim()
{
	if (IdleAnims.GetCount() > 0)
	{
		StateAnim = IdleAnims.GetAnimId();
		SwitchAnim(StateAnim, 0, true);
		return;
	}
	if (ShootAnims.GetCount() == 0)
		return;
	// the gun rests in the first pose of its shot
	StateAnim = ShootAnims.GetAnimId();
	SwitchAnim(StateAnim, 0, true);
	if (Model)
		Model->Update(1);
	StateAnim = -1;
	SwitchAnim(-1, 0, true);
}

void Weapon::AttachToOwner(const char* dummy)
{
	if (Holder)
	{
		AttachTo(Holder, dummy, nullptr, false);
		return;
	}
	if (!Owner || (Owner->State & STATE_SHARED_MODEL_LOST))
		return;
	GameObject* arms = s_owner.GetFPArms ? s_owner.GetFPArms(Owner) : nullptr;
	if (arms && s_owner.FPArmsHaveFocus && s_owner.FPArmsHaveFocus(arms))
	{
		AttachTo(arms, dummy, nullptr, true);
		return;
	}
	AttachTo(Owner, dummy, nullptr, Owner->IsMainCharacter());
}

void Weapon::Update(int dt)
{
	GameObject::Update(dt);
	if (!IsAttached() && AttachDummyName && *AttachDummyName)
		AttachToOwner(AttachDummyName);
	if (!MuzzleNode)
		return;
	if (MuzzleFlashTime > 0)
	{
		MuzzleNode->setVisible(true);
		MuzzleFlashTime = MuzzleFlashTime > dt ? MuzzleFlashTime - dt : 0;
	}
	else
		MuzzleNode->setVisible(false);
}

void Weapon::Synchronize3dObject()
{
	GameObject::Synchronize3dObject();
	if (!MuzzleNode || MuzzleNode->isVisible() || !OwnerIsPlayer() || !Model || !Model->root)
		return;
	// a hidden node's transformation is not updated: the bullet origin must stay current
	MuzzleNode->setVisible(true);
	Model->root->updateAbsolutePosition(true);
	MuzzleNode->setVisible(false);
}

void Weapon::UpdateAfterProcessedCamera()
{
	if (UpVectorNode && SightCamera)
		SightCamera->setUpVector(UpVectorNode->getAbsolutePosition() - SightCamera->getAbsolutePosition());
}

void Weapon::OverrideMCParameters(const MCParameters& p)
{
	if (p.playerDamage != KeepValue)
		PlayerDamage = p.playerDamage;
	if (p.falloffStart != KeepValue)
		FalloffStart = p.falloffStart;
	if (p.falloffEnd != KeepValue)
		FalloffEnd = p.falloffEnd;
	if (p.ironSightBonus != KeepValue)
		IronSightBonus = p.ironSightBonus;
	if (p.movementPenaltyPercent != KeepValue)
		MovementPenalty = (float)p.movementPenaltyPercent * 0.01f;
	if (p.stance)
		for (int k = 0; k < 4; ++k)
			for (int i = 0; i < StanceEntries; ++i)
				Stance[k][i] = p.stance[i];
}

bool Weapon::_DisableMuzzleLighting(scene::ISceneNode* node, void*)
{
	if (node->getName() && std::strncmp(node->getName(), "muzzle_", 7) == 0)
	{
		SceneObject::DisableLighting(node);
		SceneObject::SetAdditive(node);
	}
	return true;
}
