// The scene manager's built-in mesh loaders and mesh writers, made from the classes of this area.
#include "engine/scene/CSceneManager.h"

#include "engine/loaders/C3DSMeshFileLoader.h"
#include "engine/loaders/CB3DMeshFileLoader.h"
#include "engine/loaders/CBSPMeshFileLoader.h"
#include "engine/loaders/CCSMLoader.h"
#include "engine/loaders/CColladaBinaryFileLoader.h"
#include "engine/loaders/CColladaMeshWriter.h"
#include "engine/loaders/CDMFLoader.h"
#include "engine/loaders/CLMTSMeshFileLoader.h"
#include "engine/loaders/CMD2MeshFileLoader.h"
#include "engine/loaders/CMD3MeshFileLoader.h"
#include "engine/loaders/CMS3DMeshFileLoader.h"
#include "engine/loaders/CMY3DMeshFileLoader.h"
#include "engine/loaders/COBJMeshFileLoader.h"
#include "engine/loaders/COCTLoader.h"
#include "engine/loaders/COgreMeshFileLoader.h"
#include "engine/loaders/CRuvMeshFileLoader.h"
#include "engine/loaders/CRuvMeshWriter.h"
#include "engine/loaders/CSTLMeshFileLoader.h"
#include "engine/loaders/CSTLMeshWriter.h"
#include "engine/loaders/CXMeshFileLoader.h"

namespace ruv
{
namespace scene
{

void CSceneManager::addStockMeshLoaders()
{
	// in this order; the last is asked first
	IMeshLoader* loaders[] = {
		new (EMH_DEFAULT) CRuvMeshFileLoader(this, FileSystem),
		new (EMH_DEFAULT) CBSPMeshFileLoader(this, FileSystem),
		new (EMH_DEFAULT) CMD2MeshFileLoader(),
		new (EMH_DEFAULT) CMS3DMeshFileLoader(Driver),
		new (EMH_DEFAULT) C3DSMeshFileLoader(this, FileSystem),
		new (EMH_DEFAULT) CXMeshFileLoader(this, FileSystem),
		new (EMH_DEFAULT) COCTLoader(this, FileSystem),
		new (EMH_DEFAULT) CCSMLoader(this, FileSystem),
		new (EMH_DEFAULT) CLMTSMeshFileLoader(FileSystem, Driver, Parameters),
		new (EMH_DEFAULT) CMY3DMeshFileLoader(this, FileSystem),
		new (EMH_DEFAULT) CColladaBinaryFileLoader(this, FileSystem),
		new (EMH_DEFAULT) CDMFLoader(this, FileSystem),
		new (EMH_DEFAULT) COgreMeshFileLoader(FileSystem, Driver),
		new (EMH_DEFAULT) COBJMeshFileLoader(this, FileSystem),
		new (EMH_DEFAULT) CMD3MeshFileLoader(),
		new (EMH_DEFAULT) CB3DMeshFileLoader(this),
		new (EMH_DEFAULT) CSTLMeshFileLoader(),
	};
	for (IMeshLoader* loader : loaders)
		MeshLoaderList.push_back(loader);
}

IMeshWriter* CSceneManager::createMeshWriter(EMESH_WRITER_TYPE type)
{
	switch (type)
	{
	case EMWT_RUV_MESH:
		return new (EMH_DEFAULT) CRuvMeshWriter(Driver, FileSystem);
	case EMWT_STL:
		return new (EMH_DEFAULT) CSTLMeshWriter(this);
	case EMWT_COLLADA:
		return new (EMH_DEFAULT) CColladaMeshWriter(Driver, FileSystem);
	default:
		return nullptr;
	}
}

} // namespace scene
} // namespace ruv
