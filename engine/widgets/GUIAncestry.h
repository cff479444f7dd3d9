#ifndef RUV_WIDGETS_GUIANCESTRY_H_INCLUDED
#define RUV_WIDGETS_GUIANCESTRY_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! element is ancestor itself or lies anywhere below it; false for null.
inline bool isSelfOrDescendant(const IGUIElement* element, const IGUIElement* ancestor)
{
	for (const IGUIElement* e = element; e; e = e->getParent())
		if (e == ancestor)
			return true;
	return false;
}

//! An alignment read from a GUI file; one that names no alignment lays out as "upperLeft".
inline EGUI_ALIGNMENT fileAlignment(s32 value)
{
	return value >= 0 && value < EGUIA_COUNT ? static_cast<EGUI_ALIGNMENT>(value) : EGUIA_UPPERLEFT;
}

} // namespace gui
} // namespace ruv

#endif
