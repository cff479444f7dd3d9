#ifndef VIDO_GRAPHICS_CVIDO_GL_RENDERER_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_GL_RENDERER_H_INCLUDED

// The GL state set-up that the community UI runs when it sets up its screen,
// and a pair of 3D render brackets around its camera.

class CVido;
class CVidoGL3DCamera;

namespace vido
{
class CVidoGraphics;
class CVidoMutableImage;
class CVidoImage;
} // namespace vido

class CVidoGlRenderer
{
public:
	CVidoGlRenderer() : m_graphics(nullptr), m_root(nullptr), m_camera(nullptr) {}
	virtual ~CVidoGlRenderer() {}

	void SetCamera(const CVidoGL3DCamera* camera) { m_camera = const_cast<CVidoGL3DCamera*>(camera); }
	//! Shading, culling, viewport, lighting and blending, and the model-view
	//! stack brought to its bottom entry. Always true.
	bool Init(CVido* root, vido::CVidoMutableImage* image);
	bool InvertAspect(CVido* root, vido::CVidoMutableImage* image);
	void PerspectiveCorrection(bool on);
	void BackFaceCulling(bool on);
	void BeginRender();
	void EndRender();
	void SwapBuffers() {}
	void Free() {}
	vido::CVidoImage* GetImage() const;

	CVido* GetRoot() const { return m_root; }
	CVidoGL3DCamera* GetCamera() const { return m_camera; }

private:
	vido::CVidoGraphics* m_graphics;
	CVido* m_root;
	CVidoGL3DCamera* m_camera;
};

#endif
