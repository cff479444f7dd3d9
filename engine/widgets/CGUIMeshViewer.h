#ifndef RUV_WIDGETS_CGUIMESHVIEWER_H_INCLUDED
#define RUV_WIDGETS_CGUIMESHVIEWER_H_INCLUDED

#include "engine/gui/IGUIMeshViewer.h"

namespace ruv
{
namespace gui
{

//! A mesh viewer.
class CGUIMeshViewer : public IGUIMeshViewer
{
public:
	CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
};

} // namespace gui
} // namespace ruv

#endif
