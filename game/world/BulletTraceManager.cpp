#include "game/world/BulletTraceManager.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

#include <cstdlib>
#include <cstring>

using namespace ruv;

BulletTraceManager::BulletTraceManager()
	: scene::ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)), count(0)
{
	for (BulletTrace& t : traces)
		t = BulletTrace{core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), nullptr, 0, 0, 0, 0};
	material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	material.setFlag(video::EMF_LIGHTING, false);
	material.setFlag(video::EMF_ZWRITE_ENABLE, false);
	material.setFlag(video::EMF_BACK_FACE_CULLING, false);
	material.setFlag(video::EMF_FRONT_FACE_CULLING, false);
	for (int i = 0; i < 3 * MaxTraces; ++i)
	{
		indices[i] = (u16)i;
		const bool tail = i % 3 == 2;
		const u8 c[4] = {(u8)(tail ? 119 : 170), (u8)(tail ? 119 : 170), (u8)(tail ? 0 : 170), 255};
		std::memcpy(colors[i], c, 4);
	}
	std::memset(&vertexArrays, 0, sizeof(vertexArrays));
	vertexArrays.Position.Type = video::ECT_FLOAT;
	vertexArrays.Position.Data = positions;
	vertexArrays.Position.Stride = sizeof(core::vector3df);
	vertexArrays.Color0.Type = video::ECT_UNSIGNED_BYTE;
	vertexArrays.Color0.Data = colors;
	vertexArrays.Color0.Stride = 4;
	for (int k = 0; k < 3; ++k)
		vertexArrays.PositionScale[k] = 1;
}

BulletTraceManager::~BulletTraceManager()
{
	for (int i = 0; i < count; ++i)
		if (traces[i].source)
			traces[i].source->drop();
}

void BulletTraceManager::PlayBulletTrace(scene::ISceneNode* source, const core::vector3df& target, int width, int length)
{
	if (count >= MaxTraces || !source)
		return;
	const core::vector3df start = source->getAbsolutePosition();
	core::vector3df end = target;
	const f32 L = (f32)length;
	f32 D = (end - start).getLength();
	// a path of no length has no direction: there is nothing to trace
	if (!(D > 0))
		return;
	if (L > D)
	{
		end = start + (end - start) * (L / D);
		D = L;
	}
	BulletTrace& t = traces[count];
	t.source = source;
	source->grab();
	t.start = start;
	t.end = end;
	t.width = width;
	t.length = L / D;
	t.speed = 250.0f / D;
	t.head = t.length - 0.01f * t.speed * (f32)(std::rand() % 100);
	if (t.head + t.speed > 1)
		t.head = t.length - t.speed - 0.001f;
	++count;
}

void BulletTraceManager::retire(int i)
{
	if (traces[i].source)
		traces[i].source->drop();
	traces[i] = traces[count - 1];
	traces[count - 1].source = nullptr;
	--count;
}

void BulletTraceManager::OnAnimate(u32)
{
	for (int i = 0; i < count;)
	{
		traces[i].head += traces[i].speed;
		if (traces[i].head > 1)
			retire(i);
		else
			++i;
	}
}

void BulletTraceManager::OnRegisterSceneNode()
{
	if (count < 1 || !SceneManager)
		return;
	const scene::E_CULLING_TYPE culling = getAutomaticCulling();
	setAutomaticCulling(scene::EAC_OFF);
	SceneManager->registerNodeForRendering(this, nullptr, nullptr, scene::ESNRP_TRANSPARENT, nullptr, 2147483647);
	setAutomaticCulling(culling);
}

void BulletTraceManager::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	scene::ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!driver || !camera || count < 1)
		return;
	const core::vector3df C = camera->getAbsolutePosition();
	driver->setMaterial(material);
	driver->setTransform(video::ETS_WORLD, core::matrix4());
	for (int i = 0; i < count; ++i)
	{
		BulletTrace& t = traces[i];
		if (t.source)
		{
			const core::vector3df P = t.source->getAbsolutePosition();
			t.end += P - t.start;
			t.start = P;
		}
		const core::vector3df path = t.end - t.start;
		const core::vector3df H = t.start + path * t.head;
		const core::vector3df T = t.start + path * (t.head - t.length);
		core::vector3df N = (T - H).crossProduct(C - H);
		if (N.getLengthSQ() != 0)
			N.normalize();
		positions[3 * i] = H;
		positions[3 * i + 1] = H + N * (f32)t.width;
		positions[3 * i + 2] = T;
	}
	driver->drawVertexPrimitiveList(&vertexArrays, indices, 0, (u32)(3 * count), (u32)count,
		video::EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
}

const core::aabbox3df& BulletTraceManager::getBoundingBox() const
{
	static const core::aabbox3df box(0, 0, 0, 0, 0, 0);
	return box;
}
