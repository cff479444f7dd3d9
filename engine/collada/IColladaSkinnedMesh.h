#ifndef RUV_COLLADA_ICOLLADASKINNEDMESH_H_INCLUDED
#define RUV_COLLADA_ICOLLADASKINNEDMESH_H_INCLUDED

#include "engine/mesh/IMesh.h"

namespace ruv
{
namespace collada
{

//! A skinned asset mesh: skinned on the CPU while skinning is enabled.
class IColladaSkinnedMesh : public scene::IMesh
{
public:
	//! Ignored by a modular skinned mesh while its skin switch is clear.
	virtual void setIsSkinningEnabled(bool enabled) = 0;
	virtual bool isSkinningEnabled() const = 0;
	//! Whether the mesh follows setIsSkinningEnabled.
	virtual bool isSkinSwitchEnabled() const = 0;
};

} // namespace collada
} // namespace ruv

#endif
