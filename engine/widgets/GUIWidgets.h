#ifndef RUV_WIDGETS_GUIWIDGETS_H_INCLUDED
#define RUV_WIDGETS_GUIWIDGETS_H_INCLUDED

namespace ruv
{
namespace gui
{

//! Registers the maker of the 22 widgets with the GUI environment; the engine
//! factory does it before it makes an environment, a program that makes one
//! itself does it first.
void registerGUIWidgets();

} // namespace gui
} // namespace ruv

#endif
