#ifndef RUV_MESH_CMESH_CACHE_H_INCLUDED
#define RUV_MESH_CMESH_CACHE_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/mesh/IMeshCache.h"

namespace ruv
{
namespace scene
{

//! The mesh cache: entries kept sorted by name lazily, at the first lookup by name after an add.
class CMeshCache : public IMeshCache
{
public:
	~CMeshCache() override;

	void addMesh(const char* filename, IAnimatedMesh* mesh) override;
	void removeMesh(const IAnimatedMesh* mesh) override;
	void removeMesh(const IMesh* mesh) override;
	u32 getMeshCount() const override;
	s32 getMeshIndex(const IAnimatedMesh* mesh) const override;
	s32 getMeshIndex(const IMesh* mesh) const override;
	IAnimatedMesh* getMeshByIndex(u32 index) override;
	IAnimatedMesh* getMeshByFilename(const char* filename) override;
	const char* getMeshFilename(u32 index) const override;
	const char* getMeshFilename(const IAnimatedMesh* mesh) const override;
	const char* getMeshFilename(const IMesh* mesh) const override;
	bool setMeshFilename(u32 index, const char* filename) override;
	bool setMeshFilename(const IAnimatedMesh* mesh, const char* filename) override;
	bool setMeshFilename(const IMesh* mesh, const char* filename) override;
	bool isMeshLoaded(const char* filename) override;
	void clear() override;
	void clearUnusedMeshes() override;

	struct MeshEntry
	{
		MeshEntry() : Mesh(0) {}
		explicit MeshEntry(const char* name) : Name(name ? name : ""), Mesh(0) {}

		bool operator<(const MeshEntry& other) const { return Name < other.Name; }

		core::stringc Name;
		IAnimatedMesh* Mesh;
	};

private:
	s32 findAnimated(const IAnimatedMesh* mesh) const;
	s32 findFrame(const IMesh* mesh) const;
	void removeAt(u32 index);
	void resort();
	bool renameAt(s32 index, const char* filename);

	core::array<MeshEntry> Meshes;
};

} // namespace scene
} // namespace ruv

#endif
