#ifndef RUV_NODES_CMESHSCENENODE_H_INCLUDED
#define RUV_NODES_CMESHSCENENODE_H_INCLUDED

#include "engine/mesh/IMesh.h"
#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! A node drawing a static mesh (type "mesh"); detached at construction. Holds a
//! reference on its mesh.
class CMeshSceneNode : public ISceneNode
{
public:
	CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3df& position, const core::quaternion& rotation,
		const core::vector3df& scale)
		: ISceneNode(id, position, rotation, scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), Mesh(mesh)
	{
		if (Mesh)
			Mesh->grab();
	}
	~CMeshSceneNode() override
	{
		if (Mesh)
			Mesh->drop();
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_MESH; }
	IMesh* getMesh() const { return Mesh; }

protected:
	core::aabbox3df Box;
	IMesh* Mesh;
};

} // namespace scene
} // namespace ruv

#endif
