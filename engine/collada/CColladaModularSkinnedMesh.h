#ifndef RUV_COLLADA_CCOLLADAMODULARSKINNEDMESH_H_INCLUDED
#define RUV_COLLADA_CCOLLADAMODULARSKINNEDMESH_H_INCLUDED

#include "engine/collada/CRootLink.h"
#include "engine/collada/IColladaSkinnedMesh.h"
#include "engine/video/SMaterial.h"

namespace ruv
{

namespace collada
{
class CColladaMeshBufferRef;
struct SModularSkinCategory;
struct SModularSkinModule;
} // namespace collada

//! A skinned mesh put together from one module per category slot: the current
//! modules (each a skinned mesh of its own) are merged into as few buffers as
//! their materials allow, and every frame each module skins itself straight
//! into its share of the merged positions and normals.
class CColladaModularSkinnedMesh : public collada::IColladaSkinnedMesh
{
public:
	//! One merged buffer: the modules of one material, their texture
	//! coordinates, colours and indices in one storage block.
	struct SModularMeshBuffer
	{
		SModularMeshBuffer();
		SModularMeshBuffer(const SModularMeshBuffer& other);
		SModularMeshBuffer& operator=(const SModularMeshBuffer& other);
		~SModularMeshBuffer();

		//! Frees the storage and allocates size bytes; true when that failed.
		bool realloc(u32 size);

		collada::CColladaMeshBufferRef* MeshBuffer;
		video::SMaterial Material;
		//! The contributing category slots, in increasing order.
		core::array<u32> Categories;
		u8* Data;
		u32 DataSize;
	};

	//! At most this many category slots (categories and extra slots together).
	static const u32 MAX_SLOTS = 1024;
	//! A merged buffer never holds more vertices than 16-bit indices reach.
	static const u32 MAX_MERGED_VERTICES = 65536;

	CColladaModularSkinnedMesh(const collada::CColladaDatabase& db, collada::SInstanceModularSkin* instance,
		collada::IRootSceneNode* root, s32 bufferAllocation, bool flag, video::IVideoDriver* driver);
	~CColladaModularSkinnedMesh() override;

	u32 getMeshBufferCount() const override { return Buffers.size(); }
	using IColladaMesh::getMeshBuffer;
	scene::IMeshBuffer* getMeshBuffer(u32 index) const override;
	const core::aabbox3df& getBoundingBox() const override;
	void setBoundingBox(const core::aabbox3df&) override {}
	u32 getType() const override { return 3; }
	void onAnimate(u32 timeMs) override;
	u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, u32 bufferIndex) override;
	void skin(u32 bufferIndex) override;
	void setIsSkinningEnabled(bool enabled) override;

	s32 getCategoryCount() const;
	const c8* getCategoryName(s32 category) const;
	s32 getCategoryModuleCount(s32 category) const;
	const c8* getModuleName(s32 category, s32 module) const;
	s32 getCategoryId(const c8* name) const;
	//! The index within its category of the first module of that name, over all categories.
	s32 getModuleId(const c8* name) const;
	s32 getCurrentModuleId(s32 slot) const;
	const c8* getCurrentModuleName(s32 slot) const;
	void setCategoryModule(s32 slot, s32 module);
	void setCategoryModule(const c8* category, const c8* module);
	s32 setModule(u32 slot, collada::IColladaSkinnedMesh* mesh);
	void setModules(collada::IColladaSkinnedMesh** meshes, u32 count);
	s32 setModuleCount(u32 count, bool update);
	//! Rebuilds the merged buffers; 0 when all were built, 1 when storage failed.
	s32 updateBuffer(bool positionsFromProcessBuffer);

	u32 getSlotCount() const { return Modules.size(); }
	collada::IColladaSkinnedMesh* getModule(u32 slot) const { return slot < Modules.size() ? Modules[slot] : nullptr; }
	const SModularMeshBuffer& getMergedBuffer(u32 i) const { return Buffers[i]; }
	//! How many rebuilds ran.
	u32 getRebuildCount() const { return RebuildCount; }

private:
	const collada::SModularSkinCategory* category(s32 c) const;
	const collada::SModularSkinModule* module(s32 c, s32 m) const;
	//! Drops the slot's mesh, forgetting it in the scene root's lists when it goes.
	void releaseModule(u32 slot);
	void computeBoundingBox();
	//! Groups the current modules by material; false for none.
	void groupModules();
	//! Lays out and fills merged buffer b; false when its storage failed.
	bool buildMergedBuffer(u32 b, bool positionsFromProcessBuffer);

	collada::SInstanceModularSkin* Instance;
	//! Cleared when the root goes first.
	collada::CRootLink RootNode;
	//! The category table when it lies in the image, and its size.
	const collada::SModularSkinCategory* Categories;
	s32 CategoryCount;
	core::array<s32> CurrentModuleIds;
	core::array<collada::IColladaSkinnedMesh*> Modules;
	core::array<SModularMeshBuffer> Buffers;
	bool BoundingBoxDirty;
	u32 RebuildCount;
	//! The driver of the preparation under way, for the length of its skin call: a
	//! module over a morph has source vertices only while that source is prepared.
	video::IVideoDriver* SkinningDriver;
};

} // namespace ruv

#endif
