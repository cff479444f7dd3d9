#include "engine/loaders/CBSPMeshFileLoader.h"

#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/CQ3LevelMesh.h"

#include <cstring>

namespace ruv
{
namespace scene
{

CBSPMeshFileLoader::CBSPMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs) : FileSystem(fs), SceneManager(smgr)
{
	if (FileSystem)
		FileSystem->grab();
}

CBSPMeshFileLoader::~CBSPMeshFileLoader()
{
	if (FileSystem)
		FileSystem->drop();
}

bool CBSPMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && (std::strstr(filename, ".bsp") || std::strstr(filename, ".shader"));
}

IAnimatedMesh* CBSPMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	// a file without a name is neither a level nor a script
	const c8* name = file->getFileName();
	if (!name)
		return nullptr;

	if (std::strstr(name, ".bsp"))
	{
		CQ3LevelMesh* q = new (EMH_DEFAULT) CQ3LevelMesh(FileSystem, SceneManager);
		q->getShader("scripts/models.shader", true);
		q->getShader("scripts/liquid.shader", true);
		if (q->loadFile(file))
			return q;
		q->drop();
	}
	if (std::strstr(name, ".shader"))
	{
		CQ3LevelMesh* q = new (EMH_DEFAULT) CQ3LevelMesh(FileSystem, SceneManager);
		q->getShader(name, true);
		return q;
	}
	return nullptr;
}

} // namespace scene
} // namespace ruv
