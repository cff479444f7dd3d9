#ifndef GAME_OBJECTS_GAMECAMERA_H_INCLUDED
#define GAME_OBJECTS_GAMECAMERA_H_INCLUDED

#include "game/objects/GameObject.h"

namespace ruv
{
namespace scene
{
class ICameraSceneNode;
}
} // namespace ruv

//! A scripted camera: its model holds the asset camera node that cutscenes and scripts make the
//! view. Its record is the basic one, then one integer it keeps for others.
class GameCamera : public GameObject
{
public:
	GameCamera(GameObject* owner, World& world);
	explicit GameCamera(World* world = nullptr);

	//! The basic record, then the integer.
	bool ReadGameCamera(DataStream& in, Structs::GameObjectBasic& basic);
	//! The base record; the camera is the first asset camera node below the model's root.
	void Load(Structs::GameObjectBasic& record) override;
	void Initialize() override;
	void Update(int dt) override;
	//! Visible, placed with its model, then the camera registers for the frame.
	void Synchronize3dObject() override;
	//! A model taken again from the level's shared models holds a camera node of its own.
	void On3dObjectChanged() override;

	ruv::scene::ICameraSceneNode* GetCamera() const { return Camera; }

	//! the record's integer, not used by the camera itself
	int Value;

private:
	//! The first asset camera node below the model's root, set up as the view; null without.
	void FindCamera();

	ruv::scene::ICameraSceneNode* Camera;
};

#endif
