#include "community/graphics/CVidoGL3DCamera.h"

#include <GLES/gl.h>

#include <cmath>

namespace
{
const int32_t kOne = 0x10000;
const int32_t kDeg90 = 0x5A0000;
const int32_t kDeg180 = 0xB40000;

//! asin of a ratio clamped to -1 to 1, in 16.16 degrees.
int32_t asinDegrees(double ratio)
{
	if (ratio > 1.0)
		ratio = 1.0;
	if (ratio < -1.0)
		ratio = -1.0;
	return static_cast<int32_t>(std::asin(ratio) * 180.0 / M_PI * 65536.0);
}
} // namespace

CVidoGL3DCamera::CVidoGL3DCamera(bool)
	: m_fov(5 * kOne), m_near(0), m_far(0), m_originX(0), m_originY(0), m_screenWidth(0), m_screenHeight(0),
	  m_dirty(true)
{
	m_view.SetIdentity();
}

void CVidoGL3DCamera::Init(CVido*, bool)
{
	m_near = kOne * 3 / 2;
	m_far = 129 * kOne;
	m_fov = 21 * kOne;
	m_originX = m_originY = 0;
	m_screenWidth = 480;
	m_screenHeight = 320;
	m_view.SetIdentity();
	m_dirty = true;
}

void CVidoGL3DCamera::SetFov(int32_t fov)
{
	m_fov = fov;
	m_dirty = true;
}

void CVidoGL3DCamera::SetNearFarPlane(int32_t zNear, int32_t zFar)
{
	m_near = zNear;
	m_far = zFar;
	m_dirty = true;
}

void CVidoGL3DCamera::Set(const GLTvec3D& position, const GLTvec3D& rotation)
{
	m_position = position;
	m_rotation = rotation;
	m_dirty = true;
}

void CVidoGL3DCamera::SetLookAt(const GLTvec3D& eye, const GLTvec3D& target)
{
	const GLTvec3D d = target - eye;
	const int32_t h = GLTSqrt(GLTMul(d.x, d.x) + GLTMul(d.z, d.z));
	if (h == 0)
		return;
	const int32_t l = GLTSqrt(GLTMul(d.x, d.x) + GLTMul(d.y, d.y) + GLTMul(d.z, d.z));
	int32_t yaw = asinDegrees(static_cast<double>(d.x) / h);
	const int32_t pitch = l ? asinDegrees(static_cast<double>(d.y) / l) : 0;
	if (d.z <= 0)
		yaw = -yaw;
	else
		yaw += kDeg180;
	Set(eye, GLTvec3D(pitch, yaw, kDeg90));
}

int CVidoGL3DCamera::FX_MUL(int a, int b)
{
	return static_cast<int>(static_cast<float>(a) / 4096.0f * (static_cast<float>(b) / 4096.0f) * 4096.0f);
}

int32_t CVidoGL3DCamera::GetFocalLength() const
{
	const int32_t a = GLTDeg2FixedAngle(m_fov);
	return GLTDiv(GLTCos(a) * 160, GLTSin(a));
}

int32_t CVidoGL3DCamera::GetFoVAtScale() const
{
	return m_fov / 5760;
}

void CVidoGL3DCamera::ComputeMatrix()
{
	if (!m_dirty)
		return;
	GLTmatrix rz, rx, ry, t;
	rz.SetRotate(-m_rotation.z, 0, 0, kOne);
	rx.SetRotate(-m_rotation.x, kOne, 0, 0);
	ry.SetRotate(-m_rotation.y, 0, kOne, 0);
	t.SetTranslate(-m_position.x, -m_position.y, -m_position.z);
	GLTmatrix identity;
	identity.SetIdentity();
	m_view = identity * rz * rx * ry * t;
	m_dirty = false;
}

GLTmatrix CVidoGL3DCamera::GetMatrix()
{
	ComputeMatrix();
	return m_view;
}

GLTvec3D CVidoGL3DCamera::GetScreenPosition(const GLTvec3D& point)
{
	ComputeMatrix();
	GLTvec3D p;
	m_view.Mul(point, p);
	if (p.z < -kOne)
	{
		const int32_t k = GLTDiv(GetFocalLength(), p.z);
		return GLTvec3D(m_originX - GLTMul(p.x, k), m_originY + GLTMul(p.y, k), p.z);
	}
	p.z = 0;
	return p;
}

void CVidoGL3DCamera::GetScreenPosition(int count, const GLTvec3D* points, GLTvec3D* out)
{
	for (int i = 0; i < count; ++i)
		out[i] = GetScreenPosition(points[i]);
}

int32_t CVidoGL3DCamera::GetAlignmentRotation(const GLTvec3D& from, const GLTvec3D& to) const
{
	const GLTvec3D d = to - from;
	const int32_t c = GLTMul(d.x, d.x) + GLTMul(d.z, d.z);
	if (c == 0)
		return 0;
	int32_t s = GLTDiv(d.x, GLTSqrt(c));
	if (s > 0xFFFF)
		s = 0xFFFF;
	if (s < -0xFFFF)
		s = -0xFFFF;
	const int32_t a = s >= 0 ? kASinTable[s >> 6] : -kASinTable[(-s) >> 6];
	return d.z <= 0 ? -a : a + kDeg180;
}

int32_t CVidoGL3DCamera::GetRotationYToAllignToCamera(const GLTvec3D& point) const
{
	return GetAlignmentRotation(m_position, point);
}

void CVidoGL3DCamera::ApplyTransform()
{
	const int32_t a = GetFoVAtScale();
	const int32_t tangent = GLTDiv(GLTSin(a), GLTCos(a));
	const int32_t top = GLTMul(m_near, tangent);
	const int32_t right = GLTMul(top, GLTDiv(480, 320));
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glFrustumx(-right, right, -top, top, m_near, m_far);
	ComputeMatrix();
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glRotatex(-m_rotation.z, 0, 0, kOne);
	glRotatex(-m_rotation.x, kOne, 0, 0);
	glRotatex(-m_rotation.y, 0, kOne, 0);
	glTranslatex(-m_position.x, -m_position.y, -m_position.z);
}
