#include "engine/mesh/CMeshCache.h"

#include "engine/mesh/IAnimatedMesh.h"

namespace ruv
{
namespace scene
{

CMeshCache::~CMeshCache()
{
	clear();
}

void CMeshCache::addMesh(const char* filename, IAnimatedMesh* mesh)
{
	mesh->grab();
	MeshEntry e(filename);
	e.Name.makeLower();
	e.Mesh = mesh;
	Meshes.push_back(e);
}

void CMeshCache::removeAt(u32 index)
{
	Meshes[index].Mesh->drop();
	Meshes.erase(index);
}

void CMeshCache::removeMesh(const IAnimatedMesh* mesh)
{
	if (!mesh)
		return;
	const s32 i = findAnimated(mesh);
	if (i >= 0)
		removeAt((u32)i);
}

void CMeshCache::removeMesh(const IMesh* mesh)
{
	if (!mesh)
		return;
	const s32 i = findFrame(mesh);
	if (i >= 0)
		removeAt((u32)i);
}

u32 CMeshCache::getMeshCount() const
{
	return Meshes.size();
}

s32 CMeshCache::findAnimated(const IAnimatedMesh* mesh) const
{
	for (u32 i = 0; i < Meshes.size(); ++i)
		if (Meshes[i].Mesh == mesh)
			return (s32)i;
	return -1;
}

s32 CMeshCache::findFrame(const IMesh* mesh) const
{
	for (u32 i = 0; i < Meshes.size(); ++i)
		if (Meshes[i].Mesh && Meshes[i].Mesh->getMesh(0, 255, -1, -1) == mesh)
			return (s32)i;
	return -1;
}

s32 CMeshCache::getMeshIndex(const IAnimatedMesh* mesh) const
{
	return findAnimated(mesh);
}

s32 CMeshCache::getMeshIndex(const IMesh* mesh) const
{
	return findFrame(mesh);
}

IAnimatedMesh* CMeshCache::getMeshByIndex(u32 index)
{
	return index < Meshes.size() ? Meshes[index].Mesh : 0;
}

IAnimatedMesh* CMeshCache::getMeshByFilename(const char* filename)
{
	MeshEntry key(filename);
	key.Name.makeLower();
	Meshes.sort();
	if (Meshes.size() == 0)
		return 0;

	s32 low = 0;
	s32 high = (s32)Meshes.size() - 1;
	s32 middle = 0;
	do
	{
		middle = (low + high) >> 1;
		if (key < Meshes[middle])
			high = middle - 1;
		else
			low = middle + 1;
	} while ((key < Meshes[middle] || Meshes[middle] < key) && low <= high);

	if (!(key < Meshes[middle]) && !(Meshes[middle] < key))
		return Meshes[middle].Mesh;
	return 0;
}

const char* CMeshCache::getMeshFilename(u32 index) const
{
	return index < Meshes.size() ? Meshes[index].Name.c_str() : 0;
}

const char* CMeshCache::getMeshFilename(const IAnimatedMesh* mesh) const
{
	const s32 i = findAnimated(mesh);
	return i >= 0 ? Meshes[i].Name.c_str() : 0;
}

const char* CMeshCache::getMeshFilename(const IMesh* mesh) const
{
	const s32 i = findFrame(mesh);
	return i >= 0 ? Meshes[i].Name.c_str() : 0;
}

void CMeshCache::resort()
{
	// a copy built by appending carries a clear sorted flag, so sort() orders it
	core::array<MeshEntry> copy;
	copy.reallocate(Meshes.size());
	for (u32 i = 0; i < Meshes.size(); ++i)
		copy.push_back(Meshes[i]);
	copy.sort();
	Meshes = copy;
}

bool CMeshCache::renameAt(s32 index, const char* filename)
{
	if (index < 0 || (u32)index >= Meshes.size())
		return false;
	// the new name is kept as given, capitals included
	Meshes[index].Name = filename ? filename : "";
	resort();
	return true;
}

bool CMeshCache::setMeshFilename(u32 index, const char* filename)
{
	if (index >= Meshes.size())
		return false;
	return renameAt((s32)index, filename);
}

bool CMeshCache::setMeshFilename(const IAnimatedMesh* mesh, const char* filename)
{
	return renameAt(findAnimated(mesh), filename);
}

bool CMeshCache::setMeshFilename(const IMesh* mesh, const char* filename)
{
	return renameAt(findFrame(mesh), filename);
}

bool CMeshCache::isMeshLoaded(const char* filename)
{
	return getMeshByFilename(filename) != 0;
}

void CMeshCache::clear()
{
	for (u32 i = 0; i < Meshes.size(); ++i)
		Meshes[i].Mesh->drop();
	Meshes.clear();
}

void CMeshCache::clearUnusedMeshes()
{
	for (u32 i = 0; i < Meshes.size();)
	{
		if (Meshes[i].Mesh->getReferenceCount() == 1)
			removeAt(i);
		else
			++i;
	}
}

} // namespace scene
} // namespace ruv
