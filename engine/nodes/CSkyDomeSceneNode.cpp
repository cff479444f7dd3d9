#include "engine/nodes/CSkyDomeSceneNode.h"

#include "engine/mesh/CMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

#include <cmath>

namespace ruv
{
namespace scene
{

CSkyDomeSceneNode::CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
	f64 spherePercentage, s32 id)
	: ISceneNode(id, core::vector3df(0.f, 0.f, 0.f), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
	  Buffer(new (EMH_DEFAULT) CMeshBuffer<video::S3DVertex>())
{
	setAutomaticCulling(EAC_OFF);
	video::SMaterial& m = Buffer->Material;
	m.setFlag(video::EMF_LIGHTING, false);
	m.setFlag(video::EMF_ZBUFFER, false);
	m.setFlag(video::EMF_ZWRITE_ENABLE, false);
	m.setTexture(0, texture);
	Buffer->BoundingBox = core::aabbox3df();

	// 16-bit indices reach 65536 vertices; 0 rows or columns make no dome. Each count is
	// checked alone first, so that the product cannot wrap.
	const u64 vertexCount = (horiRes < 65536 && vertRes < 65536) ? (horiRes + 1ull) * (vertRes + 1ull) : ~0ull;
	if (horiRes == 0 || vertRes == 0 || vertexCount > 65536)
	{
		os::Printer::log("Sky dome resolution out of range, the dome is empty", ELL_WARNING);
		return;
	}
	const u32 H = horiRes, V = vertRes;
	const f64 pi = 3.14159265358979323846;
	f64 sphere = std::fabs(spherePercentage);
	// written so that NaN also ends at the horizon
	if (!(sphere <= 2.0))
		sphere = sphere > 2.0 ? 2.0 : 1.0;
	const f64 azimuthStep = 2.0 * pi / H;
	const f64 elevationStep = sphere * pi * 0.5 / V;

	Buffer->Vertices.reallocate((u32)vertexCount);
	Buffer->Indices.reallocate(H * (6 * V - 3));
	const f32 tcv = (f32)texturePercentage / (f32)V;
	f64 azimuth = 0.0;
	for (u32 k = 0; k <= H; ++k)
	{
		f64 elevation = pi / 2.0;
		const f32 u = (f32)k / (f32)H;
		for (u32 m = 0; m <= V; ++m)
		{
			const f64 se = m == 0 ? 1.0 : std::sin(elevation);
			const f64 ce = std::cos(elevation);
			const core::vector3df pos((f32)(1000.0 * ce * std::sin(azimuth)), (f32)(50.0 + 1000.0 * se),
				(f32)(1000.0 * ce * std::cos(azimuth)));
			Buffer->Vertices.push_back(video::S3DVertex(pos, core::vector3df(0.f, 0.f, 0.f),
				video::SColor(0xFFFFFFFFu), core::vector2df(u, (f32)m * tcv)));
			elevation -= elevationStep;
		}
		azimuth += azimuthStep;
	}
	for (u32 k = 0; k < H; ++k)
	{
		const u32 b = k * (V + 1);
		const u32 c = b + V + 1;
		const u32 tri[3] = {c + 1, b + 1, b};
		for (u32 i : tri)
			Buffer->Indices.push_back((u16)i);
		for (u32 m = 1; m < V; ++m)
		{
			const u32 quad[6] = {c + m + 1, b + m + 1, b + m, c + m, c + m + 1, b + m};
			for (u32 i : quad)
				Buffer->Indices.push_back((u16)i);
		}
	}
}

CSkyDomeSceneNode::~CSkyDomeSceneNode()
{
	Buffer->drop();
}

void CSkyDomeSceneNode::OnRegisterSceneNode()
{
	if (Visible && SceneManager)
		SceneManager->registerNodeForRendering(this, &Buffer->Material, nullptr, ESNRP_SKY_BOX);
	ISceneNode::OnRegisterSceneNode();
}

void CSkyDomeSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!driver || !camera || camera->isOrthogonal())
		return;
	core::matrix4 world(AbsoluteTransformation);
	world.setTranslation(camera->getAbsolutePosition());
	driver->setTransform(video::ETS_WORLD, world);
	driver->setMaterial(Buffer->Material);
	driver->drawMeshBuffer(Buffer);
}

const core::aabbox3df& CSkyDomeSceneNode::getBoundingBox() const
{
	return Buffer->BoundingBox;
}

video::SMaterial* CSkyDomeSceneNode::getMaterial(u32)
{
	return &Buffer->Material;
}

} // namespace scene
} // namespace ruv
