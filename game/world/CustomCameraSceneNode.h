#ifndef GAME_WORLD_CUSTOMCAMERASCENENODE_H_INCLUDED
#define GAME_WORLD_CUSTOMCAMERASCENENODE_H_INCLUDED

#include "engine/scene/CCameraSceneNode.h"
#include "game/graphics/CameraProjectionCorrecter.h"

//! The game's camera node: the field of view the game sets, a projection turned for the
//! landscape screen.
class CustomCameraSceneNode : public ruv::scene::CCameraSceneNode, private CameraProjectionCorrecter
{
public:
	CustomCameraSceneNode(ruv::s32 id, const ruv::core::vector3df& position, const ruv::core::vector3df& lookat);
	~CustomCameraSceneNode() override;

	ruv::f32 getFOV() const override;
	void setFOV(ruv::f32 fov) override;
	void recalculateProjectionMatrix() override;

	//! Switches the correction on with the camera's current field of view.
	void EnableProjectionCorrection();
};

#endif
