#ifndef RUV_MESH_IANIMATED_MESH_H_INCLUDED
#define RUV_MESH_IANIMATED_MESH_H_INCLUDED

#include "engine/mesh/IMesh.h"

namespace ruv
{
namespace scene
{

//! The file format an animated mesh came from.
enum E_ANIMATED_MESH_TYPE
{
	EAMT_UNKNOWN = 0,
	EAMT_MD2,
	EAMT_MD3,
	EAMT_OBJ,
	EAMT_BSP,
	EAMT_3DS,
	EAMT_MY3D,
	EAMT_LMTS,
	EAMT_CSM,
	EAMT_OCT,
	EAMT_SKINNED = 10
};

//! A list of static meshes, one per frame.
class IAnimatedMesh : public IMesh
{
public:
	virtual u32 getFrameCount() const = 0;
	virtual IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) = 0;
	virtual E_ANIMATED_MESH_TYPE getMeshType() const { return EAMT_UNKNOWN; }
	core::stringc getUserProperty() const override { return UserProperty; }

	core::stringc UserProperty;
};

} // namespace scene
} // namespace ruv

#endif
