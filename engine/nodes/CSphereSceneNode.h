#ifndef RUV_NODES_CSPHERESCENENODE_H_INCLUDED
#define RUV_NODES_CSPHERESCENENODE_H_INCLUDED

#include "engine/scene/IMeshSceneNode.h"

namespace ruv
{
namespace scene
{

//! A sphere centred on the node (type "sphr"); the caller attaches it.
class CSphereSceneNode : public IMeshSceneNode
{
public:
	CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale);
	~CSphereSceneNode() override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void OnRegisterSceneNode() override;
	//! A null render data only sets the world transformation.
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return 1; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_SPHERE; }

	IMesh* getMesh() override { return Mesh; }
	void setMesh(IMesh* mesh) override {}
	void setReadOnlyMaterials(bool readonly) override {}
	bool isReadOnlyMaterials() const override { return false; }

	//! A copy under newParent (this node's parent when null), which then holds it; without
	//! any parent the copy comes back holding the caller's reference.
	virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);
	using ISceneNode::clone;

	f32 getRadius() const { return Radius; }
	u32 getPolyCountX() const { return PolyCountX; }
	u32 getPolyCountY() const { return PolyCountY; }

private:
	core::aabbox3df Box;
	IMesh* Mesh;
	f32 Radius;
	u32 PolyCountX;
	u32 PolyCountY;
};

} // namespace scene
} // namespace ruv

#endif
