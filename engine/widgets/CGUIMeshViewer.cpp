#include "engine/widgets/CGUIMeshViewer.h"

namespace ruv
{
namespace gui
{

CGUIMeshViewer::CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUIMeshViewer(environment, parent, id, rectangle)
{}

} // namespace gui
} // namespace ruv
