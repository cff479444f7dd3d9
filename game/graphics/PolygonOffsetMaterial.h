#ifndef GAME_GRAPHICS_POLYGON_OFFSET_MATERIAL_H_INCLUDED
#define GAME_GRAPHICS_POLYGON_OFFSET_MATERIAL_H_INCLUDED

#include "engine/collada/CMaterial.h"

namespace ruv
{
namespace video
{
class IVideoDriver;
}
} // namespace ruv

//! An asset material drawn with a polygon offset: it gets the type id of an offset
//! renderer over its own type (made on first need) and the two offsets.
class PolygonOffsetMaterial : public ruv::collada::CMaterial
{
public:
	//! The driver is the engine device's (the application hands it on).
	PolygonOffsetMaterial(const ruv::collada::CColladaDatabase& database, const ruv::collada::SMaterial* source,
		ruv::collada::IRootSceneNode* root, ruv::f32 factor, ruv::f32 units, ruv::video::IVideoDriver* driver);
};

#endif
