#ifndef RUV_SCENE_ITRIANGLESELECTOR_H_INCLUDED
#define RUV_SCENE_ITRIANGLESELECTOR_H_INCLUDED

#include "engine/core/CMatrix4.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/core/line3d.h"
#include "engine/core/triangle3d.h"

namespace ruv
{
namespace scene
{

//! The source of a node's collision triangles.
/** Each getTriangles form fills at most arraySize triangles, transformed by the
matrix when one is given, and stores the number written in outTriangleCount. The
box and line forms may offer only the triangles near the box or line; a selector
without such an index answers them with all its triangles. */
class ITriangleSelector : public virtual IReferenceCounted
{
public:
	~ITriangleSelector() override {}

	virtual s32 getTriangleCount() const = 0;
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = nullptr) const = 0;
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3d<f32>& box, const core::matrix4* transform = nullptr) const = 0;
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3d<f32>& line, const core::matrix4* transform = nullptr) const = 0;
};

} // namespace scene
} // namespace ruv

#endif
