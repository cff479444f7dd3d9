#ifndef RUV_COLLADA_CCOLLADAMESH_H_INCLUDED
#define RUV_COLLADA_CCOLLADAMESH_H_INCLUDED

// The meshes built from an asset file. Each keeps one material record per mesh
// buffer, in buffer order, which the database fills from an instance's bindings.

#include "engine/collada/IObject.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/ruvArray.h"
#include "engine/mesh/IMesh.h"

namespace ruv
{
namespace scene
{
class ISceneNode;
} // namespace scene
namespace video
{
class IVideoDriver;
} // namespace video
namespace collada
{
class CColladaMeshBuffer;
class IRootSceneNode;
} // namespace collada

//! The two calls of a buffer's preparation: when the node registers it, and
//! just before it is drawn.
enum E_PREPARE_BUFFER_STEP
{
	EPBS_REGISTRATION = 0,
	EPBS_RENDERING = 1
};

//! An engine mesh whose buffers are drawn through the asset materials of its
//! per-buffer table. Meshes that hold no engine buffers answer null for them.
//! Each frame the nodes showing it call onAnimate, then, per buffer, the
//! preparation steps, and give back what the drawing step took.
class IColladaMesh : public scene::IMesh, public collada::IObject
{
public:
	explicit IColladaMesh(const collada::CColladaDatabase& db)
		: collada::IObject(db), Prepared(false), Box(-1, -1, -1, 1, 1, 1)
	{
	}

	//! 0 static, 1 morphing, 2 skinned, 3 modular skinned.
	virtual u32 getType() const = 0;
	//! Once per frame and showing node, after the node's own animation.
	virtual void onAnimate(u32 /*timeMs*/) {}
	//! A driver process-buffer answer: bit value 4 when the mesh took and filled
	//! a process buffer for the buffer (give it back after the draw), 16 when
	//! there was nothing to prepare.
	virtual u32 onPrepareBufferForRendering(
		E_PREPARE_BUFFER_STEP /*step*/, video::IVideoDriver* /*driver*/, u32 /*bufferIndex*/)
	{
		return 16;
	}
	//! Gives back the process buffer the drawing step took.
	virtual void releaseProcessBuffer(video::IVideoDriver* /*driver*/, u32 /*bufferIndex*/) {}
	//! While set the buffers hold this frame's vertices and the drawing step is skipped.
	bool isPrepared() const { return Prepared; }
	u32 getMeshBufferCount() const override { return Materials.size(); }
	scene::IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
	scene::IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

	//! The handle whose file holds the record: this mesh's own, or one kept for a
	//! material of another file; null for neither.
	const collada::CColladaDatabase* findDatabase(const void* record) const;
	//! Keeps another asset file loaded while the mesh uses one of its materials.
	void keepDatabase(const collada::CColladaDatabase& db);

	//! The material record of each buffer (null until bound).
	core::array<collada::SMaterial*> Materials;
	//! Handles on the other files whose materials are bound.
	core::array<collada::CColladaDatabase> OtherDatabases;

protected:
	bool Prepared;
	core::aabbox3df Box;
};

namespace collada
{
//! Counts the controllers being built inside one another while it lives, so
//! that controllers naming each other in a cycle cannot recurse without end.
class SControllerNesting
{
public:
	SControllerNesting() { ++Depth; }
	~SControllerNesting() { --Depth; }
	SControllerNesting(const SControllerNesting&) = delete;
	SControllerNesting& operator=(const SControllerNesting&) = delete;
	bool tooDeep() const { return Depth > MAX_DEPTH; }

	static const u32 MAX_DEPTH = 8;

private:
	static u32 Depth;
};
} // namespace collada

//! A static mesh of a geometry record: one buffer per mesh-buffer record, read
//! in place; its box is the mesh record's.
class CColladaMesh : public IColladaMesh
{
public:
	CColladaMesh(const collada::CColladaDatabase& db, const collada::SGeometry& geometry);
	~CColladaMesh() override;

	u32 getMeshBufferCount() const override { return Buffers.size(); }
	using IColladaMesh::getMeshBuffer;
	scene::IMeshBuffer* getMeshBuffer(u32 index) const override;
	u32 getType() const override { return 0; }
	collada::SGeometry* getGeometry() const { return Geometry; }

private:
	collada::SGeometry* Geometry;
	core::array<collada::CColladaMeshBuffer*> Buffers;
};

} // namespace ruv

#endif
