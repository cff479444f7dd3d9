#include "engine/collada/CSkinnedMeshSceneNode.h"

#include "engine/collada/CColladaModularSkinnedMesh.h"
#include "engine/collada/CColladaSkinnedMesh.h"
#include "engine/collada/SkinningMath.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace collada
{

CSkinnedMeshSceneNode::CSkinnedMeshSceneNode(IColladaMesh* mesh, IRootSceneNode* root, SNode* node, s32 id,
	const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
	: CColladaMeshSceneNode(mesh, root, node, id, position, rotation, scale)
{
	setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
}

IColladaSkinnedMesh* CSkinnedMeshSceneNode::getSkinnedMesh() const
{
	const u32 type = Mesh ? Mesh->getType() : 0;
	return type == 2 || type == 3 ? dynamic_cast<IColladaSkinnedMesh*>(Mesh) : nullptr;
}

void CSkinnedMeshSceneNode::setIsSkinningEnabled(bool enabled)
{
	if (IColladaSkinnedMesh* m = getSkinnedMesh())
		m->setIsSkinningEnabled(enabled);
}

const core::aabbox3df& CSkinnedMeshSceneNode::getTransformedBoundingBox() const
{
	// skinned vertices, and so the mesh's box, are in world space already
	return getSkinnedMesh() ? getBoundingBox() : ISceneNode::getTransformedBoundingBox();
}

void CSkinnedMeshSceneNode::render(void* renderData)
{
	IColladaSkinnedMesh* mesh = getSkinnedMesh();
	if (!mesh)
	{
		CColladaMeshSceneNode::render(renderData);
		return;
	}
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	const bool skinning = mesh->isSkinningEnabled();
	const ::ruv::CColladaSkinnedMesh* plain =
		mesh->getType() == 2 ? dynamic_cast<const ::ruv::CColladaSkinnedMesh*>(mesh) : nullptr;
	if (skinning || mesh->isPrepared())
		driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
	else if (plain && !plain->isBindShapeIdentity())
	{
		// the source vertices go through the bind shape before the node's transformation
		core::matrix4 m(plain->getBindShapeMatrix());
		if (!AbsoluteTransformation.getKnownIdentity())
			skinning::affineProduct(AbsoluteTransformation.pointer(), plain->getBindShapeMatrix().pointer(), m.pointer());
		m.setKnownIdentity(false);
		driver->setTransform(video::ETS_WORLD, m);
	}
	else
		driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	// while skinning is off the buffers show the source; a morph has vertices only
	// while prepared, so unskinned it is prepared all the same, or nothing is drawn
	const IColladaMesh* source = plain ? plain->getSourceMesh() : nullptr;
	const bool morphSource = source && source->getType() == 1;
	drawBuffer(driver, static_cast<u32>(reinterpret_cast<uintptr_t>(renderData) - 1),
		(skinning || morphSource) && !mesh->isPrepared());
}

// --- modular node

const c8* const CModularSkinnedMeshSceneNode::NotUsed = "not used (-1)";

CColladaModularSkinnedMesh* CModularSkinnedMeshSceneNode::modular() const
{
	return Mesh && Mesh->getType() == 3 ? dynamic_cast<CColladaModularSkinnedMesh*>(Mesh) : nullptr;
}

s32 CModularSkinnedMeshSceneNode::getCategoryCount() const
{
	const CColladaModularSkinnedMesh* m = modular();
	return m ? m->getCategoryCount() : 0;
}

const c8* CModularSkinnedMeshSceneNode::getCategoryName(s32 category) const
{
	const CColladaModularSkinnedMesh* m = modular();
	return m ? m->getCategoryName(category) : nullptr;
}

s32 CModularSkinnedMeshSceneNode::getCategoryId(const c8* name) const
{
	const CColladaModularSkinnedMesh* m = modular();
	return m ? m->getCategoryId(name) : -1;
}

s32 CModularSkinnedMeshSceneNode::getCategoryModuleCount(s32 category) const
{
	const CColladaModularSkinnedMesh* m = modular();
	return m ? m->getCategoryModuleCount(category) : 0;
}

const c8* CModularSkinnedMeshSceneNode::getModuleName(s32 category, s32 module) const
{
	const CColladaModularSkinnedMesh* m = modular();
	return m ? m->getModuleName(category, module) : nullptr;
}

s32 CModularSkinnedMeshSceneNode::getModuleId(const c8* name) const
{
	const CColladaModularSkinnedMesh* m = modular();
	return m ? m->getModuleId(name) : -1;
}

s32 CModularSkinnedMeshSceneNode::getCurrentModuleId(s32 category) const
{
	const CColladaModularSkinnedMesh* m = modular();
	return m ? m->getCurrentModuleId(category) : -1;
}

const c8* CModularSkinnedMeshSceneNode::getCurrentModuleName(s32 category) const
{
	const CColladaModularSkinnedMesh* m = modular();
	return m ? m->getCurrentModuleName(category) : nullptr;
}

void CModularSkinnedMeshSceneNode::setCategoryModule(s32 category, s32 module)
{
	if (CColladaModularSkinnedMesh* m = modular())
		m->setCategoryModule(category, module);
	prepareMaterial();
}

void CModularSkinnedMeshSceneNode::setCategoryModule(const c8* category, const c8* module)
{
	if (CColladaModularSkinnedMesh* m = modular())
		m->setCategoryModule(category, module);
	prepareMaterial();
}

void CModularSkinnedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	CSkinnedMeshSceneNode::serializeAttributes(out, options);
	const CColladaModularSkinnedMesh* m = modular();
	if (!m || !out)
		return;
	core::array<const c8*> literals;
	for (s32 i = 0; i < m->getCategoryCount(); ++i)
	{
		const c8* name = m->getCategoryName(i);
		if (!name)
			continue;
		const s32 n = m->getCategoryModuleCount(i);
		literals.set_used(0);
		literals.reallocate(static_cast<u32>(n) + 2);
		for (s32 j = 0; j < n; ++j)
		{
			// a name that cannot be read must not end the list early
			const c8* module = m->getModuleName(i, j);
			literals.push_back(module ? module : "");
		}
		literals.push_back(NotUsed);
		literals.push_back(nullptr);
		out->addEnum(name, m->getCurrentModuleId(i), literals.pointer(), false);
	}
}

void CModularSkinnedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	CSkinnedMeshSceneNode::deserializeAttributes(in, options);
	CColladaModularSkinnedMesh* m = modular();
	if (!m || !in)
		return;
	for (s32 i = 0; i < m->getCategoryCount(); ++i)
	{
		const c8* name = m->getCategoryName(i);
		const c8* literal = name ? in->getAttributeAsEnumeration(name) : nullptr;
		// a set without this category keeps its module
		if (literal)
			m->setCategoryModule(i, m->getModuleId(literal));
		prepareMaterial();
	}
}

} // namespace collada
} // namespace ruv
