#ifndef RUV_WIDGETS_CGUIMESHVIEWER_H_INCLUDED
#define RUV_WIDGETS_CGUIMESHVIEWER_H_INCLUDED

#include "engine/gui/IGUIMeshViewer.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace gui
{

//! Draws an animated mesh's current frame (one every 20 ms of engine time) with
//! its own material into a view port inside a one-pixel frame.
class CGUIMeshViewer : public IGUIMeshViewer
{
public:
	CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIMeshViewer() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void setMesh(scene::IAnimatedMesh* mesh) override;
	scene::IAnimatedMesh* getMesh() const override;
	void setMaterial(const video::SMaterial& material) override;
	const video::SMaterial& getMaterial() const override;

private:
	video::SMaterial Material;
	scene::IAnimatedMesh* Mesh;
};

} // namespace gui
} // namespace ruv

#endif
