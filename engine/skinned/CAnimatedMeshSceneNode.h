#ifndef RUV_SKINNED_CANIMATEDMESHSCENENODE_H_INCLUDED
#define RUV_SKINNED_CANIMATEDMESHSCENENODE_H_INCLUDED

#include "engine/mesh/IAnimatedMesh.h"
#include "engine/skinned/IAnimatedMeshSceneNode.h"

namespace ruv
{
namespace scene
{

//! A node playing a frame-animated or skinned mesh (type "amsh"); detached at
//! construction. Holds a reference on its mesh; playback stays on frame 0 for now.
class CAnimatedMeshSceneNode : public IAnimatedMeshSceneNode
{
public:
	CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
		const core::quaternion& rotation, const core::vector3df& scale)
		: IAnimatedMeshSceneNode(id, position, rotation, scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), Mesh(mesh)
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

	IAnimatedMesh* getMesh() const override { return Mesh; }
	f32 getFrameNr() const override { return 0.f; }
	s32 getStartFrame() const override { return 0; }
	s32 getEndFrame() const override { return Mesh && Mesh->getFrameCount() ? (s32)Mesh->getFrameCount() - 1 : 0; }

	//! A detached copy playing the same mesh, with copies of the children and animators.
	ISceneNode* clone() override
	{
		CAnimatedMeshSceneNode* n =
			new (EMH_DEFAULT) CAnimatedMeshSceneNode(Mesh, ID, Position, Rotation, Scale);
		n->cloneMembers(this);
		return n;
	}

protected:
	core::aabbox3df Box;
	IAnimatedMesh* Mesh;
};

} // namespace scene
} // namespace ruv

#endif
