// OBJ and STL meshes loaded through the scene manager and drawn through the
// OpenGL ES driver, read back from GL: culling, textures and their wrap modes,
// transparency and vertex colours.
#include "engine/io/CFileSystem.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/mesh/IMeshCache.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SceneGLTest.h"
#include "tools/writers/ObjWriter.h"
#include "tools/writers/PngWriter.h"
#include "tools/writers/StlWriter.h"

#include <GLES/gl.h>

#include <string>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

IMeshBuffer* buffer(IAnimatedMesh* mesh)
{
	return mesh->getMesh(0)->getMeshBuffer(0);
}

class TextMeshGLTest : public SceneGLTest
{
protected:

	std::string put(const std::string& name, const std::string& bytes) { return Files.put(name, bytes); }

	//! Draws every buffer of the mesh unlit with identity transforms over a clear colour.
	void draw(IAnimatedMesh* mesh, video::SColor clear = video::SColor(255, 0, 0, 0))
	{
		Driver->setClearColor(clear);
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
			Driver->setMaterial(m);
			Driver->drawMeshBuffer(b);
		}
		Driver->endScene();
	}

	//! A quad over the middle of the screen, counter-clockwise in the file, textured
	//! by a red PNG with the statements given.
	IAnimatedMesh* texturedQuad(const std::string& statements, bool reversed = false)
	{
		put("red.png", writePng(2, 2, 2, {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0}));
		put("q.mtl", "newmtl q\n" + statements + "\n");
		ObjWriter w;
		w.mtllib("q.mtl").v(-0.5f, -0.5f, 0).v(0.5f, -0.5f, 0).v(0.5f, 0.5f, 0).v(-0.5f, 0.5f, 0);
		w.vt(0, 0).vt(1, 0).vt(1, 1).vt(0, 1).usemtl("q");
		if (reversed)
			w.f({"4/4", "3/3", "2/2", "1/1"});
		else
			w.f({"1/1", "2/2", "3/3", "4/4"});
		return Smgr->getMesh(put(reversed ? "back.obj" : "quad.obj", w.text()).c_str());
	}

	RGBA centre() const { return pixel(surfaceWidth() / 2, surfaceHeight() / 2); }

};

} // namespace

TEST_F(TextMeshGLTest, ObjQuadShowsItsTextureWithCullingOn)
{
	IAnimatedMesh* mesh = texturedQuad("map_Kd red.png");
	ASSERT_NE(mesh, nullptr);
	EXPECT_TRUE(buffer(mesh)->getMaterial().getFlag(video::EMF_BACK_FACE_CULLING));
	draw(mesh);
	// the texture modulated by the white diffuse colour it set
	EXPECT_TRUE(near(centre(), RGBA{255, 0, 0, 255}, 2)) << centre();
	EXPECT_EQ(pixel(5, 5), (RGBA{0, 0, 0, 255}));
	// wound the other way round, the same quad faces away and is culled
	draw(texturedQuad("map_Kd red.png", true));
	EXPECT_EQ(centre(), (RGBA{0, 0, 0, 255}));
	expectNoGLError();
}

TEST_F(TextMeshGLTest, ClampOptionReachesTheBoundTexture)
{
	for (bool clamp : {false, true})
	{
		SCOPED_TRACE(clamp);
		Driver->removeAllTextures();
		Smgr->getMeshCache()->clear();
		draw(texturedQuad(clamp ? "map_Kd -clamp on red.png" : "map_Kd red.png"));
		GLint wrapS = 0, wrapT = 0;
		glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
		glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
		EXPECT_EQ(wrapS, clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
		EXPECT_EQ(wrapT, clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
	}
}

TEST_F(TextMeshGLTest, DissolveBlendsOverTheBackground)
{
	IAnimatedMesh* mesh = texturedQuad("Kd 0 1 0\nd 0.5");
	ASSERT_NE(mesh, nullptr);
	draw(mesh, video::SColor(255, 255, 0, 0));
	// the vertex-alpha blend adds the colour and keeps what the alpha leaves of the red below
	EXPECT_TRUE(near(centre(), RGBA{128, 255, 0, 255}, 3)) << centre();
}

TEST_F(TextMeshGLTest, StlColourWordsShow)
{
	StlFacet f;
	f.normal[2] = 1;
	const float corners[3][3] = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
	for (int i = 0; i < 3; ++i)
		for (int k = 0; k < 3; ++k)
			f.corners[i][k] = corners[i][k];
	f.attribute = 0x8000 | (31 << 5); // green
	IAnimatedMesh* mesh = Smgr->getMesh(put("c.stl", writeStlBinary("colour", {f})).c_str());
	ASSERT_NE(mesh, nullptr);
	draw(mesh);
	EXPECT_TRUE(near(centre(), RGBA{0, 255, 0, 255}, 2)) << centre();
}

} // namespace kvtest
