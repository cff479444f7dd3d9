#include "engine/nodes/COctTreeSceneNode.h"

#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/mesh/IMeshCache.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cstdio>

namespace ruv
{
namespace scene
{

namespace
{

bool isTransparent(video::IVideoDriver* driver, const video::SMaterial& m)
{
	video::IMaterialRenderer* r = driver ? driver->getMaterialRenderer(m.getMaterialType()) : nullptr;
	return r && r->isTransparent();
}

} // namespace

COctTreeSceneNode::COctTreeSceneNode(s32 id, s32 minimalPolysPerNode)
	: ISceneNode(id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
	  Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), StdOctTree(nullptr), LightMapOctTree(nullptr), TangentsOctTree(nullptr),
	  VertexType(-1), MinimalPolysPerNode(minimalPolysPerNode), PassCount(0)
{
}

COctTreeSceneNode::~COctTreeSceneNode()
{
	deleteTree();
}

void COctTreeSceneNode::deleteTree()
{
	delete StdOctTree;
	StdOctTree = nullptr;
	delete LightMapOctTree;
	LightMapOctTree = nullptr;
	delete TangentsOctTree;
	TangentsOctTree = nullptr;
	StdMeshes.clear();
	LightMapMeshes.clear();
	TangentsMeshes.clear();
	Materials.clear();
}

u32 COctTreeSceneNode::getNodeCount() const
{
	if (StdOctTree)
		return StdOctTree->getNodeCount();
	if (LightMapOctTree)
		return LightMapOctTree->getNodeCount();
	return TangentsOctTree ? TangentsOctTree->getNodeCount() : 0;
}

video::SMaterial* COctTreeSceneNode::getMaterial(u32 i)
{
	return i < Materials.size() ? &Materials[i] : ISceneNode::getMaterial(i);
}

template <class T>
bool COctTreeSceneNode::buildTree(IMesh* mesh, OctTree<T>*& tree,
	core::array<typename OctTree<T>::SMeshChunk>& chunks, u32& polys)
{
	u32 total = 0;
	const u32 count = mesh->getMeshBufferCount();
	for (u32 i = 0; i < count; ++i)
	{
		const IMeshBuffer* b = mesh->getMeshBuffer(i);
		if (!b || !b->getVertexCount() || !b->getIndexCount())
			continue;
		// every buffer is read as the vertex format of the first and as a 16-bit
		// triangle list: buffers of another kind would be read past their storage
		if ((s32)b->getVertexType() != VertexType || b->getIndexType() != video::EIT_16BIT ||
			b->getPrimitiveType() != EPT_TRIANGLES || !b->getVertices() || !b->getIndices())
		{
			os::Printer::log("OctTree: skipped a mesh buffer that is not a 16-bit triangle list of the first buffer's "
				"vertex type.", ELL_WARNING);
			continue;
		}
		Materials.push_back(b->getMaterial());
		typename OctTree<T>::SMeshChunk empty;
		empty.MaterialId = (s32)Materials.size() - 1;
		chunks.push_back(empty);
		typename OctTree<T>::SMeshChunk& chunk = chunks[chunks.size() - 1];

		const u32 nv = b->getVertexCount();
		const T* v = static_cast<const T*>(b->getVertices());
		chunk.Vertices.reallocate(nv);
		for (u32 k = 0; k < nv; ++k)
			chunk.Vertices.push_back(v[k]);

		const u32 ni = b->getIndexCount();
		const u16* idx = b->getIndices();
		chunk.Indices.reallocate(ni - ni % 3);
		u32 dropped = 0;
		for (u32 k = 0; k + 2 < ni; k += 3)
		{
			// a triangle naming a vertex the buffer does not have would be read out of bounds
			if (idx[k] >= nv || idx[k + 1] >= nv || idx[k + 2] >= nv)
			{
				++dropped;
				continue;
			}
			chunk.Indices.push_back(idx[k]);
			chunk.Indices.push_back(idx[k + 1]);
			chunk.Indices.push_back(idx[k + 2]);
		}
		if (dropped)
			os::Printer::log("OctTree: dropped triangles with indices past their buffer's vertices.", ELL_WARNING);
		total += chunk.Indices.size();
	}
	tree = new OctTree<T>(chunks, MinimalPolysPerNode);
	polys = total / 3;
	return true;
}

bool COctTreeSceneNode::createTree(IMesh* mesh)
{
	if (!mesh)
		return false;
	ISceneManager* smgr = getSceneManager();
	IMeshCache* cache = smgr ? smgr->getMeshCache() : nullptr;
	const c8* name = cache ? cache->getMeshFilename(mesh) : nullptr;
	MeshName = name ? name : "";

	deleteTree();
	const u32 start = os::Timer::getRealTime();
	Box = mesh->getBoundingBox();

	u32 nodes = 0, polys = 0;
	const IMeshBuffer* first = mesh->getMeshBufferCount() ? mesh->getMeshBuffer(0) : nullptr;
	if (first)
	{
		VertexType = (s32)first->getVertexType();
		switch (VertexType)
		{
		case video::EVT_STANDARD:
			buildTree(mesh, StdOctTree, StdMeshes, polys);
			nodes = StdOctTree->getNodeCount();
			break;
		case video::EVT_2TCOORDS:
			buildTree(mesh, LightMapOctTree, LightMapMeshes, polys);
			nodes = LightMapOctTree->getNodeCount();
			break;
		case video::EVT_TANGENTS:
			buildTree(mesh, TangentsOctTree, TangentsMeshes, polys);
			nodes = TangentsOctTree->getNodeCount();
			break;
		default:
			break;
		}
	}

	c8 text[256];
	std::snprintf(text, sizeof(text), "Needed %ums to create OctTree SceneNode.(%u nodes, %u polys)",
		os::Timer::getRealTime() - start, nodes, polys);
	os::Printer::log(text, ELL_INFORMATION);
	return true;
}

void COctTreeSceneNode::OnRegisterSceneNode()
{
	if (!isVisible())
		return;
	ISceneManager* smgr = getSceneManager();
	video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
	PassCount = 0;
	if (smgr && Materials.size())
	{
		u32 solid = 0, transparent = 0;
		for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i)
		{
			if (isTransparent(driver, Materials[i]))
				++transparent;
			else
				++solid;
		}
		if (solid)
			smgr->registerNodeForRendering(this, nullptr, nullptr, ESNRP_SOLID, nullptr, RENDERING_LAYER_OF_NODE);
		if (transparent)
			smgr->registerNodeForRendering(this, nullptr, nullptr, ESNRP_TRANSPARENT, nullptr, RENDERING_LAYER_OF_NODE);
	}
	ISceneNode::OnRegisterSceneNode();
}

template <class T>
void COctTreeSceneNode::draw(OctTree<T>* tree, const core::array<typename OctTree<T>::SMeshChunk>& chunks,
	bool transparentPass)
{
	video::IVideoDriver* driver = getSceneManager()->getVideoDriver();
	tree->calculatePolys(ObjectFrustum);
	const typename OctTree<T>::SVisibleIndices* visible = tree->getIndices();
	for (u32 i = 0; i < Materials.size() && i < chunks.size(); ++i)
	{
		if (visible[i].CurrentSize <= 0 || isTransparent(driver, Materials[i]) != transparentPass)
			continue;
		driver->setMaterial(Materials[i]);
		driver->drawVertexPrimitiveList(chunks[i].Vertices.const_pointer(), visible[i].Indices, 0,
			chunks[i].Vertices.size(), (u32)visible[i].CurrentSize / 3, (video::E_VERTEX_TYPE)VertexType,
			EPT_TRIANGLES, video::EIT_16BIT, nullptr);
	}
}

void COctTreeSceneNode::render(void* renderData)
{
	ISceneManager* smgr = getSceneManager();
	video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
	if (VertexType == -1 || !driver)
		return;
	ICameraSceneNode* camera = smgr->getActiveCamera();
	if (!camera)
		return;
	const bool transparentPass = smgr->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
	++PassCount;
	const core::matrix4& absolute = getAbsoluteTransformation();
	driver->setTransform(video::ETS_WORLD, absolute);

	// the frustum in the mesh's coordinates: points through the inverse transformation,
	// plane normals through the transpose of the transformation itself (the inverse's
	// inverse transpose), so that non-uniform scales keep the planes where they were
	ObjectFrustum = *camera->getViewFrustum();
	core::matrix4 inverse = absolute;
	const bool identity = absolute.getKnownIdentity();
	if (!identity)
		absolute.getInverse(inverse);
	if (!identity)
	{
		for (u32 p = 0; p < SViewFrustum::VF_PLANE_COUNT; ++p)
		{
			core::plane3df& plane = ObjectFrustum.planes[p];
			core::vector3df member = plane.normal * -plane.d;
			inverse.transformVect(member);
			absolute.inverseRotateVect(plane.normal);
			plane.d = -plane.normal.dotProduct(member);
		}
		inverse.transformVect(ObjectFrustum.cameraPosition);
	}
	const core::plane3df* planes = ObjectFrustum.planes;
	ObjectFrustum.boundingBox.reset(ObjectFrustum.cameraPosition);
	ObjectFrustum.boundingBox.addInternalPoint(SViewFrustum::getCorner(planes[SViewFrustum::VF_FAR_PLANE],
		planes[SViewFrustum::VF_TOP_PLANE], planes[SViewFrustum::VF_LEFT_PLANE]));
	ObjectFrustum.boundingBox.addInternalPoint(SViewFrustum::getCorner(planes[SViewFrustum::VF_FAR_PLANE],
		planes[SViewFrustum::VF_TOP_PLANE], planes[SViewFrustum::VF_RIGHT_PLANE]));
	ObjectFrustum.boundingBox.addInternalPoint(SViewFrustum::getCorner(planes[SViewFrustum::VF_FAR_PLANE],
		planes[SViewFrustum::VF_BOTTOM_PLANE], planes[SViewFrustum::VF_LEFT_PLANE]));
	ObjectFrustum.boundingBox.addInternalPoint(SViewFrustum::getCorner(planes[SViewFrustum::VF_FAR_PLANE],
		planes[SViewFrustum::VF_BOTTOM_PLANE], planes[SViewFrustum::VF_RIGHT_PLANE]));

	switch (VertexType)
	{
	case video::EVT_STANDARD:
		if (!StdOctTree)
			return;
		draw(StdOctTree, StdMeshes, transparentPass);
		break;
	case video::EVT_2TCOORDS:
		if (!LightMapOctTree)
			return;
		draw(LightMapOctTree, LightMapMeshes, transparentPass);
		break;
	case video::EVT_TANGENTS:
		if (!TangentsOctTree)
			return;
		draw(TangentsOctTree, TangentsMeshes, transparentPass);
		break;
	default:
		return;
	}
	if (DebugDataVisible && Materials.size() && PassCount == 1)
		drawDebug(ObjectFrustum.boundingBox);
}

void COctTreeSceneNode::drawDebug(const core::aabbox3df& frustumBox)
{
	video::IVideoDriver* driver = getSceneManager()->getVideoDriver();
	video::SMaterial debug;
	debug.setFlag(video::EMF_LIGHTING, false);
	driver->setMaterial(debug);
	if (DebugDataVisible & 0x20)
	{
		core::array<const core::aabbox3df*> boxes;
		if (StdOctTree)
			StdOctTree->getBoundingBoxes(frustumBox, boxes);
		else if (LightMapOctTree)
			LightMapOctTree->getBoundingBoxes(frustumBox, boxes);
		else if (TangentsOctTree)
			TangentsOctTree->getBoundingBoxes(frustumBox, boxes);
		for (u32 i = 0; i < boxes.size(); ++i)
			driver->draw3DBox(*boxes[i], video::SColor(255, 255, 255, 255));
	}
	if (DebugDataVisible & 1)
		driver->draw3DBox(Box, video::SColor(0, 0, 0, 255));
}

void COctTreeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	out->addInt("MinimalPolysPerNode", MinimalPolysPerNode);
	out->addString("Mesh", MeshName.c_str());
}

void COctTreeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	const s32 oldMinimal = MinimalPolysPerNode;
	MinimalPolysPerNode = in->getAttributeAsInt("MinimalPolysPerNode");
	core::stringc name = in->getAttributeAsString("Mesh");
	if (!name.size())
		name = MeshName;
	ISceneManager* smgr = getSceneManager();
	IAnimatedMesh* animated = smgr && name.size() ? smgr->getMesh(name.c_str()) : nullptr;
	IMesh* mesh = animated ? animated->getMesh(0, 255, -1, -1) : nullptr;
	if (mesh && (name != MeshName || oldMinimal != MinimalPolysPerNode))
		createTree(mesh);
	ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace ruv
