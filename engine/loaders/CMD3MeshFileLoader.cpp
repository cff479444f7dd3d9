#include "engine/loaders/CMD3MeshFileLoader.h"

#include "engine/loaders/CAnimatedMeshMD3.h"

#include <cstring>

namespace ruv
{
namespace scene
{

bool CMD3MeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".md3");
}

IAnimatedMesh* CMD3MeshFileLoader::createMesh(io::IReadFile* file)
{
	CAnimatedMeshMD3* mesh = new (EMH_DEFAULT) CAnimatedMeshMD3();
	if (mesh->loadModelFile(0, file))
		return mesh;
	mesh->drop();
	return nullptr;
}

} // namespace scene
} // namespace ruv
