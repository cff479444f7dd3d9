#include "game/objects/Character.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "game/io/DataStream.h"
#include "game/world/CustomCameraSceneNode.h"
#include "game/world/SceneObject.h"

Character::Character(GameObject* owner, World& world) : GameObject(TYPE_CHARACTER, owner, world) {}

Character::Character(World* world) : GameObject(TYPE_CHARACTER, world) {}

Character::~Character()
{
	if (FirstPersonCamera)
	{
		FirstPersonCamera->remove();
		FirstPersonCamera->drop();
	}
}

bool Character::ReadCharacter(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in))
		return false;
	if (in.Remaining() < 3 * 4)
	{
		basic.Free();
		return false;
	}
	Faction = in.ReadInt();
	Health = in.ReadInt();
	PlayerFlag = in.ReadInt() != 0;
	return true;
}

void Character::Initialize()
{
	GameObject::Initialize();
	ruv::scene::ISceneManager* smgr = SceneObject::GetSceneManager();
	if (!PlayerFlag || FirstPersonCamera || !smgr)
		return;
	// the eye looks along +z from the character's head
	const ruv::core::vector3df eye = Position + ruv::core::vector3df(0, 50, 0);
	CustomCameraSceneNode* camera = new CustomCameraSceneNode(-1, eye, eye + ruv::core::vector3df(0, 0, 100));
	// the phone's screen is held sideways: the picture is turned as the portal culling expects
	camera->EnableProjectionCorrection();
	smgr->getRootSceneNode()->addChild(camera);
	camera->updateAbsolutePosition(false);
	// the character keeps its own reference: the scene may be cleared first
	FirstPersonCamera = camera;
}

void Character::SetMultiPlayerWeaponsAvailable(int playerClass, bool available)
{
	if (available)
		WeaponsClass = playerClass;
}

void Character::GoToCheckPoint()
{
	if (!CheckPointObject)
		return;
	SetPosition(CheckPointObject->GetPosition());
	if (FirstPersonCamera)
	{
		const ruv::core::vector3df eye = Position + ruv::core::vector3df(0, 50, 0);
		FirstPersonCamera->setPosition(eye);
		FirstPersonCamera->setTarget(eye + ruv::core::vector3df(0, 0, 100));
		FirstPersonCamera->updateAbsolutePosition(false);
	}
}

void Character::OnObjectDeleted(GameObject* object)
{
	GameObject::OnObjectDeleted(object);
	DropFromPerception(object);
	for (GameObject** field : {&CheckPointObject, &EnemyTarget, &GrenadeTarget})
		if (*field == object)
			*field = nullptr;
}
