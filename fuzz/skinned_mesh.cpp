// Decodes bytes into a skinned mesh the way a loader fills one (any child links, key
// frames and weights), then runs everything the mesh offers over it: finalisation twice,
// sampling and blending at odd frames, skinning, the hardware switch both ways, borrowing
// the tracks of a second decoded mesh, the tangent conversion and a morphing mesh.
#include "engine/skinned/CMorphingMesh.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"

#include <cstddef>
#include <cstdint>
#include <limits>

using namespace ruv;
using namespace ruv::scene;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvtest::SkinnedMeshDesc first;
	size_t used = 0;
	if (!kvtest::decodeSkinnedMesh(data, size, first, &used))
		return 0;
	// the rest of the input, when it holds one, is the mesh whose tracks are borrowed;
	// otherwise the small strip, so that a huge first mesh is not built twice
	kvtest::SkinnedMeshDesc second;
	if (!kvtest::decodeSkinnedMesh(data + used, size - used, second))
		second = kvtest::skinnedStrip();

	CSkinnedMesh* mesh = kvtest::buildSkinnedMesh(first);
	mesh->finalize();
	mesh->finalize();

	const f32 inf = std::numeric_limits<f32>::infinity();
	const f32 frames[] = {0.f, 2.5f, -3.f, 1e30f, inf, -inf, std::numeric_limits<f32>::quiet_NaN(), 7.f, 7.f, 1.f};
	const f32 blends[] = {1.f, 0.5f, 0.f, 1.f, 0.25f};
	for (u32 i = 0; i < sizeof(frames) / sizeof(frames[0]); ++i)
	{
		mesh->animateMesh(frames[i], blends[i % 5]);
		if (i % 3 == 0)
			mesh->skinMesh();
	}
	mesh->getFrameCount();
	mesh->getMesh(-1);
	mesh->getMesh(3);

	mesh->setHardwareSkinning(true);
	mesh->getMesh(4);
	mesh->setHardwareSkinning(false);
	mesh->getMesh(5);

	CSkinnedMesh* donor = kvtest::buildSkinnedMesh(second);
	donor->finalize();
	mesh->useAnimationFrom(donor);
	mesh->getMesh(6);
	mesh->useAnimationFrom(mesh);
	mesh->getMesh(2);

	mesh->convertMeshToTangents();
	mesh->updateNormalsWhenAnimating(true);
	mesh->getMesh(8);

	{
		CMorphingMesh morph;
		morph.setSource(mesh);
		morph.addTargets(donor, 0.5f);
		morph.addTargets(mesh, -0.25f);
		morph.init();
		morph.Changed = true;
		morph.prepare();
	}

	// borrowing keeps the donor alive past the caller's reference
	mesh->useAnimationFrom(donor);
	donor->drop();
	mesh->getMesh(9);
	mesh->drop();
	return 0;
}
