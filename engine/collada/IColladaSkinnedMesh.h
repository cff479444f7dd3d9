#ifndef RUV_COLLADA_ICOLLADASKINNEDMESH_H_INCLUDED
#define RUV_COLLADA_ICOLLADASKINNEDMESH_H_INCLUDED

#include "engine/collada/CColladaMesh.h"

namespace ruv
{
namespace collada
{

//! A skinned asset mesh: skinned on the CPU while skinning is enabled, into
//! whatever position and normal arrays its buffers hold at the time.
class IColladaSkinnedMesh : public IColladaMesh
{
public:
	explicit IColladaSkinnedMesh(const CColladaDatabase& db) : IColladaMesh(db), SkinningEnabled(true) {}

	//! Gives the buffer's scratch positions back to the driver and clears the
	//! buffer's position and normal arrays and the prepared flag.
	void releaseProcessBuffer(video::IVideoDriver* driver, u32 bufferIndex) override;
	//! Blends the vertices of one buffer into its current position (and normal) arrays.
	virtual void skin(u32 bufferIndex) = 0;
	virtual void setIsSkinningEnabled(bool enabled) { SkinningEnabled = enabled; }
	virtual bool isSkinningEnabled() const { return SkinningEnabled; }
	//! Whether the buffers hold processed vertices, so that the skin switch takes
	//! effect (a modular mesh ignores it otherwise).
	virtual bool isSkinSwitchEnabled() const { return Prepared; }

protected:
	bool SkinningEnabled;
};

} // namespace collada
} // namespace ruv

#endif
