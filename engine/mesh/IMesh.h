#ifndef RUV_MESH_IMESH_H_INCLUDED
#define RUV_MESH_IMESH_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/ruvString.h"
#include "engine/video/EMaterialTypes.h"

namespace ruv
{
namespace video
{
class SMaterial;
} // namespace video

namespace scene
{

class IMeshBuffer;

//! A static mesh: a list of mesh buffers with a bounding box.
class IMesh : public virtual IReferenceCounted
{
public:
	virtual u32 getMeshBufferCount() const = 0;
	virtual IMeshBuffer* getMeshBuffer(u32 nr) const = 0;
	//! The buffer whose material equals the given one, or null.
	virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const = 0;
	virtual const core::aabbox3d<f32>& getBoundingBox() const = 0;
	virtual void setBoundingBox(const core::aabbox3d<f32>& box) = 0;
	virtual void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) = 0;
	virtual core::stringc getUserProperty() const { return core::stringc(); }
	virtual ~IMesh() {}
};

} // namespace scene
} // namespace ruv

#endif
