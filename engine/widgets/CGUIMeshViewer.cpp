#include "engine/widgets/CGUIMeshViewer.h"

#include "engine/core/CMatrix4.h"
#include "engine/core/ruvMath.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace gui
{

CGUIMeshViewer::CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIMeshViewer(environment, parent, id, rectangle), Mesh(nullptr)
{
}

CGUIMeshViewer::~CGUIMeshViewer()
{
	if (Mesh)
		Mesh->drop();
}

void CGUIMeshViewer::setMesh(scene::IAnimatedMesh* mesh)
{
	if (mesh)
		mesh->grab();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;
}

scene::IAnimatedMesh* CGUIMeshViewer::getMesh() const { return Mesh; }

void CGUIMeshViewer::setMaterial(const video::SMaterial& material) { Material = material; }

const video::SMaterial& CGUIMeshViewer::getMaterial() const { return Material; }

bool CGUIMeshViewer::OnEvent(const SEvent& event) { return Parent ? Parent->OnEvent(event) : false; }

void CGUIMeshViewer::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;

	const core::rect<s32>& a = AbsoluteRect;
	const core::rect<s32>& c = AbsoluteClipRect;
	core::rect<s32> viewPort(core::max_(a.topLeft.X + 1, c.topLeft.X), core::max_(a.topLeft.Y + 1, c.topLeft.Y),
		core::min_(a.bottomRight.X - 1, c.bottomRight.X), core::min_(a.bottomRight.Y - 1, c.bottomRight.Y));
	if (viewPort.topLeft.X > viewPort.bottomRight.X)
		viewPort.topLeft.X = viewPort.bottomRight.X;
	if (viewPort.topLeft.Y > viewPort.bottomRight.Y)
		viewPort.topLeft.Y = viewPort.bottomRight.Y;

	// without a skin there is no frame
	if (skin)
	{
		const video::SColor shadow = skin->getColor(EGDC_3D_SHADOW);
		const video::SColor light = skin->getColor(EGDC_3D_HIGH_LIGHT);
		skin->draw2DRectangle(this, shadow,
			core::rect<s32>(a.topLeft.X, a.topLeft.Y, a.bottomRight.X, a.topLeft.Y + 1), &c);
		skin->draw2DRectangle(this, shadow,
			core::rect<s32>(a.topLeft.X, a.topLeft.Y, a.topLeft.X + 1, a.bottomRight.Y), &c);
		skin->draw2DRectangle(this, light,
			core::rect<s32>(a.bottomRight.X - 1, a.topLeft.Y, a.bottomRight.X, a.bottomRight.Y), &c);
		skin->draw2DRectangle(this, light,
			core::rect<s32>(a.topLeft.X, a.bottomRight.Y - 1, a.bottomRight.X, a.bottomRight.Y), &c);
	}

	if (Mesh && driver)
	{
		const core::rect<s32> oldViewPort = driver->getViewPort();
		driver->setViewPort(viewPort);
		driver->setTransform(video::ETS_WORLD, core::CMatrix4<f32>());
		driver->setMaterial(Material);
		const u32 frames = Mesh->getFrameCount();
		const u32 frame = frames ? (os::Timer::getTime() / 20) % frames : 0;
		// a frame without a mesh, or a mesh without a buffer, draws nothing
		if (scene::IMesh* m = Mesh->getMesh(static_cast<s32>(frame), 255, -1, -1))
			for (u32 i = 0; i < m->getMeshBufferCount(); ++i)
			{
				const scene::IMeshBuffer* mb = m->getMeshBuffer(i);
				if (!mb)
					continue;
				driver->drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(),
					mb->getVertexIndexEnd(), mb->getIndexCount() / 3, mb->getVertexType(), scene::EPT_TRIANGLES,
					mb->getIndexType(), nullptr);
			}
		driver->setViewPort(oldViewPort);
	}
	IGUIElement::draw();
}

} // namespace gui
} // namespace ruv
