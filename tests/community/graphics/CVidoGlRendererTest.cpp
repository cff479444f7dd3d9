#include "community/graphics/CVidoGlRenderer.h"

#include "community/graphics/CVidoGL3DCamera.h"
#include "tests/support/GLTest.h"

#include <GLES/gl.h>

#include <cmath>

namespace
{

class CVidoGlRendererTest : public kvtest::GLTest
{
protected:
	int surfaceWidth() const override { return 320; }
	int surfaceHeight() const override { return 480; }
};

TEST_F(CVidoGlRendererTest, InitSetsItsStateAndBringsTheModelViewStackToItsBottom)
{
	glEnable(GL_DEPTH_TEST);
	glEnable(GL_BLEND);
	glEnable(GL_LIGHTING);
	glMatrixMode(GL_MODELVIEW);
	for (int i = 0; i < 5; ++i)
		glPushMatrix();
	glMatrixMode(GL_PROJECTION);
	glTranslatef(1, 2, 3);

	CVidoGlRenderer r;
	CVido* root = reinterpret_cast<CVido*>(0x1234);
	EXPECT_TRUE(r.Init(root, nullptr));
	EXPECT_EQ(root, r.GetRoot());
	// the stack is brought down without leaving an error for whoever draws next
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());

	GLint v = 0;
	glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &v);
	EXPECT_EQ(1, v);
	glGetIntegerv(GL_MATRIX_MODE, &v);
	EXPECT_EQ(GL_MODELVIEW, v);
	glGetIntegerv(GL_SHADE_MODEL, &v);
	EXPECT_EQ(GL_SMOOTH, v);
	glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &v);
	EXPECT_EQ(GL_NICEST, v);
	GLint vp[4];
	glGetIntegerv(GL_VIEWPORT, vp);
	EXPECT_EQ(480, vp[2]);
	EXPECT_EQ(320, vp[3]);
	EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
	EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
	GLfixed m[16];
	glGetFixedv(GL_PROJECTION_MATRIX, m);
	EXPECT_EQ(0, m[12]); // reset to identity
	EXPECT_EQ(0x10000, m[0]);

	r.PerspectiveCorrection(false);
	glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &v);
	EXPECT_EQ(GL_FASTEST, v);
	r.BackFaceCulling(false);
	EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
	EXPECT_TRUE(r.InvertAspect(root, nullptr));
	while (glGetError() != GL_NO_ERROR)
	{
	}
}

TEST_F(CVidoGlRendererTest, TheCameraLoadsItsFrustumAndView)
{
	CVidoGL3DCamera cam;
	cam.Init(nullptr, false);
	EXPECT_EQ(21 * 65536, cam.GetFov());
	EXPECT_EQ(238, cam.GetFoVAtScale());
	CVidoGlRenderer r;
	r.SetCamera(&cam);
	r.BeginRender();
	EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
	EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
	r.EndRender();

	GLfixed p[16], mv[16];
	glGetFixedv(GL_PROJECTION_MATRIX, p);
	glGetFixedv(GL_MODELVIEW_MATRIX, mv);
	// half vertical angle of 238 turn units (just under 21 degrees), aspect 1.5, near 1.5, far 129
	const long double half = 238 * 3.14159265358979323846L / 2048;
	const long double top = 1.5L * std::tan(half), right = top * 1.5L;
	const long double n = 1.5L, f = 129;
	EXPECT_NEAR(static_cast<double>(n / right * 65536), p[0], 40);
	EXPECT_NEAR(static_cast<double>(n / top * 65536), p[5], 40);
	EXPECT_NEAR(static_cast<double>(-(f + n) / (f - n) * 65536), p[10], 40);
	EXPECT_EQ(-0x10000, p[11]);
	EXPECT_NEAR(static_cast<double>(-2 * f * n / (f - n) * 65536), p[14], 40);
	for (int i = 0; i < 16; ++i)
		EXPECT_EQ(i % 5 == 0 ? 0x10000 : 0, mv[i]) << i; // an unmoved camera: identity

	// a moved, turned camera: GL's model-view and the camera's own matrix agree
	cam.Set(GLTvec3D(3 * 65536, -2 * 65536, 10 * 65536), GLTvec3D(20 * 65536, 30 * 65536, 90 * 65536));
	cam.ApplyTransform();
	glGetFixedv(GL_MODELVIEW_MATRIX, mv);
	// (the camera's own matrix turns in steps of 1/4096 turn, GL's exactly)
	const GLTmatrix view = cam.GetMatrix();
	for (int i = 0; i < 16; ++i)
		EXPECT_NEAR(mv[i], view.m[i], 1000) << i;
}

TEST(CVidoGL3DCamera, ProjectsPointsInFrontOfItOntoTheScreen)
{
	CVidoGL3DCamera cam;
	EXPECT_EQ(5 * 65536, cam.GetFov());
	cam.Init(nullptr, false);
	EXPECT_EQ(3 * 65536 / 2, cam.GetNear());
	EXPECT_EQ(129 * 65536, cam.GetFar());
	const int32_t focal = cam.GetFocalLength();
	const double wantFocal = 160 / std::tan(238 * 3.14159265358979 / 2048) * 65536;
	EXPECT_NEAR(wantFocal, focal, wantFocal * 1e-4);

	// right of and above the axis, in front (negative z): right of and above the origin
	const GLTvec3D p = cam.GetScreenPosition(GLTvec3D(65536, 65536, -10 * 65536));
	EXPECT_NEAR(focal / 10.0, p.x, 2);
	EXPECT_NEAR(-focal / 10.0, p.y, 2);
	EXPECT_EQ(-10 * 65536, p.z);
	const GLTvec3D behind = cam.GetScreenPosition(GLTvec3D(65536, 2 * 65536, -65536));
	EXPECT_EQ(0, behind.z);
	EXPECT_EQ(65536, behind.x);
	GLTvec3D in[2] = {GLTvec3D(0, 0, -2 * 65536), GLTvec3D(0, 0, 5 * 65536)}, out[2];
	cam.GetScreenPosition(2, in, out);
	EXPECT_EQ(-2 * 65536, out[0].z);
	EXPECT_EQ(0, out[1].z);

	EXPECT_EQ(0, cam.GetAlignmentRotation(GLTvec3D(), GLTvec3D(0, 5 * 65536, 0)));
	EXPECT_NEAR(0, cam.GetAlignmentRotation(GLTvec3D(), GLTvec3D(0, 0, -65536)), 1);
	EXPECT_NEAR(-90 * 65536, cam.GetAlignmentRotation(GLTvec3D(), GLTvec3D(65536, 0, 0)), 65536 / 10);
	EXPECT_NEAR(180 * 65536, cam.GetAlignmentRotation(GLTvec3D(), GLTvec3D(0, 0, 65536)), 65536 / 10);
	EXPECT_NEAR(225 * 65536, cam.GetRotationYToAllignToCamera(GLTvec3D(65536, 0, 65536)), 65536 / 5);

	cam.SetLookAt(GLTvec3D(), GLTvec3D(0, 65536, -65536));
	EXPECT_NEAR(45 * 65536, cam.GetRotation().x, 65536 / 20);
	EXPECT_EQ(0, cam.GetRotation().y);
	EXPECT_EQ(90 * 65536, cam.GetRotation().z);
	cam.SetLookAt(GLTvec3D(), GLTvec3D(0, 65536, 0)); // straight up: nothing changes
	EXPECT_NEAR(45 * 65536, cam.GetRotation().x, 65536 / 20);
	EXPECT_EQ(-3072, CVidoGL3DCamera::FX_MUL(-3 * 4096, 1024));
	EXPECT_EQ(3 * 4096, CVidoGL3DCamera::FX_MUL(6 * 4096, 2048));
	EXPECT_FALSE(cam.TestVisibility(GLTvec3D()));
	EXPECT_EQ(7, cam.Update(7));
}

} // namespace
