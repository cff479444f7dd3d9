#include "engine/collada/CColladaMeshSceneNode.h"

#include "engine/collada/CMaterial.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{

using namespace collada;

namespace
{

bool transparentType(video::IVideoDriver* driver, s32 type)
{
	video::IMaterialRenderer* r = driver ? driver->getMaterialRenderer(type) : nullptr;
	return r && r->isTransparent();
}

u32 bufferIndex(void* renderData) { return static_cast<u32>(reinterpret_cast<uintptr_t>(renderData) - 1); }

} // namespace

CColladaMeshSceneNode::CColladaMeshSceneNode(IColladaMesh* mesh, IRootSceneNode* root, SNode* node, s32 id,
	const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
	: scene::IMeshSceneNode(id, position, rotation, scale), Node(node), Mesh(mesh), Root(root),
	  ReadOnlyMaterials(false), MaterialsChanged(true), TransparentCount(0), SolidCount(0)
{
	if (Mesh)
		Mesh->grab();
}

CColladaMeshSceneNode::~CColladaMeshSceneNode()
{
	for (u32 i = 0; i < Materials.size(); ++i)
		if (Materials[i])
			Materials[i]->drop();
	if (Mesh)
		Mesh->drop();
}

const c8* CColladaMeshSceneNode::getUID() const
{
	const c8* id = Node && Mesh ? Mesh->Database.image().text(Node->ID) : nullptr;
	return id ? id : (Mesh ? Mesh->UID : "");
}

scene::IMeshBuffer* CColladaMeshSceneNode::getMeshBuffer(u32 index) { return Mesh ? Mesh->getMeshBuffer(index) : nullptr; }

void CColladaMeshSceneNode::prepareMaterial()
{
	for (u32 i = 0; i < Materials.size(); ++i)
		if (Materials[i])
			Materials[i]->drop();
	Materials.clear();
	notifyMaterialChanged();
	if (!Mesh)
		return;
	const u32 n = Mesh->getMeshBufferCount();
	for (u32 i = 0; i < n; ++i)
	{
		SMaterial* record = i < Mesh->Materials.size() ? Mesh->Materials[i] : nullptr;
		CMaterial* material = nullptr;
		// the record may be another file's: it is built through the handle that holds it
		const CColladaDatabase* db = record ? Mesh->findDatabase(record) : nullptr;
		const c8* id = db ? db->image().text(record->ID) : nullptr;
		if (id)
		{
			material = Root ? Root->findMaterial(id) : nullptr;
			if (material)
				material->grab();
			else if ((material = db->constructMaterial(record, Root)) && Root)
			{
				// the registry keeps the creation reference, the node one more
				Root->Materials.push_back(material);
				material->grab();
			}
		}
		// a buffer without an asset material keeps a null slot and draws with its own
		Materials.push_back(material);
	}
}

const video::SMaterial* CColladaMeshSceneNode::bufferMaterial(u32 i)
{
	CMaterial* asset = !ReadOnlyMaterials ? getColladaMaterial(i) : nullptr;
	if (asset)
		return &asset->getRefreshedMaterial();
	scene::IMeshBuffer* buffer = getMeshBuffer(i);
	return buffer ? &buffer->getMaterial() : nullptr;
}

video::SMaterial* CColladaMeshSceneNode::getMaterial(u32 index)
{
	if (CMaterial* m = getColladaMaterial(index))
		return &m->getRefreshedMaterial();
	scene::IMeshBuffer* buffer = index < Materials.size() ? getMeshBuffer(index) : nullptr;
	return buffer ? &buffer->getMaterial() : nullptr;
}

void CColladaMeshSceneNode::onMaterialChanged()
{
	TransparentCount = SolidCount = 0;
	const u32 n = Mesh ? Mesh->getMeshBufferCount() : 0;
	Transparent.set_used(n);
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	for (u32 i = 0; i < n; ++i)
	{
		const video::SMaterial* m = bufferMaterial(i);
		const bool t = m && transparentType(driver, m->getMaterialType());
		Transparent[i] = t ? 1 : 0;
		++(t ? TransparentCount : SolidCount);
	}
}

void CColladaMeshSceneNode::OnRegisterSceneNode()
{
	if (!isVisible() || !Mesh)
		return;
	if (MaterialsChanged)
	{
		onMaterialChanged();
		MaterialsChanged = false;
	}
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	if (!SceneManager->isCulled(this))
	{
		// the node as a whole has passed the test: its buffers are not tested again
		const scene::E_CULLING_TYPE culling = getAutomaticCulling();
		setAutomaticCulling(scene::EAC_OFF);
		const u32 n = Mesh->getMeshBufferCount();
		for (u32 i = 0; i < n; ++i)
		{
			if (!getMeshBuffer(i))
				continue;
			const video::SMaterial* material = bufferMaterial(i);
			const u32 r = Mesh->onPrepareBufferForRendering(EPBS_REGISTRATION, driver, i);
			if (r != 4 && r != 16)
				continue;
			const bool transparent = i < Transparent.size() && Transparent[i] == 1;
			SceneManager->registerNodeForRendering(this, material, reinterpret_cast<void*>(static_cast<uintptr_t>(i) + 1),
				transparent ? scene::ESNRP_TRANSPARENT : scene::ESNRP_SOLID, nullptr, scene::RENDERING_LAYER_OF_NODE);
		}
		setAutomaticCulling(culling);
	}
	ISceneNode::OnRegisterSceneNode();
}

void CColladaMeshSceneNode::OnAnimate(u32 timeMs)
{
	if (!isVisible())
		return;
	ISceneNode::OnAnimate(timeMs);
	if (Mesh)
		Mesh->onAnimate(timeMs);
}

void CColladaMeshSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver || !Mesh)
		return;
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	drawBuffer(driver, bufferIndex(renderData), !Mesh->isPrepared());
}

void CColladaMeshSceneNode::drawBuffer(video::IVideoDriver* driver, u32 i, bool prepare)
{
	scene::IMeshBuffer* buffer = getMeshBuffer(i);
	if (!buffer)
		return;
	bool release = false;
	if (prepare)
	{
		const u32 r = Mesh->onPrepareBufferForRendering(EPBS_RENDERING, driver, i);
		// no memory was given (an empty range, no process buffer): a deforming mesh has no arrays to draw
		if (!(r & 4) && r != 16)
			return;
		release = (r & 4) != 0;
	}
	if (const video::SMaterial* material = bufferMaterial(i))
		driver->setMaterial(*material);
	driver->drawMeshBuffer(buffer);
	if (release)
		Mesh->releaseProcessBuffer(driver, i);
}

s32 CColladaMeshSceneNode::getRenderVertexCount(void* renderData) const
{
	scene::IMeshBuffer* buffer = Mesh ? Mesh->getMeshBuffer(bufferIndex(renderData)) : nullptr;
	return buffer ? static_cast<s32>(buffer->getVertexCount()) : 0;
}

const core::aabbox3df& CColladaMeshSceneNode::getBoundingBox() const
{
	static const core::aabbox3df none(-1, -1, -1, 1, 1, 1);
	return Mesh ? Mesh->getBoundingBox() : none;
}

} // namespace ruv
