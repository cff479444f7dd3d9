#include "engine/loaders/CColladaBinaryFileLoader.h"

#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/CSceneNodeAnimator.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"

#include <cstring>

namespace ruv
{
namespace scene
{

CColladaBinaryFileLoader::CColladaBinaryFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
	: SceneManager(smgr), FileSystem(fs)
{
	setDebugName("CColladaFileLoader");
}

bool CColladaBinaryFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".bdae");
}

IAnimatedMesh* CColladaBinaryFileLoader::createMesh(io::IReadFile* file)
{
	collada::CResFileManager* cache = collada::CResFileManager::s_Inst;
	collada::CResFile* loaded = cache ? cache->load(file, false, nullptr, false) : nullptr;
	const collada::CColladaDatabase db(loaded, &collada::CColladaDatabase::DefaultFactory);
	ISceneNode* scene = db.constructScene();
	collada::CSceneNodeAnimator* animator = scene ? db.constructAnimator() : nullptr;
	if (scene)
	{
		if (animator)
			scene->addAnimator(animator);
		if (SceneManager && SceneManager->getRootSceneNode())
			SceneManager->getRootSceneNode()->addChild(scene);
		scene->drop();
	}
	if (animator)
		animator->drop();
	return nullptr;
}

} // namespace scene

namespace collada
{
s32 ConvertMAX2BDAE(const c8*, const c8*) { return -1; }
s32 ConvertDAE2BDAE(const c8*, const c8*) { return -1; }
} // namespace collada

} // namespace ruv
