#ifndef RUV_MESH_IMESH_CACHE_H_INCLUDED
#define RUV_MESH_IMESH_CACHE_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace scene
{

class IMesh;
class IAnimatedMesh;

//! Registry of loaded and generated meshes under their file names (compared without letter case).
class IMeshCache : public virtual IReferenceCounted
{
public:
	virtual ~IMeshCache() {}
	virtual void addMesh(const char* filename, IAnimatedMesh* mesh) = 0;
	virtual void removeMesh(const IAnimatedMesh* mesh) = 0;
	virtual void removeMesh(const IMesh* mesh) = 0;
	virtual u32 getMeshCount() const = 0;
	virtual s32 getMeshIndex(const IAnimatedMesh* mesh) const = 0;
	virtual s32 getMeshIndex(const IMesh* mesh) const = 0;
	virtual IAnimatedMesh* getMeshByIndex(u32 index) = 0;
	virtual IAnimatedMesh* getMeshByFilename(const char* filename) = 0;
	virtual const char* getMeshFilename(u32 index) const = 0;
	virtual const char* getMeshFilename(const IAnimatedMesh* mesh) const = 0;
	virtual const char* getMeshFilename(const IMesh* mesh) const = 0;
	virtual bool setMeshFilename(u32 index, const char* filename) = 0;
	virtual bool setMeshFilename(const IAnimatedMesh* mesh, const char* filename) = 0;
	virtual bool setMeshFilename(const IMesh* mesh, const char* filename) = 0;
	virtual bool isMeshLoaded(const char* filename) = 0;
	virtual void clear() = 0;
	virtual void clearUnusedMeshes() = 0;
};

} // namespace scene
} // namespace ruv

#endif
