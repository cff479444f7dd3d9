// The bending strip skinned on the CPU and drawn through the real GL ES driver, headless.
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"
#include "tests/engine/video/gl/GLDriverFixture.h"

#include <vector>

using namespace ruv;
using namespace ruv::scene;
using namespace ruv::video;

namespace kvtest
{
namespace
{
class SkinnedMeshDrawTest : public GLDriverTest
{
protected:
	void SetUp() override
	{
		GLDriverTest::SetUp();
		if (!Driver)
			return;
		setPixelProjection();
		Mesh = buildSkinnedMesh(skinnedStrip());
		Mesh->finalize();
		Buffer = Mesh->getMeshBuffers()[0];
		Buffer->Material = flatMaterial();
		// kept in a buffer object: only the change counter makes the driver upload again
		Buffer->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
	}

	void TearDown() override
	{
		if (Mesh)
			Mesh->drop();
		GLDriverTest::TearDown();
	}

	//! The strip drawn 40 pixels a unit with its origin at (140, 160).
	void draw()
	{
		core::matrix4 world;
		world.setScale(40.f);
		world.setTranslation(core::vector3d<f32>(140, 160, 0));
		Driver->beginScene();
		Driver->clearBuffers(ECBF_COLOR);
		Driver->setTransform(ETS_WORLD, world);
		Driver->setMaterial(Buffer->Material);
		Driver->drawMeshBuffer(Buffer);
		Driver->endScene();
	}

	bool red(int x, int y) const { return near(RGBA({255, 0, 0, 255}), pixel(x, y), 8); }

	CSkinnedMesh* Mesh = nullptr;
	SSkinMeshBuffer* Buffer = nullptr;
};
} // namespace

TEST_F(SkinnedMeshDrawTest, FramesShowTheBindPoseTheSlerpedPoseAndTheBentPose)
{
	// points well inside: the far end straight, turned 45 degrees, turned 90 degrees, and the root part
	const struct
	{
		int x, y;
	} straight = {290, 180}, halfway = {276, 132}, bent = {240, 100}, root = {160, 180};
	const struct
	{
		s32 frame;
		bool straight, halfway, bent;
		u32 uploads;
	} cases[] = {{0, true, false, false, 2}, {5, false, true, false, 1}, {10, false, false, true, 1}};

	for (const auto& c : cases)
	{
		Mesh->getMesh(c.frame);
		CGLCallCounter counter;
		draw();
		SCOPED_TRACE(testing::Message() << "frame " << c.frame);
		EXPECT_EQ(c.straight, red(straight.x, straight.y));
		EXPECT_EQ(c.halfway, red(halfway.x, halfway.y));
		EXPECT_EQ(c.bent, red(bent.x, bent.y));
		EXPECT_TRUE(red(root.x, root.y));
		EXPECT_EQ(1u, Driver->getHardwareBufferLinkCount());
		// the first draw uploads vertices and indices; every later skinning pass raised the
		// vertex counter, so the vertices alone went up again
		EXPECT_EQ(c.uploads, counter.count(EGLF_BufferData) + counter.count(EGLF_BufferSubData));
	}

	// drawn again without skinning: the driver keeps its copy
	CGLCallCounter counter;
	draw();
	EXPECT_TRUE(red(bent.x, bent.y));
	EXPECT_EQ(0u, counter.count(EGLF_BufferData) + counter.count(EGLF_BufferSubData));
	expectNoGLError("skinned strip");
}

} // namespace kvtest
