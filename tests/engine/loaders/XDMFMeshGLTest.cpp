// X and DMF meshes loaded through the scene manager and drawn through the OpenGL ES
// driver, read back from GL: an X mesh's textures and buffer colours at its static
// pose, and a lightmapped DMF buffer showing its texture times its lightmap.
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SceneGLTest.h"
#include "tools/writers/MeshFileWriters/DmfWriter.h"
#include "tools/writers/MeshFileWriters/XWriter.h"
#include "tools/writers/PngWriter.h"

#include <string>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

class XDMFMeshGLTest : public SceneGLTest
{
protected:
	std::string put(const std::string& name, const std::string& bytes) { return Files.put(name, bytes); }

	//! Draws every buffer of the mesh's first frame unlit with identity transforms.
	void draw(IAnimatedMesh* mesh)
	{
		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		const core::matrix4 identity;
		Driver->setTransform(video::ETS_PROJECTION, identity);
		Driver->setTransform(video::ETS_VIEW, identity);
		Driver->setTransform(video::ETS_WORLD, identity);
		IMesh* frame = mesh->getMesh(0);
		for (u32 i = 0; i < frame->getMeshBufferCount(); ++i)
		{
			IMeshBuffer* b = frame->getMeshBuffer(i);
			video::SMaterial m = b->getMaterial();
			m.setFlag(video::EMF_LIGHTING, false);
			m.setFlag(video::EMF_BACK_FACE_CULLING, false);
			Driver->setMaterial(m);
			Driver->drawMeshBuffer(b);
		}
		Driver->endScene();
	}
	RGBA at(float x, float y) const
	{
		return pixel((s32)((x + 1) / 2 * surfaceWidth()), (s32)((1 - y) / 2 * surfaceHeight()));
	}
};

} // namespace

TEST_F(XDMFMeshGLTest, XMeshShowsItsTextureAndEachBuffersColour)
{
	put("a.png", writePng(2, 2, 2, {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0}));
	XMesh m;
	// the left half in a red material, the right half textured
	m.vertices = {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}};
	m.faces = {{0, 1, 2, 3}, {4, 5, 6, 7}};
	m.uvs.assign(8, {0.5f, 0.5f});
	m.hasMaterialList = true;
	m.faceMaterials = {0, 1};
	XMaterial red;
	red.face = {1, 0, 0, 1};
	XMaterial textured;
	textured.textures = {"tex/a.png"}; // missing there: found beside the file
	m.materials = {red, textured};
	XFrame f;
	f.name = "root";
	f.meshes = {m};
	XModel model;
	model.frames = {f};
	IAnimatedMesh* mesh = Smgr->getMesh(put("two.x", writeXBinary(model)).c_str());
	ASSERT_NE(mesh, nullptr);
	draw(mesh);
	EXPECT_TRUE(near(at(-0.5f, 0), RGBA{255, 0, 0, 255}, 2)) << at(-0.5f, 0);
	EXPECT_TRUE(near(at(0.5f, 0), RGBA{0, 255, 0, 255}, 2)) << at(0.5f, 0);
	expectNoGLError();
}

TEST_F(XDMFMeshGLTest, LightmappedDmfBufferShowsTextureTimesLightmap)
{
	put("wall.png", writePng(2, 2, 2, std::vector<uint8_t>{200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50}));
	put("lm.png", writePng(2, 2, 2, std::vector<uint8_t>{128, 255, 255, 128, 255, 255, 128, 255, 255, 128, 255, 255}));
	DmfMap map;
	DmfMaterialLine wall;
	wall.texture = "wall.png";
	wall.hasLightmap = true;
	wall.lightmap = "lm.png";
	map.materials = {wall};
	DmfObjectLines quad = dmfQuad(0);
	quad.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
	map.objects = {quad};
	IAnimatedMesh* mesh = Smgr->getMesh(put("lit.dmf", writeDmf(map)).c_str());
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getMaterial().getMaterialType(),
		(u32)video::EMT_LIGHTMAP_LIGHTING);
	draw(mesh);
	EXPECT_TRUE(near(at(0, 0), RGBA{100, 100, 50, 255}, 3)) << at(0, 0);
	expectNoGLError();
}

} // namespace kvtest
