#ifndef RUV_BATCH_CBATCHSCENENODE_H_INCLUDED
#define RUV_BATCH_CBATCHSCENENODE_H_INCLUDED

#include "engine/mesh/IMesh.h"
#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! A node drawing a batched mesh (type "basn"); holds a reference on its mesh. Nothing
//! is drawn yet.
class CBatchSceneNode : public ISceneNode
{
public:
	CBatchSceneNode(IMesh* mesh, s32 id)
		: ISceneNode(id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)),
		  Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), Mesh(mesh)
	{
		if (Mesh)
			Mesh->grab();
	}
	~CBatchSceneNode() override
	{
		if (Mesh)
			Mesh->drop();
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_BATCH; }
	IMesh* getMesh() const { return Mesh; }

private:
	core::aabbox3df Box;
	IMesh* Mesh;
};

} // namespace scene
} // namespace ruv

#endif
