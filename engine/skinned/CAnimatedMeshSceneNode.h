#ifndef RUV_SKINNED_CANIMATEDMESHSCENENODE_H_INCLUDED
#define RUV_SKINNED_CANIMATEDMESHSCENENODE_H_INCLUDED

#include "engine/mesh/IAnimatedMesh.h"
#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! A node playing a frame-animated or skinned mesh (type "amsh"); detached at
//! construction. Holds a reference on its mesh; playback stays on frame 0 for now.
class CAnimatedMeshSceneNode : public ISceneNode
{
public:
	CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
		const core::quaternion& rotation, const core::vector3df& scale)
		: ISceneNode(id, position, rotation, scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), Mesh(mesh)
	{
		if (Mesh)
			Mesh->grab();
	}
	~CAnimatedMeshSceneNode() override
	{
		if (Mesh)
			Mesh->drop();
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_ANIMATED_MESH; }

	IAnimatedMesh* getMesh() const { return Mesh; }
	f32 getFrameNr() const { return 0.f; }
	s32 getStartFrame() const { return 0; }
	s32 getEndFrame() const { return Mesh && Mesh->getFrameCount() ? (s32)Mesh->getFrameCount() - 1 : 0; }

protected:
	core::aabbox3df Box;
	IAnimatedMesh* Mesh;
};

} // namespace scene
} // namespace ruv

#endif
