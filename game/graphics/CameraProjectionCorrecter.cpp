#include "game/graphics/CameraProjectionCorrecter.h"

#include "engine/scene/CCameraSceneNode.h"

#include <cmath>

void CameraProjectionCorrecter::OnSetFOV(float value)
{
	if (active)
		fov = value;
}

void CameraProjectionCorrecter::OnRecalculateProjectionMatrix(ruv::scene::CCameraSceneNode* camera)
{
	if (!active || !camera)
		return;
	active = false;
	const float aspect = camera->getAspectRatio();
	// an aspect ratio of 0 would give an infinite field of view: project with the uncorrected one
	camera->setFOV(aspect != 0.f && std::isfinite(aspect) ? fov / aspect : fov);
	const ruv::core::matrix4& p = camera->getProjectionMatrix();
	const float c = -4.371139e-08f;
	ruv::core::matrix4 r(ruv::core::matrix4::CONSTRUCT_NOTHING);
	const float z[16] = {c, -1, 0, 0, 1, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	if (p.getKnownIdentity())
		for (int i = 0; i < 16; ++i)
			r[i] = z[i];
	else
		for (int i = 0; i < 4; ++i)
			for (int j = 0; j < 4; ++j)
			{
				float s = 0;
				for (int k = 0; k < 4; ++k)
					s += z[4 * i + k] * p[4 * k + j];
				r[4 * i + j] = s;
			}
	camera->setProjectionMatrix(r, false);
	active = true;
}
