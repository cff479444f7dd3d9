#ifndef RUV_COLLADA_ICOLLADASKINNEDMESH_H_INCLUDED
#define RUV_COLLADA_ICOLLADASKINNEDMESH_H_INCLUDED

#include "engine/collada/CColladaMesh.h"

namespace ruv
{
namespace collada
{

//! A skinned asset mesh: skinned on the CPU while skinning is enabled.
class IColladaSkinnedMesh : public IColladaMesh
{
public:
	explicit IColladaSkinnedMesh(const CColladaDatabase& db) : IColladaMesh(db) {}

	//! Ignored by a modular skinned mesh while its skin switch is clear.
	virtual void setIsSkinningEnabled(bool enabled) = 0;
	virtual bool isSkinningEnabled() const = 0;
	//! Whether the mesh follows setIsSkinningEnabled.
	virtual bool isSkinSwitchEnabled() const = 0;
};

} // namespace collada
} // namespace ruv

#endif
