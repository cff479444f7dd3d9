#ifndef RUV_WIDGETS_CGUITABLE_H_INCLUDED
#define RUV_WIDGETS_CGUITABLE_H_INCLUDED

#include "engine/gui/IGUITable.h"

namespace ruv
{
namespace gui
{

//! A table; it keeps its flags.
class CGUITable : public IGUITable
{
public:
	CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle, bool clip = true, bool drawBackground = false, bool moveOverSelect = true);

private:
	bool Clip;
	bool DrawBack;
	bool MoveOverSelect;
};

} // namespace gui
} // namespace ruv

#endif
