#include "game/objects/GameCamera.h"

#include "engine/scene/ESceneNodeTypes.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNode.h"
#include "game/io/DataStream.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

GameCamera::GameCamera(GameObject* owner, World& world) : GameCamera(&world) { Owner = owner; }

GameCamera::GameCamera(World* world) : GameObject(TYPE_CAMERA, world), Value(0), Camera(nullptr) {}

bool GameCamera::ReadGameCamera(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in) || in.Remaining() < 4)
		return false;
	Value = in.ReadInt();
	return true;
}

void GameCamera::Load(Structs::GameObjectBasic& record)
{
	GameObject::Load(record);
	FindCamera();
}

void GameCamera::FindCamera()
{
	ruv::scene::ISceneNode* found =
		Model && Model->root ? Model->root->getSceneNodeFromType(ruv::scene::ESNT_COLLADA_CAMERA) : nullptr;
	// a model without a camera node gives a camera object without camera
	Camera = dynamic_cast<ruv::scene::ICameraSceneNode*>(found);
	if (Camera)
	{
		Camera->setNearValue(7);
		Camera->setFarValue(6500);
	}
}

void GameCamera::On3dObjectChanged()
{
	// the node of the model given up may now serve another object: the new model's is taken
	// before the base synchronises
	FindCamera();
	GameObject::On3dObjectChanged();
}

void GameCamera::Initialize() { GameObject::Initialize(); }

void GameCamera::Update(int dt)
{
	GameObject::Update(dt);
	NeedsSync();
}

void GameCamera::Synchronize3dObject()
{
	SetVisible(true);
	GameObject::Synchronize3dObject();
	if (!Camera)
		return;
	// the camera's view follows its node's world transformation, current from the root down
	if (Model && Model->root)
		Model->root->updateAbsolutePosition(true);
	Camera->OnRegisterSceneNode();
}
