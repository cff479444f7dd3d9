#ifndef GAME_GRAPHICS_CAMERAPROJECTIONCORRECTER_H_INCLUDED
#define GAME_GRAPHICS_CAMERAPROJECTIONCORRECTER_H_INCLUDED

namespace ruv
{
namespace scene
{
class CCameraSceneNode;
}
} // namespace ruv

//! Turns a camera's projection by -90 degrees for the screen held in landscape,
//! with the field of view the game asked for divided by the aspect ratio.
class CameraProjectionCorrecter
{
public:
	void OnSetFOV(float fov);
	//! Runs after the engine camera has built its projection.
	void OnRecalculateProjectionMatrix(ruv::scene::CCameraSceneNode* camera);

	//! False while a correction runs: the nested recalculation must not correct again.
	bool active = true;
	//! The field of view the camera is meant to have, radians.
	float fov = 0.8975979f;
};

#endif
