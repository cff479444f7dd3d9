#include "engine/nodes/CMeshSceneNode.h"

#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/mesh/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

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

CMeshSceneNode::CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3df& position, const core::quaternion& rotation,
	const core::vector3df& scale)
	: IMeshSceneNode(id, position, rotation, scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), Mesh(nullptr),
	  PassCount(0), ReadOnlyMaterials(false)
{
	setMesh(mesh);
}

CMeshSceneNode::CMeshSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* mgr, s32 id,
	const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
	: IMeshSceneNode(parent, mgr, id, position, rotation, scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f),
	  Mesh(nullptr), PassCount(0), ReadOnlyMaterials(false)
{
	setMesh(mesh);
}

CMeshSceneNode::~CMeshSceneNode()
{
	if (Mesh)
		Mesh->drop();
}

void CMeshSceneNode::setMesh(IMesh* mesh)
{
	if (!mesh)
		return;
	mesh->grab();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;
	copyMaterials();
}

void CMeshSceneNode::copyMaterials()
{
	Materials.clear();
	if (!Mesh)
		return;
	video::SMaterial working;
	const u32 n = Mesh->getMeshBufferCount();
	Materials.reallocate(n);
	for (u32 i = 0; i < n; ++i)
	{
		if (IMeshBuffer* mb = Mesh->getMeshBuffer(i))
			working = mb->getMaterial();
		Materials.push_back(working);
	}
}

u32 CMeshSceneNode::getMaterialCount() const
{
	if (Mesh && ReadOnlyMaterials)
		return Mesh->getMeshBufferCount();
	return Materials.size();
}

video::SMaterial* CMeshSceneNode::getMaterial(u32 i)
{
	if (Mesh && ReadOnlyMaterials && i < Mesh->getMeshBufferCount())
	{
		// a missing buffer shows the defaults rather than a previous buffer's material
		const IMeshBuffer* mb = Mesh->getMeshBuffer(i);
		ReadOnlyMaterial = mb ? mb->getMaterial() : video::SMaterial();
		return &ReadOnlyMaterial;
	}
	return i < Materials.size() ? &Materials[i] : nullptr;
}

const core::aabbox3df& CMeshSceneNode::getBoundingBox() const
{
	return Mesh ? Mesh->getBoundingBox() : Box;
}

const video::SMaterial& CMeshSceneNode::drawMaterial(u32 i, const IMeshBuffer* mb) const
{
	// buffers added to the mesh after the copies were taken draw with their own material
	if (ReadOnlyMaterials || i >= Materials.size())
		return mb->getMaterial();
	return Materials[i];
}

void CMeshSceneNode::OnRegisterSceneNode()
{
	if (!isVisible())
		return;
	ISceneManager* smgr = getSceneManager();
	video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
	PassCount = 0;

	u32 solid = 0, transparent = 0;
	bool any = true;
	if (ReadOnlyMaterials && Mesh)
	{
		const u32 n = Mesh->getMeshBufferCount();
		for (u32 i = 0; i < n && !(solid && transparent); ++i)
		{
			const IMeshBuffer* mb = Mesh->getMeshBuffer(i);
			if (mb && isTransparent(driver, mb->getMaterial()))
				++transparent;
			else
				++solid;
		}
	}
	else if (Materials.empty())
		any = false;
	else
	{
		for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i)
		{
			if (isTransparent(driver, Materials[i]))
				++transparent;
			else
				++solid;
		}
	}
	if (any && smgr && smgr->isTransparentPassRegisteredAsSolid())
	{
		// compiling into a batch: one entry in the solid list draws every buffer, else the
		// transparent buffers, drawn only in the transparent pass, would never be compiled
		smgr->registerNodeForRendering(this, nullptr, nullptr, ESNRP_SOLID, nullptr, RENDERING_LAYER_OF_NODE);
	}
	else if (any && smgr)
	{
		if (solid)
			smgr->registerNodeForRendering(this, nullptr, nullptr, ESNRP_SOLID, nullptr, RENDERING_LAYER_OF_NODE);
		if (transparent)
			smgr->registerNodeForRendering(this, nullptr, nullptr, ESNRP_TRANSPARENT, nullptr, RENDERING_LAYER_OF_NODE);
	}
	ISceneNode::OnRegisterSceneNode();
}

void CMeshSceneNode::render(void* renderData)
{
	ISceneManager* smgr = getSceneManager();
	video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
	if (!Mesh || !driver)
		return;
	const bool transparentPass = smgr->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
	const bool everyBuffer = smgr->isTransparentPassRegisteredAsSolid();
	++PassCount;
	driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
	Box = Mesh->getBoundingBox();

	const u32 n = Mesh->getMeshBufferCount();
	if (DebugDataVisible && PassCount == 1 && (DebugDataVisible & 0x10))
	{
		for (u32 i = 0; i < n; ++i)
		{
			const IMeshBuffer* mb = Mesh->getMeshBuffer(i);
			if (!mb)
				continue;
			video::SMaterial m = i < Materials.size() ? Materials[i] : mb->getMaterial();
			m.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
			driver->setMaterial(m);
			driver->drawMeshBuffer(mb);
		}
	}
	else
	{
		for (u32 i = 0; i < n; ++i)
		{
			const IMeshBuffer* mb = Mesh->getMeshBuffer(i);
			if (!mb)
				continue;
			const video::SMaterial& m = drawMaterial(i, mb);
			if (!everyBuffer && isTransparent(driver, m) != transparentPass)
				continue;
			driver->setMaterial(m);
			driver->drawMeshBuffer(mb);
		}
	}
	driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
	if (DebugDataVisible && PassCount == 1)
		renderDebugData();
}

void CMeshSceneNode::renderDebugData()
{
	ISceneManager* smgr = getSceneManager();
	video::IVideoDriver* driver = smgr->getVideoDriver();
	video::SMaterial debug;
	debug.setFlag(video::EMF_LIGHTING, false);
	driver->setMaterial(debug);
	const u32 n = Mesh->getMeshBufferCount();
	if (DebugDataVisible & 1)
		driver->draw3DBox(Box, video::SColor(255, 255, 255, 255));
	if (DebugDataVisible & 0x20)
	{
		for (u32 i = 0; i < n; ++i)
			if (const IMeshBuffer* mb = Mesh->getMeshBuffer(i))
				driver->draw3DBox(mb->getBoundingBox(), video::SColor(255, 190, 128, 128));
	}
	if (DebugDataVisible & 2)
	{
		IAnimatedMesh* arrow = smgr->addArrowMesh("__debugnormal", video::SColor(255, 236, 236, 0),
			video::SColor(255, 153, 153, 0), 4, 8, 1.f, 0.6f, 0.05f, 0.3f);
		if (!arrow)
			arrow = smgr->getMesh("__debugnormal");
		IMesh* mesh = arrow ? arrow->getMesh(0) : nullptr;
		// without an arrow mesh there is nothing to place at the vertices
		if (mesh)
		{
			const core::matrix4& abs = getAbsoluteTransformation();
			for (u32 g = 0; g < n; ++g)
			{
				const IMeshBuffer* mb = Mesh->getMeshBuffer(g);
				if (!mb)
					continue;
				// positions and normals through the buffer, whatever its vertex layout
				const u32 count = mb->getVertexCount();
				for (u32 i = 0; i < count; ++i)
				{
					const core::vector3df* p = mb->getPosition(i);
					const core::vector3df* nv = mb->getNormal(i);
					if (!p || !nv)
						break;
					core::vector3df normal = *nv;
					const f32 len = normal.getLengthSQ();
					if (len != 1.f && len > 0.f)
						normal.normalize();
					core::quaternion q(normal.Z, 0.f, -normal.X, 1.f + normal.Y);
					q.normalize();
					core::matrix4 m = q.getMatrix();
					m.setTranslation(*p);
					if (!abs.getKnownIdentity())
						m = abs * m;
					driver->setTransform(video::ETS_WORLD, m);
					for (u32 a = 0; a < mesh->getMeshBufferCount(); ++a)
						driver->drawMeshBuffer(mesh->getMeshBuffer(a));
				}
			}
			driver->setTransform(video::ETS_WORLD, abs);
		}
	}
	if (DebugDataVisible & 8)
	{
		debug.setFlag(video::EMF_WIREFRAME, true);
		driver->setMaterial(debug);
		for (u32 g = 0; g < n; ++g)
			driver->drawMeshBuffer(Mesh->getMeshBuffer(g));
	}
}

void CMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	ISceneManager* smgr = getSceneManager();
	const c8* name = (smgr && Mesh && smgr->getMeshCache()) ? smgr->getMeshCache()->getMeshFilename(Mesh) : nullptr;
	out->addString("Mesh", name ? name : "");
	out->addBool("ReadOnlyMaterials", ReadOnlyMaterials);
}

void CMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	ISceneManager* smgr = getSceneManager();
	const c8* old = (smgr && Mesh && smgr->getMeshCache()) ? smgr->getMeshCache()->getMeshFilename(Mesh) : nullptr;
	const core::stringc oldName = old ? old : "";
	const core::stringc name = in->getAttributeAsString("Mesh");
	ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");
	if (smgr && name.size() && name != oldName)
	{
		IAnimatedMesh* animated = smgr->getMesh(name.c_str());
		if (IMesh* m = animated ? animated->getMesh(0) : nullptr)
			setMesh(m);
	}
	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CMeshSceneNode::clone()
{
	CMeshSceneNode* n = new (EMH_DEFAULT) CMeshSceneNode(Mesh, getID(), Position, Rotation, Scale);
	if (!n)
		return nullptr;
	n->cloneMembers(this);
	n->ReadOnlyMaterials = ReadOnlyMaterials;
	n->Materials = Materials;
	return n;
}

} // namespace scene
} // namespace ruv
