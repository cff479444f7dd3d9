#ifndef KV_TESTS_ENGINE_EXPECTVECTOR_H_INCLUDED
#define KV_TESTS_ENGINE_EXPECTVECTOR_H_INCLUDED

// The vector comparison the mesh and particle tests share.

#include "engine/core/vector3d.h"

#include <gtest/gtest.h>

namespace kvtest
{

//! Each component of got within tol of want's.
inline void expectVec(const ruv::core::vector3df& want, const ruv::core::vector3df& got, ruv::f32 tol = 1e-5f)
{
	EXPECT_NEAR(want.X, got.X, tol);
	EXPECT_NEAR(want.Y, got.Y, tol);
	EXPECT_NEAR(want.Z, got.Z, tol);
}

} // namespace kvtest

#endif
