// The scene manager's node-adding operations for the stock node types of this area.
#include "engine/scene/CSceneManager.h"

#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/nodes/CBillboardSceneNode.h"
#include "engine/nodes/CBillboardTextSceneNode.h"
#include "engine/nodes/CCubeSceneNode.h"
#include "engine/nodes/CMeshSceneNode.h"
#include "engine/nodes/COctTreeSceneNode.h"
#include "engine/nodes/CParticleSystemSceneNode.h"
#include "engine/nodes/CQuake3ShaderSceneNode.h"
#include "engine/nodes/CSkyBoxSceneNode.h"
#include "engine/nodes/CSkyDomeSceneNode.h"
#include "engine/nodes/CSphereSceneNode.h"
#include "engine/nodes/CTerrainSceneNode.h"
#include "engine/nodes/CTextSceneNode.h"
#include "engine/nodes/CVolumeLightSceneNode.h"
#include "engine/nodes/CWaterSurfaceSceneNode.h"
#include "engine/os/os.h"
#include "engine/skinned/CAnimatedMeshSceneNode.h"

namespace ruv
{
namespace scene
{

namespace
{

// Hands a detached node to its parent (the root when null); the tree keeps it.
template <class Node>
Node* attach(ISceneNode* root, ISceneNode* parent, Node* node)
{
	(parent ? parent : root)->addChild(node);
	node->drop();
	return node;
}

} // namespace

ISceneNode* CSceneManager::addVolumeLightSceneNode(ISceneNode* parent, s32 id, u32 subdivU, u32 subdivV,
	video::SColor foot, video::SColor tail, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
{
	return attach(this, parent,
		new (EMH_DEFAULT) CVolumeLightSceneNode(id, subdivU, subdivV, foot, tail, position, rotation, scale));
}

ISceneNode* CSceneManager::addCubeSceneNode(f32 size, ISceneNode* parent, s32 id, const core::vector3df& position,
	const core::vector3df& rotation, const core::vector3df& scale)
{
	return attach(this, parent, new (EMH_DEFAULT) CCubeSceneNode(size, id, position, rotation, scale));
}

ISceneNode* CSceneManager::addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
{
	return attach(this, parent,
		new (EMH_DEFAULT) CSphereSceneNode(radius, (u32)polyCount, (u32)polyCount, parent ? parent : this, this, id,
			position, rotation, scale));
}

ISceneNode* CSceneManager::addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
	bool alsoAddIfMeshPointerZero)
{
	if (!mesh && !alsoAddIfMeshPointerZero)
		return nullptr;
	return attach(this, parent,
		new (EMH_DEFAULT) CAnimatedMeshSceneNode(mesh, id, position, core::quaternion(rotation), scale));
}

ISceneNode* CSceneManager::addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, const core::vector3df& position,
	const core::vector3df& rotation, const core::vector3df& scale, bool alsoAddIfMeshPointerZero)
{
	if (!mesh && !alsoAddIfMeshPointerZero)
		return nullptr;
	return attach(this, parent,
		new (EMH_DEFAULT) CMeshSceneNode(mesh, id, position, core::quaternion(rotation), scale));
}

ISceneNode* CSceneManager::addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight, f32 waveSpeed, f32 waveLength,
	ISceneNode* parent, s32 id, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
{
	if (!mesh)
		return nullptr;
	ISceneNode* node = new (EMH_DEFAULT) CWaterSurfaceSceneNode(waveHeight, waveSpeed, waveLength, mesh,
		parent ? parent : this, this, id, position, rotation, scale);
	node->drop();
	return node;
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
	s32 minimalPolysPerNode, bool alsoAddIfMeshPointerZero)
{
	if (!alsoAddIfMeshPointerZero && (!mesh || !mesh->getFrameCount()))
		return nullptr;
	IMesh* frame = (mesh && mesh->getFrameCount()) ? mesh->getMesh(0, 255, -1, -1) : nullptr;
	return addOctTreeSceneNode(frame, parent, id, minimalPolysPerNode, alsoAddIfMeshPointerZero);
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
	bool alsoAddIfMeshPointerZero)
{
	if (!mesh && !alsoAddIfMeshPointerZero)
		return nullptr;
	COctTreeSceneNode* node = new (EMH_DEFAULT) COctTreeSceneNode(id, minimalPolysPerNode);
	(parent ? parent : this)->addChild(node);
	if (mesh)
		node->createTree(mesh);
	node->drop();
	return node;
}

ISceneNode* CSceneManager::addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
	const core::vector3df& position, s32 id, video::SColor colorTop, video::SColor colorBottom)
{
	return attach(this, parent, new (EMH_DEFAULT) CBillboardSceneNode(id, position, size, colorTop, colorBottom));
}

ISceneNode* CSceneManager::addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
	video::ITexture* right, video::ITexture* front, video::ITexture* back, ISceneNode* parent, s32 id)
{
	return attach(this, parent, new (EMH_DEFAULT) CSkyBoxSceneNode(top, bottom, left, right, front, back, id));
}

ISceneNode* CSceneManager::addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes,
	f64 texturePercentage, f64 spherePercentage, ISceneNode* parent, s32 id)
{
	return attach(this, parent,
		new (EMH_DEFAULT) CSkyDomeSceneNode(texture, horiRes, vertRes, texturePercentage, spherePercentage, id));
}

ISceneNode* CSceneManager::addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
{
	return attach(this, parent,
		new (EMH_DEFAULT) CParticleSystemSceneNode(withDefaultEmitter, id, position, rotation, scale));
}

ISceneNode* CSceneManager::addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
	video::SColor vertexColor, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor,
	bool addAlsoIfHeightmapEmpty)
{
	io::IReadFile* file =
		(FileSystem && heightMapFileName) ? FileSystem->createAndOpenFile(heightMapFileName) : nullptr;
	if (!file && !addAlsoIfHeightmapEmpty)
	{
		os::Printer::log("Could not load terrain, because file could not be opened.", heightMapFileName, ELL_ERROR);
		return nullptr;
	}
	ISceneNode* node = addTerrainSceneNode(file, parent, id, position, rotation, scale, vertexColor, maxLOD,
		patchSize, smoothFactor, addAlsoIfHeightmapEmpty);
	if (file)
		file->drop();
	return node;
}

ISceneNode* CSceneManager::addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
	video::SColor vertexColor, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor,
	bool addAlsoIfHeightmapEmpty)
{
	if (!heightMapFile && !addAlsoIfHeightmapEmpty)
	{
		os::Printer::log("Could not load terrain, because file could not be opened.", ELL_ERROR);
		return nullptr;
	}
	CTerrainSceneNode* node = new (EMH_DEFAULT)
		CTerrainSceneNode(FileSystem, id, maxLOD, patchSize, position, core::quaternion(rotation), scale);
	(parent ? parent : this)->addChild(node);
	const bool loaded = node->loadHeightMap(heightMapFile, vertexColor, smoothFactor);
	if (!loaded && !addAlsoIfHeightmapEmpty)
	{
		node->remove();
		node->drop();
		return nullptr;
	}
	node->drop();
	return node;
}

ISceneNode* CSceneManager::addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader,
	ISceneNode* parent, s32 id)
{
	if (!shader)
		return nullptr;
	// the node rewrites level buffers only: two texture coordinates, 16-bit indices
	if (!meshBuffer || meshBuffer->getVertexType() != video::EVT_2TCOORDS || meshBuffer->getIndexType() != video::EIT_16BIT)
	{
		os::Printer::log("Shader scene node needs a buffer of two-coordinate vertices with 16-bit indices", ELL_ERROR);
		return nullptr;
	}
	ISceneNode* node = new (EMH_DEFAULT)
		CQuake3ShaderSceneNode(parent ? parent : this, this, id, FileSystem, meshBuffer, shader);
	node->drop();
	return node;
}

ISceneNode* CSceneManager::addTextSceneNode(gui::IGUIFont* font, const wchar_t* text, video::SColor color,
	ISceneNode* parent, const core::vector3df& position, s32 id)
{
	if (!font)
		return nullptr;
	return attach(this, parent,
		new (EMH_DEFAULT) CTextSceneNode(id, font, CollisionManager, position, text, color));
}

ISceneNode* CSceneManager::addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent,
	const core::dimension2d<f32>& size, const core::vector3df& position, s32 id, video::SColor colorTop,
	video::SColor colorBottom)
{
	if (!font)
		return nullptr;
	return attach(this, parent,
		new (EMH_DEFAULT) CBillboardTextSceneNode(id, font, text, position, size, colorTop, colorBottom));
}

} // namespace scene
} // namespace ruv
