#include "engine/mesh/CMeshCache.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ruv;
using namespace ruv::scene;

namespace
{
// An animated mesh of one frame, held only by the test until it is added.
SAnimatedMesh* makeMesh()
{
	SAnimatedMesh* am = new SAnimatedMesh();
	SMesh* m = new SMesh();
	am->addMesh(m);
	m->drop();
	return am;
}

struct MeshCacheFixture : ::testing::Test
{
	MeshCacheFixture() : cache(new CMeshCache()) {}
	~MeshCacheFixture() override { cache->drop(); }

	// adds a new mesh and leaves the cache as its only holder
	SAnimatedMesh* add(const char* name)
	{
		SAnimatedMesh* m = makeMesh();
		cache->addMesh(name, m);
		m->drop();
		return m;
	}

	CMeshCache* cache;
};
} // namespace

TEST_F(MeshCacheFixture, NamesAreFoundWithoutLetterCase)
{
	SAnimatedMesh* m = add("Models/Tank.OBJ");
	EXPECT_EQ(cache->getMeshByFilename("models/tank.obj"), m);
	EXPECT_EQ(cache->getMeshByFilename("MODELS/TANK.OBJ"), m);
	EXPECT_EQ(cache->getMeshByFilename("Models/Tank.OBJ"), m);
	EXPECT_STREQ(cache->getMeshFilename(0u), "models/tank.obj");
	EXPECT_EQ(cache->getMeshByFilename("models/tank"), nullptr);
	EXPECT_FALSE(cache->isMeshLoaded(0));
	add(0);
	EXPECT_TRUE(cache->isMeshLoaded(0));
	EXPECT_TRUE(cache->isMeshLoaded(""));
}

TEST_F(MeshCacheFixture, SortsLazilyAndOnRename)
{
	SAnimatedMesh* b = add("b");
	SAnimatedMesh* a = add("a");
	EXPECT_EQ(cache->getMeshByIndex(0), b);
	cache->getMeshByFilename("x");
	EXPECT_EQ(cache->getMeshByIndex(0), a);

	SAnimatedMesh* m = add("m");
	cache->getMeshByFilename("m");
	ASSERT_EQ(cache->getMeshIndex(a), 0);
	EXPECT_TRUE(cache->setMeshFilename(0u, "z"));
	EXPECT_EQ(cache->getMeshIndex(a), 2);
	EXPECT_EQ(cache->getMeshByFilename("z"), a);
	EXPECT_EQ(cache->getMeshIndex(m), 1);

	// renamed names keep their capitals and so are not found by a lower-cased key
	EXPECT_TRUE(cache->setMeshFilename(a, "Big"));
	EXPECT_EQ(cache->getMeshByFilename("Big"), nullptr);
	EXPECT_EQ(cache->getMeshByFilename("big"), nullptr);
	EXPECT_STREQ(cache->getMeshFilename(a), "Big");
	// by frame mesh
	EXPECT_TRUE(cache->setMeshFilename(a->getMesh(0), "c"));
	EXPECT_STREQ(cache->getMeshFilename(a->getMesh(0)), "c");
	EXPECT_EQ(cache->getMeshIndex(a->getMesh(0)), cache->getMeshIndex(a));
}

TEST_F(MeshCacheFixture, OutOfRangeAndMissing)
{
	add("a");
	const u32 n = cache->getMeshCount();
	EXPECT_EQ(cache->getMeshByIndex(n), nullptr);
	EXPECT_EQ(cache->getMeshFilename(n), nullptr);
	EXPECT_FALSE(cache->setMeshFilename(n, "x"));
	SAnimatedMesh* stranger = makeMesh();
	EXPECT_EQ(cache->getMeshIndex(stranger), -1);
	EXPECT_EQ(cache->getMeshIndex(stranger->getMesh(0)), -1);
	EXPECT_EQ(cache->getMeshFilename(stranger), nullptr);
	EXPECT_FALSE(cache->setMeshFilename(stranger, "x"));
	cache->removeMesh(stranger);
	cache->removeMesh((const IMesh*)0);
	EXPECT_EQ(cache->getMeshCount(), 1u);
	stranger->drop();
}

TEST_F(MeshCacheFixture, SameMeshTwiceHoldsTwoReferences)
{
	SAnimatedMesh* m = makeMesh();
	cache->addMesh("one", m);
	cache->addMesh("two", m);
	EXPECT_EQ(m->getReferenceCount(), 3);
	cache->removeMesh(m);
	EXPECT_EQ(m->getReferenceCount(), 2);
	EXPECT_EQ(cache->getMeshCount(), 1u);
	EXPECT_STREQ(cache->getMeshFilename(0u), "two");
	cache->removeMesh(m->getMesh(0));
	EXPECT_EQ(cache->getMeshCount(), 0u);
	m->drop();
}

TEST_F(MeshCacheFixture, ClearUnusedKeepsMeshesHeldElsewhere)
{
	add("a");
	SAnimatedMesh* kept = add("b");
	add("c");
	kept->grab();
	cache->clearUnusedMeshes();
	EXPECT_EQ(cache->getMeshCount(), 1u);
	EXPECT_EQ(cache->getMeshByIndex(0), kept);
	kept->drop();
	cache->clearUnusedMeshes();
	EXPECT_EQ(cache->getMeshCount(), 0u);
}

TEST_F(MeshCacheFixture, NamesDifferingInCaseShareOneKey)
{
	SAnimatedMesh* x = add("Same");
	SAnimatedMesh* y = add("SAME");
	EXPECT_EQ(cache->getMeshCount(), 2u);
	IAnimatedMesh* found = cache->getMeshByFilename("same");
	EXPECT_TRUE(found == x || found == y);
}
