#ifndef GAME_GRAPHICS_CUSTOMCOLLADACAMERASCENENODE_H_INCLUDED
#define GAME_GRAPHICS_CUSTOMCOLLADACAMERASCENENODE_H_INCLUDED

#include "engine/collada/CCameraSceneNode.h"
#include "game/graphics/CameraProjectionCorrecter.h"

//! An asset camera whose projection is corrected for the landscape screen; its
//! field of view reads as the one the game set, not the one projected.
class CustomColladaCameraSceneNode : public ruv::collada::CCameraSceneNode, private CameraProjectionCorrecter
{
public:
	CustomColladaCameraSceneNode(const ruv::collada::CColladaDatabase& db, ruv::collada::SCamera& camera);
	~CustomColladaCameraSceneNode() override;

	ruv::f32 getFOV() const override;
	void setFOV(ruv::f32 fov) override;
	void recalculateProjectionMatrix() override;

	//! The field of view the engine camera projects with.
	ruv::f32 getEngineFOV() const { return ruv::scene::CCameraSceneNode::getFOV(); }

	using CameraProjectionCorrecter::OnSetFOV;
};

#endif
