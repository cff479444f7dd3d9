#ifndef RUV_SCENE_IMESH_SCENE_NODE_H_INCLUDED
#define RUV_SCENE_IMESH_SCENE_NODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

class IMesh;
class IMeshBuffer;

//! A scene node that draws one mesh.
class IMeshSceneNode : public ISceneNode
{
public:
	IMeshSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
		const core::vector3df& scale)
		: ISceneNode(id, position, rotation, scale)
	{
	}
	IMeshSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
		const core::quaternion& rotation, const core::vector3df& scale)
		: ISceneNode(parent, mgr, id, position, rotation, scale)
	{
	}

	virtual void setMesh(IMesh* mesh) = 0;
	virtual IMesh* getMesh() = 0;
	virtual void setReadOnlyMaterials(bool readonly) = 0;
	virtual bool isReadOnlyMaterials() const = 0;
};

} // namespace scene
} // namespace ruv

#endif
