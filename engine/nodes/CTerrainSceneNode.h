#ifndef RUV_NODES_CTERRAINSCENENODE_H_INCLUDED
#define RUV_NODES_CTERRAINSCENENODE_H_INCLUDED

#include "engine/mesh/CDynamicMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/nodes/ITerrainSceneNode.h"
#include "engine/scene/ETerrainElements.h"

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{

//! A height-map terrain (type "terr") cut into square patches drawn at a level of detail
//! chosen per patch from the camera distance; detached at construction.
class CTerrainSceneNode : public ITerrainSceneNode
{
public:
	struct STerrainPatch
	{
		s32 CurrentLOD = -1;
		core::aabbox3df BoundingBox{-1.f, -1.f, -1.f, 1.f, 1.f, 1.f};
		core::vector3df Center;
		//! Previous row, next row, next column, previous column.
		STerrainPatch* Top = nullptr;
		STerrainPatch* Bottom = nullptr;
		STerrainPatch* Right = nullptr;
		STerrainPatch* Left = nullptr;
	};

	struct STerrainData
	{
		STerrainData(s32 patchSize, s32 maxLOD, const core::vector3df& position, const core::quaternion& rotation,
			const core::vector3df& scale);

		s32 Size;
		core::vector3df Position;
		core::quaternion Rotation;
		core::vector3df RotationPivot;
		core::vector3df Scale;
		core::vector3df Center;
		s32 PatchSize;
		s32 CalcPatchSize;
		s32 PatchCount;
		s32 MaxLOD;
		core::aabbox3df BoundingBox;
		core::array<f64> LODDistanceThreshold;
		STerrainPatch* Patches;
	};

	CTerrainSceneNode(io::IFileSystem* fs, s32 id, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize,
		const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale);
	~CTerrainSceneNode() override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return TerrainData.BoundingBox; }
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return Mesh.getMeshBufferCount(); }
	core::vector3df& getScale() override { return TerrainData.Scale; }
	void setScale(const core::vector3df& scale) override;
	core::quaternion& getRotation() override { return TerrainData.Rotation; }
	void setRotation(const core::quaternion& rotation) override;
	core::vector3df& getPosition() override { return TerrainData.Position; }
	void setPosition(const core::vector3df& position) override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_TERRAIN; }

	const core::aabbox3df& getBoundingBox(s32 patchX, s32 patchZ) const override;
	u32 getIndexCount() const override { return IndicesToRender; }
	IMesh* getMesh() override { return &Mesh; }
	CDynamicMeshBuffer* getRenderBuffer() override { return RenderBuffer; }
	s32 getPatchCountPerSide() const override { return TerrainData.PatchCount; }
	void getMeshBufferForLOD(IDynamicMeshBuffer& mb, s32 LOD) const override;
	s32 getIndicesForPatch(core::array<u32>& indices, s32 patchX = 0, s32 patchZ = 0, s32 LOD = 0) override;
	s32 getCurrentLODOfPatches(core::array<s32>& LODs) const override;
	void setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD) override;
	const core::vector3df& getTerrainCenter() const override { return TerrainData.Center; }
	f32 getHeight(f32 x, f32 z) const override;
	void setCameraMovementDelta(f32 delta) override { CameraMovementDelta = delta; }
	void setCameraRotationDelta(f32 delta) override { CameraRotationDelta = delta; }
	void setDynamicSelectorUpdate(bool bVal) override { DynamicSelectorUpdate = bVal; }
	bool overrideLODDistance(s32 LOD, f64 newDistance) override;
	void scaleTexture(f32 resolution = 1.f, f32 resolution2 = 0.f) override;
	bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
		s32 smoothFactor = 0) override;
	bool loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel = 16,
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 smoothFactor = 0) override;

	virtual void setRotationPivot(const core::vector3df& pivot);
	//! A copy with patch size 17 and 4 levels, loaded again from this node's height map; unattached.
	virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);
	virtual void preRenderLODCalculations();
	virtual void preRenderIndicesCalculations();

	//! The squared-distance thresholds of the levels of detail.
	const core::array<f64>& getLODDistanceThresholds() const { return TerrainData.LODDistanceThreshold; }
	s32 getMaxLOD() const { return TerrainData.MaxLOD; }
	s32 getPatchSize() const { return TerrainData.PatchSize; }
	s32 getSize() const { return TerrainData.Size; }
	const core::vector3df& getRotationPivot() const { return TerrainData.RotationPivot; }
	const core::stringc& getHeightMapFileName() const { return HeightmapFile; }

protected:
	void applyTransformation();
	void calculatePatchData();
	void calculateDistanceThresholds(bool scalechanged = false);
	s32 getIndex(s32 patchColumn, s32 patchRow, s32 patchIndex, u32 columnOffset, u32 rowOffset) const;
	void setCurrentLODOfPatches(s32 LOD);
	void setCurrentLODOfPatches(const core::array<s32>& LODs);
	void smoothTerrain(CDynamicMeshBuffer* mb, s32 smoothFactor);
	void calculateNormals(CDynamicMeshBuffer* mb);
	void createPatches();

private:
	//! Writes the quads of one patch at step 2^LOD through out(index); returns the count written.
	template <class Out>
	u32 writePatchIndices(s32 patchRow, s32 patchColumn, s32 LOD, Out out) const;
	void releaseMesh();
	void capMaxLOD();
	void finishLoad(CDynamicMeshBuffer* heights, s32 size, s32 smoothFactor);
	void logGenerated(u32 startTime, u32 now) const;

	STerrainData TerrainData;
	SMesh Mesh;
	CDynamicMeshBuffer* RenderBuffer;
	u32 IndicesToRender;
	bool DynamicSelectorUpdate;
	bool OverrideDistanceThreshold;
	bool UseDefaultRotationPivot;
	bool ForceRecalculation;
	core::vector3df OldCameraPosition;
	core::vector3df OldCameraRotation;
	f32 OldCameraFOV;
	f32 CameraMovementDelta;
	f32 CameraRotationDelta;
	f32 CameraFOVDelta;
	f32 TCoordScale1;
	f32 TCoordScale2;
	core::stringc HeightmapFile;
	io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace ruv

#endif
