#ifndef RUV_SCENE_SVIEWFRUSTUM_H_INCLUDED
#define RUV_SCENE_SVIEWFRUSTUM_H_INCLUDED

#include "engine/core/CMatrix4.h"
#include "engine/core/plane3d.h"

namespace ruv
{
namespace scene
{

//! A camera's view volume: six clip planes whose normals point out of it, the box
//! around it, and the matrices they are built from.
struct SViewFrustum
{
	enum VFPLANES
	{
		VF_FAR_PLANE = 0,
		VF_NEAR_PLANE,
		VF_LEFT_PLANE,
		VF_RIGHT_PLANE,
		VF_BOTTOM_PLANE,
		VF_TOP_PLANE,
		VF_PLANE_COUNT
	};

	//! Matrices 0 to 2 are the driver's view, world and projection; 3 to 5 are derived.
	enum E_MATRIX
	{
		ETS_VIEW = 0,
		ETS_WORLD,
		ETS_PROJECTION,
		ETS_VIEW_PROJECTION,
		ETS_VIEW_INVERSE,
		ETS_WORLD_VIEW_PROJECTION,
		ETS_COUNT
	};

	SViewFrustum() : boundingBox(core::vector3df(-1.f, -1.f, -1.f), core::vector3df(1.f, 1.f, 1.f)) {}

	//! Rebuilds what derives from a changed state: 0 the view-projection and the inverse
	//! view, 1 the world-view-projection.
	void setTransformState(u32 state);

	//! Planes from the view-projection matrix; the box from the camera position and the
	//! four far corners.
	void recalculateFromViewProjection(const core::vector3df& position);

	//! The point common to three planes (far, top or bottom, left or right); (0, 0, 0)
	//! where they meet in no single point.
	static core::vector3df getCorner(const core::plane3df& p, const core::plane3df& q, const core::plane3df& r);

	core::vector3df cameraPosition;
	core::plane3df planes[VF_PLANE_COUNT];
	core::aabbox3df boundingBox;
	core::matrix4 Matrices[ETS_COUNT];
};

} // namespace scene
} // namespace ruv

#endif
