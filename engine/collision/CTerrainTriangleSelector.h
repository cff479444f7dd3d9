#ifndef RUV_COLLISION_CTERRAINTRIANGLESELECTOR_H_INCLUDED
#define RUV_COLLISION_CTERRAINTRIANGLESELECTOR_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/scene/ITriangleSelector.h"

namespace ruv
{
namespace scene
{

class ITerrainSceneNode;

//! The triangles of a terrain at one level of detail, copied once per patch with the
//! patch's box, so that box and line queries return only the patches they can touch.
class CTerrainTriangleSelector : public ITriangleSelector
{
public:
	CTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD);

	s32 getTriangleCount() const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3d<f32>& box, const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3d<f32>& line, const core::matrix4* transform = nullptr) const override;

	//! Rebuilds every patch from the terrain at the level of detail (−1: each patch's own).
	virtual void setTriangleData(ITerrainSceneNode* node, s32 LOD);

private:
	struct STrianglePatch
	{
		core::array<core::triangle3df> Triangles;
		s32 TriangleCount = 0;
		core::aabbox3df PatchBox;
	};
	struct SGeoMipMapTrianglePatches
	{
		core::array<STrianglePatch> Patches;
		s32 PatchCount = 0;
		u32 TriangleTotal = 0;
	};

	template <class Test>
	void copyPatches(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform, Test passes) const;

	ITerrainSceneNode* TerrainNode;
	SGeoMipMapTrianglePatches TrianglePatches;
};

} // namespace scene
} // namespace ruv

#endif
