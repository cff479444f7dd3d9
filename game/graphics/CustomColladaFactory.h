#ifndef GAME_GRAPHICS_CUSTOMCOLLADAFACTORY_H_INCLUDED
#define GAME_GRAPHICS_CUSTOMCOLLADAFACTORY_H_INCLUDED

#include "engine/collada/CColladaFactory.h"

//! How the game's asset files become engine objects: "_offset" materials drawn
//! with the level's polygon offset, "_alphatest" materials alpha-tested, the
//! loading screen refreshed per node, and asset cameras corrected for the
//! landscape screen.
class CustomColladaFactory : public ruv::collada::CColladaFactory
{
public:
	void setPolygonOffset(float factor, float units);

	ruv::collada::CMaterial* createMaterial(const ruv::collada::CColladaDatabase& db,
		ruv::collada::SMaterial* material, ruv::collada::IRootSceneNode* root) override;
	ruv::scene::ISceneNode* createNode(const ruv::collada::CColladaDatabase& db, ruv::collada::SNode* node) override;
	ruv::IColladaMesh* createSkin(const ruv::collada::CColladaDatabase& db, ruv::collada::SController* controller,
		ruv::collada::Ref names, ruv::collada::IRootSceneNode* root) override;
	ruv::scene::ISceneNode* createCameraNode(
		const ruv::collada::CColladaDatabase& db, ruv::collada::SCamera* camera) override;

	//! Whether name ends with suffix (its first occurrence ends at the name's end).
	static bool EndsWith(const char* name, const char* suffix);

	float polygonOffsetFactor = -1.0f;
	float polygonOffsetUnits = -5.0f;

	//! The factory of every asset database the game opens.
	static CustomColladaFactory factory;
};

#endif
