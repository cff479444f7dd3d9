#ifndef RUV_NODES_CQUAKE3SHADERSCENENODE_H_INCLUDED
#define RUV_NODES_CQUAKE3SHADERSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{

class IMeshBuffer;
namespace quake3
{
struct SShader;
} // namespace quake3

//! A mesh buffer drawn through a level shader; it attaches itself to the parent.
class CQuake3ShaderSceneNode : public ISceneNode
{
public:
	CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, io::IFileSystem* fileSystem,
		IMeshBuffer* buffer, const quake3::SShader* shader)
		: ISceneNode(parent, mgr, id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
			Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
	{
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_UNKNOWN; }

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif
