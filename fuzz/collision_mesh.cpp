// Decodes a compact collision case (one mesh buffer in any layout, index and primitive
// type, the node's placement, a box, a ray and an ellipsoid move; see
// tools/writers/CollisionMeshWriter.h) and runs every selector over it, a meta selector
// over them all, their three queries at capacities 0, small, negative and full, the
// nearest ray hit, the ellipsoid sliding and the mesh ray test. Aborts when a query
// reports more triangles than its capacity or a negative count; the arrays are sized
// exactly, so a write past the capacity is seen by AddressSanitizer.
#include "engine/collision/CMeshCollision.h"
#include "engine/collision/CMetaTriangleSelector.h"
#include "engine/collision/COctTreeTriangleSelector.h"
#include "engine/collision/CSceneCollisionManager.h"
#include "engine/collision/CTriangleBBSelector.h"
#include "engine/collision/CTriangleSelector.h"
#include "engine/scene/CEmptySceneNode.h"
#include "tests/engine/support/CollisionMesh.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

void checkCount(s32 n, s32 capacity)
{
	if (n < 0 || n > (capacity > 0 ? capacity : 0))
		std::abort();
}

void query(const ITriangleSelector* s, const kvtest::CollisionCase& c)
{
	const core::aabbox3df box(c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5]);
	const core::line3df line(c.ray[0], c.ray[1], c.ray[2], c.ray[3], c.ray[4], c.ray[5]);
	core::matrix4 scale;
	scale.setScale(core::vector3df(0.5f, 2.f, 1.f));
	const s32 count = s->getTriangleCount();
	for (s32 capacity : {0, 1, 3, -5, count})
	{
		std::vector<core::triangle3df> out((size_t)(capacity > 0 ? capacity : 0));
		core::triangle3df* p = out.empty() ? nullptr : out.data();
		s32 n = -1;
		s->getTriangles(p, capacity, n, nullptr);
		checkCount(n, capacity);
		n = -1;
		s->getTriangles(p, capacity, n, box, &scale);
		checkCount(n, capacity);
		n = -1;
		s->getTriangles(p, capacity, n, line, nullptr);
		checkCount(n, capacity);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvtest::CollisionCase c;
	if (!kvtest::decodeCollisionCase(data, size, c))
		return 0;

	SMesh* mesh = kvtest::makeCollisionMesh(c.layout, c.positions, c.indices, c.indices32,
		(E_PRIMITIVE_TYPE)c.primitive, c.shortScale, c.shortOffset);
	CEmptySceneNode* node = new (EMH_DEFAULT) CEmptySceneNode(-1);
	node->setPosition(core::vector3df(c.nodePosition[0], c.nodePosition[1], c.nodePosition[2]));
	node->setScale(core::vector3df(c.nodeScale[0], c.nodeScale[1], c.nodeScale[2]));
	node->updateAbsolutePosition();

	ITriangleSelector* selectors[3] = {new (EMH_DEFAULT) CTriangleSelector(mesh, node),
		new (EMH_DEFAULT) CTriangleBBSelector(node),
		new (EMH_DEFAULT) COctTreeTriangleSelector(mesh, node, (s32)(c.octreeMinimum % 65))};
	CMetaTriangleSelector* meta = new (EMH_DEFAULT) CMetaTriangleSelector();
	for (ITriangleSelector* s : selectors)
	{
		query(s, c);
		meta->addTriangleSelector(s);
		s->drop();
	}
	query(meta, c);

	CSceneCollisionManager coll(nullptr, nullptr);
	const core::line3df line(c.ray[0], c.ray[1], c.ray[2], c.ray[3], c.ray[4], c.ray[5]);
	core::vector3df hit;
	core::triangle3df tri;
	bool falling = false;
	const float* m = c.move;
	for (ITriangleSelector* s : {(ITriangleSelector*)meta, selectors[2]})
	{
		coll.getCollisionPoint(line, s, hit, tri);
		coll.getCollisionResultPosition(s, core::vector3df(m[0], m[1], m[2]), core::vector3df(m[3], m[4], m[5]),
			core::vector3df(m[6], m[7], m[8]), tri, falling, m[12], core::vector3df(m[9], m[10], m[11]));
	}
	CMeshCollision(mesh, node).isRayCollideMesh(line);

	meta->drop();
	node->drop();
	mesh->drop();
	return 0;
}
