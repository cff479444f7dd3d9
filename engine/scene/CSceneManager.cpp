#include "engine/scene/CSceneManager.h"

#include "engine/collada/CColladaDatabase.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/mesh/CGeometryCreator.h"
#include "engine/mesh/CMeshCache.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/os/ICursorControl.h"
#include "engine/os/os.h"
#include "engine/scene/CCameraSceneNode.h"
#include "engine/scene/CDummyTransformationSceneNode.h"
#include "engine/scene/CEmptySceneNode.h"
#include "engine/scene/CLightSceneNode.h"
#include "engine/scene/IMeshLoader.h"
#include "engine/scene/IMeshWriter.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/scene/ISceneNodeFactory.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SMaterial.h"
#include "engine/xml/CAttributes.h"

#include <cstring>

namespace ruv
{
namespace scene
{

CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
	IMeshCache* cache, gui::IGUIEnvironment* guiEnvironment)
	: ISceneNode(nullptr, nullptr, -1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
	  Driver(driver), FileSystem(fs), GUIEnvironment(guiEnvironment), CursorControl(cursorControl),
	  CollisionManager(nullptr), ActiveCamera(nullptr), ShadowColor(150, 0, 0, 0), AmbientLight(0.f, 0.f, 0.f, 0.f),
	  Parameters(new (EMH_DEFAULT) io::CAttributes()), MeshCache(cache), CurrentRendertime(ESNRP_NONE),
	  SceneElementName(L"ruv_scene"), NodeElementName(L"node"), NodeTypeAttributeName(L"type"),
	  CullingEnabled(true), SceneTime(0.f), RegisterTransparentAsSolid(false)
{
	SceneManager = this;
	if (Driver)
		Driver->grab();
	if (FileSystem)
		FileSystem->grab();
	if (CursorControl)
		CursorControl->grab();
	if (GUIEnvironment)
		GUIEnvironment->grab();
	if (MeshCache)
		MeshCache->grab();
	else
		MeshCache = new (EMH_DEFAULT) CMeshCache();

	createCollisionManager();
	addStockMeshLoaders();
	registerStockFactories();
}

CSceneManager::~CSceneManager()
{
	clearDeletionList();

	if (FileSystem)
		FileSystem->drop();
	if (CursorControl)
		CursorControl->drop();
	if (CollisionManager)
		CollisionManager->drop();
	if (GUIEnvironment)
		GUIEnvironment->drop();
	FileSystem = nullptr;
	CursorControl = nullptr;
	CollisionManager = nullptr;
	GUIEnvironment = nullptr;

	for (u32 i = 0; i < MeshLoaderList.size(); ++i)
		MeshLoaderList[i]->drop();
	MeshLoaderList.clear();

	setActiveCamera(nullptr);

	if (MeshCache)
		MeshCache->drop();
	MeshCache = nullptr;

	for (u32 i = 0; i < SceneNodeFactoryList.size(); ++i)
		SceneNodeFactoryList[i]->drop();
	SceneNodeFactoryList.clear();
	for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size(); ++i)
		SceneNodeAnimatorFactoryList[i]->drop();
	SceneNodeAnimatorFactoryList.clear();

	// nodes can still reach the driver while the tree is taken down
	removeAll();
	removeAnimators();

	Parameters->drop();
	if (Driver)
		Driver->drop();
}

// --- meshes

IAnimatedMesh* CSceneManager::getMesh(const c8* filename)
{
	if (!filename)
		return nullptr;
	if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(filename))
		return cached;
	io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : nullptr;
	if (!file)
	{
		os::Printer::log("Could not load mesh, because file could not be opened.", filename, ELL_ERROR);
		return nullptr;
	}
	IAnimatedMesh* mesh = getMesh(file);
	file->drop();
	return mesh;
}

IAnimatedMesh* CSceneManager::getMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	const c8* name = file->getFileName();
	if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(name))
		return cached;

	core::stringc lowerName(name);
	lowerName.makeLower();

	// the last registered loader is asked first
	IAnimatedMesh* mesh = nullptr;
	for (s32 i = (s32)MeshLoaderList.size() - 1; i >= 0 && !mesh; --i)
	{
		if (!MeshLoaderList[i]->isALoadableFileExtension(lowerName.c_str()))
			continue;
		file->seek(0, false);
		mesh = MeshLoaderList[i]->createMesh(file);
	}

	if (!mesh)
	{
		os::Printer::log("Could not load mesh, file format seems to be unsupported", name, ELL_ERROR);
		return nullptr;
	}
	MeshCache->addMesh(name, mesh);
	mesh->drop();
	os::Printer::log("Loaded mesh", name, ELL_INFORMATION);
	return mesh;
}

ISceneNode* CSceneManager::loadColladaScene(const c8* filename)
{
	io::IReadFile* file = (FileSystem && filename) ? FileSystem->createAndOpenFile(filename) : nullptr;
	if (!file)
	{
		os::Printer::log("Could not load mesh, because file could not be opened.", filename, ELL_ERROR);
		return nullptr;
	}
	ISceneNode* node = loadColladaScene(file);
	file->drop();
	return node;
}

ISceneNode* CSceneManager::loadColladaScene(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	const bool oldInstances = Parameters->getAttributeAsBool("COLLADA_CreateSceneInstances");
	Parameters->setAttribute("COLLADA_CreateSceneInstances", true);
	core::stringc name = file->getFileName();
	name.makeLower();
	ISceneNode* node = nullptr;
	if (std::strstr(name.c_str(), ".bdae"))
		node = collada::CColladaDatabase::constructScene(file, true, &collada::CColladaDatabase::DefaultFactory);
	if (node)
		os::Printer::log("Loaded mesh", file->getFileName(), ELL_INFORMATION);
	else
		os::Printer::log("Could not load mesh, file format seems to be unsupported", file->getFileName(), ELL_ERROR);
	Parameters->setAttribute("COLLADA_CreateSceneInstances", oldInstances);
	return node;
}

namespace
{

// Wraps a generated mesh into a one-frame animated mesh that only the cache holds.
IAnimatedMesh* cacheGeneratedMesh(IMeshCache* cache, const c8* name, IMesh* mesh)
{
	if (!mesh)
		return nullptr;
	SAnimatedMesh* animated = new (EMH_DEFAULT) SAnimatedMesh();
	animated->addMesh(mesh);
	mesh->drop();
	animated->recalculateBoundingBox();
	cache->addMesh(name, animated);
	animated->drop();
	return animated;
}

} // namespace

IAnimatedMesh* CSceneManager::addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
	const core::dimension2d<u32>& tileCount, video::SMaterial* material, f32 hillHeight,
	const core::dimension2d<f32>& countHills, const core::dimension2d<f32>& textureRepeatCount)
{
	if (!name)
		return nullptr;
	if (MeshCache->isMeshLoaded(name))
		return MeshCache->getMeshByFilename(name);
	return cacheGeneratedMesh(MeshCache, name,
		CGeometryCreator::createHillPlaneMesh(tileSize, tileCount, material, hillHeight, countHills,
			textureRepeatCount));
}

IAnimatedMesh* CSceneManager::addTerrainMesh(const c8* name, video::IImage* texture, video::IImage* heightmap,
	const core::dimension2d<f32>& stretchSize, f32 maxHeight, const core::dimension2d<s32>& defaultVertexBlockSize)
{
	if (!name)
		return nullptr;
	if (MeshCache->isMeshLoaded(name))
		return MeshCache->getMeshByFilename(name);
	return cacheGeneratedMesh(MeshCache, name,
		CGeometryCreator::createTerrainMesh(texture, heightmap, stretchSize, maxHeight, Driver,
			defaultVertexBlockSize, false));
}

IAnimatedMesh* CSceneManager::addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
	u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight, f32 width0, f32 width1)
{
	if (!name)
		return nullptr;
	if (MeshCache->isMeshLoaded(name))
		return MeshCache->getMeshByFilename(name);
	return cacheGeneratedMesh(MeshCache, name,
		CGeometryCreator::createArrowMesh(tesselationCylinder, tesselationCone, height, cylinderHeight, width0,
			width1, vtxColor0, vtxColor1));
}

IAnimatedMesh* CSceneManager::addSphereMesh(const c8* name, f32 radius, u32 polyCountX, u32 polyCountY)
{
	if (!name)
		return nullptr;
	if (MeshCache->isMeshLoaded(name))
		return MeshCache->getMeshByFilename(name);
	return cacheGeneratedMesh(MeshCache, name, CGeometryCreator::createSphereMesh(radius, polyCountX, polyCountY));
}

// --- the nodes of the scene graph core

ICameraSceneNode* CSceneManager::addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
	const core::vector3df& lookat, s32 id)
{
	if (!parent)
		parent = this;
	CCameraSceneNode* camera = new (EMH_DEFAULT) CCameraSceneNode(id, position, lookat);
	parent->addChild(camera);
	setActiveCamera(camera);
	camera->drop();
	return camera;
}

ILightSceneNode* CSceneManager::addLightSceneNode(ISceneNode* parent, const core::vector3df& position,
	video::SColorf color, f32 radius, s32 id)
{
	if (!parent)
		parent = this;
	CLightSceneNode* light = new (EMH_DEFAULT) CLightSceneNode(id, position, color, radius);
	parent->addChild(light);
	light->drop();
	return light;
}

ISceneNode* CSceneManager::addEmptySceneNode(ISceneNode* parent, s32 id)
{
	if (!parent)
		parent = this;
	CEmptySceneNode* node = new (EMH_DEFAULT) CEmptySceneNode(id);
	parent->addChild(node);
	node->drop();
	return node;
}

IDummyTransformationSceneNode* CSceneManager::addDummyTransformationSceneNode(ISceneNode* parent, s32 id)
{
	if (!parent)
		parent = this;
	CDummyTransformationSceneNode* node = new (EMH_DEFAULT) CDummyTransformationSceneNode(id);
	parent->addChild(node);
	node->drop();
	return node;
}

// --- lookup

namespace
{

ISceneNode* findById(ISceneNode* node, s32 id)
{
	if (node->getID() == id)
		return node;
	for (core::list<ISceneNode*>::ConstIterator it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
		if (ISceneNode* found = findById(*it, id))
			return found;
	return nullptr;
}

} // namespace

ISceneNode* CSceneManager::getSceneNodeFromId(s32 id, ISceneNode* start)
{
	return findById(start ? start : this, id);
}

ISceneNode* CSceneManager::getSceneNodeFromUID(const c8* uid, ISceneNode* start)
{
	return (start ? start : this)->ISceneNode::getSceneNodeFromUID(uid);
}

ISceneNode* CSceneManager::getSceneNodeFromName(const c8* name, ISceneNode* start)
{
	return (start ? start : this)->ISceneNode::getSceneNodeFromName(name);
}

ISceneNode* CSceneManager::getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start)
{
	return (start ? start : this)->ISceneNode::getSceneNodeFromType(type);
}

void CSceneManager::getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
	ISceneNode* start)
{
	(start ? start : this)->ISceneNode::getSceneNodesFromType(type, outNodes);
}

void CSceneManager::setActiveCamera(ICameraSceneNode* camera)
{
	if (camera)
		camera->grab();
	if (ActiveCamera)
		ActiveCamera->drop();
	ActiveCamera = camera;
}

// --- services

void CSceneManager::addExternalMeshLoader(IMeshLoader* externalLoader)
{
	if (!externalLoader)
		return;
	externalLoader->grab();
	MeshLoaderList.push_back(externalLoader);
}

IMeshManipulator* CSceneManager::getMeshManipulator() { return Driver ? Driver->getMeshManipulator() : nullptr; }

bool CSceneManager::postEventFromUser(const SEvent& event)
{
	return ActiveCamera ? ActiveCamera->OnEvent(event) : false;
}

void CSceneManager::removeAll()
{
	ISceneNode::removeAll();
	setActiveCamera(nullptr);
	// entries registered since the last frame point at the nodes just released
	clearRenderLists();
}

void CSceneManager::clear() { removeAll(); }

E_SCENE_NODE_RENDER_PASS CSceneManager::setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass)
{
	const E_SCENE_NODE_RENDER_PASS old = CurrentRendertime;
	CurrentRendertime = pass;
	return old;
}

// --- factories

void CSceneManager::registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd)
{
	if (!factoryToAdd)
		return;
	factoryToAdd->grab();
	SceneNodeFactoryList.push_back(factoryToAdd);
}

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32 index)
{
	return index < SceneNodeFactoryList.size() ? SceneNodeFactoryList[index] : nullptr;
}

void CSceneManager::registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd)
{
	if (!factoryToAdd)
		return;
	factoryToAdd->grab();
	SceneNodeAnimatorFactoryList.push_back(factoryToAdd);
}

ISceneNodeAnimatorFactory* CSceneManager::getSceneNodeAnimatorFactory(u32 index)
{
	return index < SceneNodeAnimatorFactoryList.size() ? SceneNodeAnimatorFactoryList[index] : nullptr;
}

const c8* CSceneManager::getSceneNodeTypeName(ESCENE_NODE_TYPE type)
{
	for (s32 i = (s32)SceneNodeFactoryList.size() - 1; i >= 0; --i)
		if (const c8* name = SceneNodeFactoryList[i]->getCreateableSceneNodeTypeName(type))
			return name;
	return nullptr;
}

ISceneNode* CSceneManager::addSceneNode(const c8* sceneNodeTypeName, ISceneNode* parent)
{
	for (s32 i = (s32)SceneNodeFactoryList.size() - 1; i >= 0; --i)
		if (ISceneNode* node = SceneNodeFactoryList[i]->addSceneNode(sceneNodeTypeName, parent))
			return node;
	return nullptr;
}

const c8* CSceneManager::getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type)
{
	for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size(); ++i)
		if (const c8* name = SceneNodeAnimatorFactoryList[i]->getCreateableSceneNodeAnimatorTypeName(type))
			return name;
	return nullptr;
}

ISceneManager* CSceneManager::createNewSceneManager(bool cloneContent)
{
	CSceneManager* manager =
		new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, CursorControl, MeshCache, GUIEnvironment);
	if (cloneContent)
	{
		manager->cloneMembers(this);
		// the copied root would be left without a manager: it is its own, and so is every copied node's
		manager->setSceneManager(manager);
	}
	return manager;
}

// --- the root's attributes

void CSceneManager::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	out->addString("Name", Name.c_str());
	out->addInt("Id", ID);
	out->addColorf("AmbientLight", AmbientLight);
}

void CSceneManager::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	Name = in->getAttributeAsString("Name");
	ID = in->getAttributeAsInt("Id");
	AmbientLight = in->getAttributeAsColorf("AmbientLight");

	setPosition(core::vector3df(0, 0, 0));
	setRotation(core::quaternion());
	setScale(core::vector3df(1.f, 1.f, 1.f));
	Visible = true;
	AutomaticCullingState = EAC_BOX;
	DebugDataVisible = 0;
	setIsDebugObject(false);
	updateAbsolutePosition(false);
}

} // namespace scene
} // namespace ruv
