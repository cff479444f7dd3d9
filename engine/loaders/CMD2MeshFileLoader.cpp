#include "engine/loaders/CMD2MeshFileLoader.h"

#include "engine/loaders/CAnimatedMeshMD2.h"

#include <cstring>

namespace ruv
{
namespace scene
{

bool CMD2MeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".md2");
}

IAnimatedMesh* CMD2MeshFileLoader::createMesh(io::IReadFile* file)
{
	CAnimatedMeshMD2* mesh = new (EMH_DEFAULT) CAnimatedMeshMD2();
	if (mesh->loadFile(file))
		return mesh;
	mesh->drop();
	return nullptr;
}

} // namespace scene
} // namespace ruv
