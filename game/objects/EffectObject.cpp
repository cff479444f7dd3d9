#include "game/objects/EffectObject.h"

#include "game/io/DataStream.h"
#include "game/io/FileManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/ParticleSystem.h"
#include "game/world/ParticleSystemManager.h"
#include "game/world/World.h"

#include <cstring>

EffectObject::EffectObject(GameObject* owner, World& world) : EffectObject(&world) { Owner = owner; }

EffectObject::EffectObject(World* world)
	: GameObject(TYPE_EFFECT, world), ParticleResource(-1), TimeToLive(0), System(nullptr)
{
}

EffectObject::~EffectObject()
{
	if (System)
	{
		// the effect outlives the object and dies out by itself
		System->Kill();
		System->drop();
	}
}

bool EffectObject::ReadEffect(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in) || in.Remaining() < 2 * 4)
		return false;
	ParticleResource = in.ReadInt();
	TimeToLive = in.ReadInt();
	return true;
}

void EffectObject::Initialize() { GameObject::Initialize(); }

void EffectObject::Activate(GameObject* by, bool on)
{
	GameObject::Activate(by, on);
	if (!on)
	{
		// a time to live of 0 would mean no limit to the particle system: stopping it lets it die out
		if (System && System->GetNode())
			System->Kill();
		return;
	}
	const char* path = FileManager::s_mgr && ParticleResource != -1 ? FileManager::s_mgr->_GetDvdName(ParticleResource)
																		 : nullptr;
	CustomSceneManager* scene = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	if (!path || !scene)
		return;
	// the game's file system opens a resource by its file name, without folders
	const char* slash = std::strrchr(path, '/');
	const char* file = slash ? slash + 1 : path;
	ParticleSystem* made =
		ParticleSystemManager::GetParticleSystemManager()->CreateParticleSytem(file, scene->GetAlwaysRenderNode());
	// an earlier effect is left to its own time to live
	if (System)
		System->drop();
	System = made;
	if (!System)
		return;
	System->grab();
	if (System->GetNode())
	{
		System->SetPosition(Position);
		System->SetRotation(Rotation);
		System->SetTimeToLive((float)TimeToLive);
	}
}

void EffectObject::Update(int dt) { GameObject::Update(dt); }

void EffectObject::Synchronize3dObject()
{
	GameObject::Synchronize3dObject();
	if (System && System->GetNode())
		System->SetPosition(Position);
}
