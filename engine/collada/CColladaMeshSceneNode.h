#ifndef RUV_COLLADA_CCOLLADAMESHSCENENODE_H_INCLUDED
#define RUV_COLLADA_CCOLLADAMESHSCENENODE_H_INCLUDED

#include "engine/collada/IColladaSkinnedMesh.h"
#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace collada
{

//! The asset nodes that draw a mesh: "daem" a static asset mesh, "daes" a skinned one
//! and "daeM" a modular skinned one. Each holds a reference on its mesh; the skinned
//! kinds hold an IColladaSkinnedMesh. Nothing is drawn yet.
template <class Mesh, scene::ESCENE_NODE_TYPE Kind>
class CColladaMeshNode : public scene::ISceneNode
{
public:
	CColladaMeshNode(Mesh* mesh, s32 id)
		: scene::ISceneNode(id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)),
		  Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), M(mesh)
	{
		if (M)
			M->grab();
	}
	~CColladaMeshNode() override
	{
		if (M)
			M->drop();
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	scene::ESCENE_NODE_TYPE getType() const override { return Kind; }
	Mesh* getMesh() const { return M; }

private:
	core::aabbox3df Box;
	Mesh* M;
};

typedef CColladaMeshNode<scene::IMesh, scene::ESNT_COLLADA_MESH> CColladaMeshSceneNode;
typedef CColladaMeshNode<IColladaSkinnedMesh, scene::ESNT_COLLADA_SKIN_MESH> CColladaSkinnedMeshSceneNode;
typedef CColladaMeshNode<IColladaSkinnedMesh, scene::ESNT_COLLADA_MODULAR_SKIN> CColladaModularSkinnedMeshSceneNode;

} // namespace collada
} // namespace ruv

#endif
