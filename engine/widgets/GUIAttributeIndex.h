#ifndef RUV_WIDGETS_GUIATTRIBUTEINDEX_H_INCLUDED
#define RUV_WIDGETS_GUIATTRIBUTEINDEX_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/video/SColor.h"

#include <string>
#include <unordered_map>

namespace ruv
{
namespace io
{
class IAttributes;
}
namespace gui
{

//! The attributes of one element looked up by name through an index built once:
//! the numbered items of lists, menus and tables make sets of hundreds of
//! thousands of attributes, which a lookup by name would walk for every item.
//! Answers as the attribute set does: the first attribute of a name, and the
//! set's own values for a name it does not hold.
class GUIAttributeIndex
{
public:
	explicit GUIAttributeIndex(io::IAttributes* in);

	s32 getInt(const c8* name) const;
	bool getBool(const c8* name) const;
	core::stringw getStringW(const c8* name) const;
	video::SColor getColor(const c8* name) const;
	s32 getEnumeration(const c8* name, const c8* const* literals) const;
	//! How many attributes the set holds, repeated names included.
	s32 held() const;

private:
	s32 find(const c8* name) const;

	io::IAttributes* In;
	std::unordered_map<std::string, s32> Index;
};

} // namespace gui
} // namespace ruv

#endif
