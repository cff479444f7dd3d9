#ifndef KV_FUZZ_SKINNED_FUZZ_COMMON_H_INCLUDED
#define KV_FUZZ_SKINNED_FUZZ_COMMON_H_INCLUDED

// What the skinned mesh readers' targets check after finalize: every weight names a
// buffer and a vertex that exist, and the joints' matrices and children can be read.

#include "engine/skinned/ISkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "fuzz/MeshFuzzCommon.h"

#include <cstdlib>

namespace kvfuzz
{

//! strictWeights: every weight must name a vertex that exists (the mesh itself
//! passes over those that do not).
inline void checkSkinned(ruv::scene::ISkinnedMesh* mesh, bool strictWeights = true)
{
	if (!mesh)
		return;
	auto& buffers = mesh->getMeshBuffers();
	auto& joints = mesh->getAllJoints();
	volatile ruv::f32 sink = 0;
	for (ruv::u32 j = 0; j < joints.size(); ++j)
	{
		const ruv::scene::ISkinnedMesh::SJoint* joint = joints[j];
		sink = sink + joint->GlobalMatrix[12] + joint->LocalMatrix[0];
		for (ruv::u32 c = 0; c < joint->Children.size(); ++c)
			if (!joint->Children[c])
				std::abort();
		for (ruv::u32 w = 0; w < joint->Weights.size(); ++w)
		{
			const ruv::scene::SSkinWeight& weight = joint->Weights[w];
			if (strictWeights && (weight.BufferIndex >= buffers.size() ||
				weight.VertexIndex >= buffers[weight.BufferIndex]->getVertexCount()))
				std::abort();
		}
	}
	checkFrames(mesh, 0xFFFFFFFFu);
}

} // namespace kvfuzz

#endif
