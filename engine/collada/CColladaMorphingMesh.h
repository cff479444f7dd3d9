#ifndef RUV_COLLADA_CCOLLADAMORPHINGMESH_H_INCLUDED
#define RUV_COLLADA_CCOLLADAMORPHINGMESH_H_INCLUDED

#include "engine/collada/CColladaMesh.h"
#include "engine/collada/CRootLink.h"

namespace ruv
{

namespace collada
{
class CMeshBufferProxy;
struct SMorph;
} // namespace collada

//! The mesh of a morph controller: a base mesh and targets blended by weight,
//! normalized ((1 - sum w) base + sum w target) or relative (base + sum w
//! target), into the process buffers of each frame. A target whose buffers do
//! not match the base's keeps its entry (weight channels index it) and is
//! left out of the blend; without a base there are no buffers.
class CColladaMorphingMesh : public IColladaMesh
{
public:
	struct STarget
	{
		//! One reference held; null when the target could not be built.
		IColladaMesh* Mesh;
		f32 Weight;
		//! Whether the blend may read it: buffers laid out as the base's, float vectors.
		bool Usable;
	};

	CColladaMorphingMesh(const collada::CColladaDatabase& db, collada::SController& controller, bool perFrameBuffers,
		video::IVideoDriver* driver);
	~CColladaMorphingMesh() override;

	u32 getMeshBufferCount() const override { return Buffers.size(); }
	using IColladaMesh::getMeshBuffer;
	scene::IMeshBuffer* getMeshBuffer(u32 index) const override;
	void setBoundingBox(const core::aabbox3df&) override {}
	u32 getType() const override { return 1; }
	u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, u32 bufferIndex) override;
	void releaseProcessBuffer(video::IVideoDriver* driver, u32 bufferIndex) override;

	//! Blends one buffer into the proxy's current position (and normal) arrays.
	void morph(u32 bufferIndex);
	//! Entry 0 is the base, entries 1 to n the targets in record order.
	core::array<STarget>& getTargets() { return Targets; }
	//! The weight that a weight channel of sub-index k drives, or null.
	f32* getTargetWeight(u32 k) { return k + 1 < Targets.size() ? &Targets[k + 1].Weight : nullptr; }
	//! True for the normalized method.
	bool isNormalized() const;

	//! The root whose morphing-mesh list holds the mesh (IRootSceneNode::addMorphingMesh).
	collada::CRootLink RootEntry;

private:
	bool instanciateMesh();
	bool usable(const IColladaMesh* mesh) const;
	void prepareMorphBuffers(bool perFrameBuffers, video::IVideoDriver* driver);

	core::array<collada::CMeshBufferProxy*> Buffers;
	core::array<STarget> Targets;
	collada::SMorph* Morph;
};

} // namespace ruv

#endif
