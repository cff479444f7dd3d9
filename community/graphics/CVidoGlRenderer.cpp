#include "community/graphics/CVidoGlRenderer.h"

#include "community/graphics/CVidoGL3DCamera.h"
#include "community/graphics/CVidoGraphics.h"

#include <GLES/gl.h>

bool CVidoGlRenderer::Init(CVido* root, vido::CVidoMutableImage*)
{
	m_root = root;
	glShadeModel(GL_SMOOTH);
	glDisable(GL_DEPTH_TEST);
	BackFaceCulling(true);
	PerspectiveCorrection(true);
	glViewport(0, 0, 480, 320);
	glDisable(GL_LIGHTING);
	glDisable(GL_BLEND);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glMatrixMode(GL_MODELVIEW);
	// the stack is brought to its bottom entry whatever depth it was left at;
	// popping by the depth GL reports leaves no overflow error pending for the
	// game's GL state after the community UI
	GLint depth = 1;
	glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
	for (GLint i = 1; i < depth; ++i)
		glPopMatrix();
	return true;
}

bool CVidoGlRenderer::InvertAspect(CVido* root, vido::CVidoMutableImage* image)
{
	Free();
	return Init(root, image);
}

void CVidoGlRenderer::PerspectiveCorrection(bool on)
{
	glHint(GL_PERSPECTIVE_CORRECTION_HINT, on ? GL_NICEST : GL_FASTEST);
}

void CVidoGlRenderer::BackFaceCulling(bool on)
{
	if (on)
		glEnable(GL_CULL_FACE);
	else
		glDisable(GL_CULL_FACE);
}

void CVidoGlRenderer::BeginRender()
{
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	if (m_camera)
		m_camera->ApplyTransform();
	glEnable(GL_TEXTURE_2D);
	glEnable(GL_DEPTH_TEST);
}

void CVidoGlRenderer::EndRender()
{
	glFlush();
}

vido::CVidoImage* CVidoGlRenderer::GetImage() const
{
	return m_graphics ? m_graphics->GetImage() : nullptr;
}
