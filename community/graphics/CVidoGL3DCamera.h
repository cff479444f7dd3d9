#ifndef VIDO_GRAPHICS_CVIDO_GL3D_CAMERA_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_GL3D_CAMERA_H_INCLUDED

// The community UI's camera: position and rotation (16.16 degrees about X, Y
// and Z), a field of view (the half vertical angle), near and far planes, and
// the view matrix it loads into GL at the start of every frame.

#include "community/graphics/GLTMath.h"

class CVido;

class CVidoGL3DCamera
{
public:
	explicit CVidoGL3DCamera(bool unused = false);
	virtual ~CVidoGL3DCamera() {}
	virtual int Update(int value) { return value; }

	//! Near 1.5, far 129, field of view 21 degrees, a 480 x 320 screen.
	void Init(CVido* root, bool unused);
	void InvertAspect(CVido* root, bool unused) { Init(root, unused); }
	void SetFov(int32_t fov);
	void SetNearFarPlane(int32_t zNear, int32_t zFar);
	void Set(const GLTvec3D& position, const GLTvec3D& rotation);
	//! Looks from eye to target, the roll always 90 degrees.
	void SetLookAt(const GLTvec3D& eye, const GLTvec3D& target);

	//! (a / 4096) * (b / 4096) * 4096 in single precision, truncated.
	static int FX_MUL(int a, int b);
	int32_t GetFocalLength() const;
	//! The field of view in turn units.
	int32_t GetFoVAtScale() const;
	void ComputeMatrix();
	GLTmatrix GetMatrix();
	//! The point on screen (z < -1.0), or the view-space point with z = 0 behind the camera.
	GLTvec3D GetScreenPosition(const GLTvec3D& point);
	void GetScreenPosition(int count, const GLTvec3D* points, GLTvec3D* out);
	//! The rotation about Y, in 16.16 degrees, that turns from one point toward another.
	int32_t GetAlignmentRotation(const GLTvec3D& from, const GLTvec3D& to) const;
	int32_t GetRotationYToAllignToCamera(const GLTvec3D& point) const;
	bool TestVisibility(const GLTvec3D& point) const { return false; }
	//! Loads the projection and model-view matrices.
	void ApplyTransform();

	const GLTvec3D& GetPosition() const { return m_position; }
	const GLTvec3D& GetRotation() const { return m_rotation; }
	int32_t GetFov() const { return m_fov; }
	int32_t GetNear() const { return m_near; }
	int32_t GetFar() const { return m_far; }

private:
	GLTvec3D m_position;
	GLTvec3D m_rotation;
	int32_t m_fov;
	int32_t m_near;
	int32_t m_far;
	int32_t m_originX;
	int32_t m_originY;
	int m_screenWidth;
	int m_screenHeight;
	bool m_dirty;
	GLTmatrix m_view;
};

#endif
