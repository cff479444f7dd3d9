#include "game/objects/GameObject.h"

#include "engine/core/quaternion.h"
#include "engine/scene/ISceneNode.h"
#include "game/io/DataStream.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/GameObjectManager.h"
#include "game/sound/SoundManager.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{

//! Reads past a list of count integers; false when it cannot be in the data.
bool skipInts(DataStream& in)
{
	if (in.Remaining() < 4)
		return false;
	const int count = in.ReadInt();
	if (count < 0 || (long long)count * 4 > in.Remaining())
		return false;
	for (int i = 0; i < count; ++i)
		in.ReadInt();
	return true;
}

//! A text: its length, then its bytes; false when the length runs past the data. Kept in out
//! when given (null for length 0), else freed.
bool readText(DataStream& in, char** out = nullptr)
{
	if (in.Remaining() < 4)
		return false;
	const int length = in.ReadInt();
	if (length < 0 || length > in.Remaining())
		return false;
	if (length == 0)
		return true;
	char* text = (char*)CustomAlloc((unsigned)length + 1);
	if (!text)
		return false;
	in.Read(text, length);
	text[length] = 0;
	if (out)
		*out = text;
	else
		CustomFree(text);
	return true;
}

} // namespace

bool Structs::GameObjectBasic::Read(DataStream& in)
{
	std::memset(this, 0, sizeof(*this));
	// the fixed part alone takes 31 integers (text lengths and list counts included): a shorter
	// rest is a cut record
	if (in.Remaining() < 31 * 4)
		return false;
	// texts and lists move what follows them: each run of integers after one is checked again
	auto fits = [&in](int ints) { return in.Remaining() >= ints * 4; };
	type = in.ReadInt();
	if (!readText(in, &name) || !skipInts(in) || !fits(1))
		return false;
	altModelId = in.ReadInt();
	if (!readText(in) || !readText(in) || !skipInts(in) || !readText(in) || !fits(2))
		return false;
	damage = in.ReadInt();
	flags = in.ReadInt();
	if (!readText(in) || !skipInts(in) || !fits(5))
		return false;
	for (int i = 0; i < 4; ++i)
		in.ReadInt();
	modelId = in.ReadInt();
	if (!readText(in) || !fits(11))
		return false;
	in.ReadInt();
	for (int& v : position)
		v = in.ReadInt();
	for (int& v : rotation)
		v = in.ReadInt();
	for (int& v : scale)
		v = in.ReadInt();
	in.ReadInt();
	if (!readText(in) || !fits(1))
		return false;
	markerKind = in.ReadInt();
	return true;
}

GameObject::GameObject() : GameObject(TYPE_OBJECT, nullptr) {}

GameObject::GameObject(int type, World* world)
	: Previous(nullptr), Next(nullptr), Room(nullptr), Portal(nullptr), Model(nullptr), AttachedTo(nullptr),
	  Flags(0), State(0), NeedsSync(false), Type(type), Metatype(-1), Name(nullptr), DataFlags(0), TheWorld(world),
	  Owner(nullptr), Position(0, 0, 0), HalfSize(10, 10, 10), Visible(true), PlacedInLevel(true), SpawnTime(0),
	  LastUpdateTime(-1), ModelId(-1), Target(nullptr), User(nullptr), Rotation(0, 0, 0), LoopSound(-1)
{
}

GameObject::~GameObject() { CustomFree(Name); }

void GameObject::Load(Structs::GameObjectBasic& record)
{
	Type = record.type;
	CustomFree(Name);
	Name = record.name;
	record.name = nullptr;
	DataFlags = (unsigned)record.flags;
	Flags = DataFlags;
	ModelId = record.modelId;
	Position = ruv::core::vector3df((float)record.position[0], (float)record.position[1], (float)record.position[2]);
	// the record's degrees, turned with the float value of pi
	Rotation = ruv::core::vector3df((float)record.rotation[0], (float)record.rotation[1], (float)record.rotation[2]) *
		3.1415927f / 180.0f;
}

void GameObject::SetName(const char* name)
{
	CustomFree(Name);
	Name = nullptr;
	if (!name)
		return;
	const size_t n = std::strlen(name);
	Name = (char*)CustomAlloc((unsigned)n + 1);
	if (Name)
		std::memcpy(Name, name, n + 1);
}

void GameObject::Synchronize3dObject()
{
	ruv::scene::ISceneNode* root = Model ? Model->root : nullptr;
	if (root)
	{
		root->setVisible(Visible);
		if (!AttachedTo)
		{
			// R = qx (qz qy), each half-angle quaternion normalised when it is not exactly unit
			auto axis = [](float angle, int which) {
				const float s = (float)std::sin((double)angle / 2), c = (float)std::cos((double)angle / 2);
				ruv::core::quaternion q(which == 0 ? s : 0, which == 1 ? s : 0, which == 2 ? s : 0, c);
				if (q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W != 1.0f)
					q.normalize();
				return q;
			};
			const ruv::core::quaternion r = axis(Rotation.X, 0) * (axis(Rotation.Z, 2) * axis(Rotation.Y, 1));
			root->setPosition(Position);
			root->setRotation(r);
			root->updateAbsolutePosition(false);
		}
	}
	State &= ~STATE_NEEDS_SYNC3D;
}

void GameObject::Update(int)
{
	LastUpdateTime = TheWorld ? TheWorld->GetTime() : 0;
}

void GameObject::Unspawn()
{
	State |= STATE_UNSPAWNED;
	State &= ~STATE_UNSPAWN_REQUESTED;
}

void GameObject::Respawn()
{
	State &= ~(STATE_UNSPAWNED | STATE_UNSPAWN_REQUESTED | STATE_RESPAWN_REQUESTED);
	Flags = DataFlags | (Flags & FLAG_SHOOTABLE);
	SpawnTime = TheWorld ? TheWorld->GetTime() : 0;
	MarkForSync();
}

void GameObject::OnObjectDeleted(GameObject* object)
{
	if (AttachedTo == object)
		AttachedTo = nullptr;
	if (Owner == object)
		Owner = nullptr;
	if (Target == object)
		Target = nullptr;
	if (User == object)
		User = nullptr;
}

void GameObject::Activate(GameObject* user, bool on)
{
	if (on != ((Flags & FLAG_ACTIVE) != 0))
	{
		MarkForSync();
		if (Room)
			Room->Activate(this);
	}
	if (on)
		Flags |= FLAG_ACTIVE;
	else
		Flags &= ~FLAG_ACTIVE;
	User = user;
}

void GameObject::ProcessScriptInstruction(int, int) {}

bool GameObject::IsOrIsOwnedByMainCharacter() const
{
	for (const GameObject* o = this; o; o = o->Owner)
		if (o->IsMainCharacter())
			return true;
	return false;
}

GameObject* GameObject::GetTargetByName(const char* name)
{
	if (!name || !name[0] || name[0] == '0')
		return nullptr;
	if (std::strcmp(name, "owner") == 0)
		return Owner;
	if (std::strcmp(name, "user") == 0)
		return User;
	return TheWorld && TheWorld->GetObjects() ? TheWorld->GetObjects()->GetGameObjectByName(name) : nullptr;
}

void GameObject::SetTargetByName(const char* name)
{
	if (name && name[0])
		Target = GetTargetByName(name);
}

void GameObject::PlaySound(int id, bool loop, bool anyDistance)
{
	SoundManager* sound = SoundManager::s_instance;
	if (!sound || (TheWorld && TheWorld->cutsceneSkip))
		return;
	if ((Flags & FLAG_SOUND_2D) || IsOrIsOwnedByMainCharacter())
		sound->PlayEx(id, nullptr, loop, 1.0f, 1.0f, 0, false);
	else
		sound->PlayEx(id, &Position, loop, 1.0f, 1.0f, 0, anyDistance);
	if (loop)
		LoopSound = id;
}

void GameObject::StopSound(int id)
{
	if (SoundManager::s_instance)
		SoundManager::s_instance->Stop(id, 0);
	if (LoopSound == id)
		LoopSound = -1;
}

void GameObject::PlayStepSound()
{
	// local objects make no step sound; the other players' characters do
	if (!(Flags & FLAG_REMOTE))
		return;
	SoundManager* sound = SoundManager::s_instance;
	if (!sound || (TheWorld && TheWorld->cutsceneSkip))
		return;
	const int id = FirstStepSound + std::rand() % 4;
	const bool flat = (Flags & FLAG_SOUND_2D) || IsOrIsOwnedByMainCharacter();
	sound->PlayEx(id, flat ? nullptr : &Position, false, 1.0f, 1.0f, 0, false);
}

void GameObject::DetachOwnedObjects()
{
	if (!TheWorld || !TheWorld->GetObjects())
		return;
	for (GameObject* o = TheWorld->GetObjects()->GetHead(); o; o = o->Next)
		if (o->AttachedTo == this)
			o->Detach(true);
}

int GameObject::GetLifeTime() const
{
	const int now = TheWorld ? TheWorld->GetTime() : 0;
	// a spawn "in the future" (time restored at a checkpoint) counts as just spawned
	return now > SpawnTime ? now - SpawnTime : 0;
}

int GameObject::GetTimeSinceLastUpdate() const
{
	const int now = TheWorld ? TheWorld->GetTime() : 0;
	return LastUpdateTime < 0 ? now + 1 : now - LastUpdateTime;
}

bool GameObject::WasUpdatedLastFrame() const
{
	return TheWorld && LastUpdateTime >= 0 && LastUpdateTime >= TheWorld->GetPreviousTime();
}

void GameObject::GetBoundingVolume(ruv::core::aabbox3df& box) const
{
	box = ruv::core::aabbox3df(Position - HalfSize, Position + HalfSize);
}

bool GameObject::CollideSelf(const ruv::core::vector3df& start, const ruv::core::vector3df& dir, float& distance,
	ruv::core::vector3df& point) const
{
	ruv::core::aabbox3df box;
	GetBoundingVolume(box);
	// slab test of the segment start .. start + dir against the box
	float t0 = 0, t1 = 1;
	const float s[3] = {start.X, start.Y, start.Z}, d[3] = {dir.X, dir.Y, dir.Z};
	const float lo[3] = {box.minCorner.X, box.minCorner.Y, box.minCorner.Z}, hi[3] = {box.maxCorner.X, box.maxCorner.Y, box.maxCorner.Z};
	for (int a = 0; a < 3; ++a)
	{
		if (d[a] == 0)
		{
			if (s[a] < lo[a] || s[a] > hi[a])
				return false;
			continue;
		}
		float ta = (lo[a] - s[a]) / d[a], tb = (hi[a] - s[a]) / d[a];
		if (ta > tb)
			std::swap(ta, tb);
		t0 = ta > t0 ? ta : t0;
		t1 = tb < t1 ? tb : t1;
		if (t0 > t1)
			return false;
	}
	point = start + dir * t0;
	distance = dir.getLength() * t0;
	return true;
}
