#include "engine/widgets/GUIAttributeIndex.h"

#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace gui
{

GUIAttributeIndex::GUIAttributeIndex(io::IAttributes* in) : In(in)
{
	const s32 count = In->getAttributeCount();
	Index.reserve(static_cast<size_t>(count > 0 ? count : 0));
	for (s32 i = 0; i < count; ++i)
		if (const c8* name = In->getAttributeName(i))
			Index.emplace(name, i);
}

s32 GUIAttributeIndex::held() const
{
	return In->getAttributeCount();
}

s32 GUIAttributeIndex::find(const c8* name) const
{
	const auto it = Index.find(name);
	return it == Index.end() ? -1 : it->second;
}

// a null name matches no attribute: the set answers with its value for an unknown name

s32 GUIAttributeIndex::getInt(const c8* name) const
{
	const s32 i = find(name);
	return i >= 0 ? In->getAttributeAsInt(i) : In->getAttributeAsInt(static_cast<const c8*>(nullptr));
}

bool GUIAttributeIndex::getBool(const c8* name) const
{
	const s32 i = find(name);
	return i >= 0 ? In->getAttributeAsBool(i) : In->getAttributeAsBool(static_cast<const c8*>(nullptr));
}

core::stringw GUIAttributeIndex::getStringW(const c8* name) const
{
	const s32 i = find(name);
	return i >= 0 ? In->getAttributeAsStringW(i) : In->getAttributeAsStringW(static_cast<const c8*>(nullptr));
}

video::SColor GUIAttributeIndex::getColor(const c8* name) const
{
	const s32 i = find(name);
	return i >= 0 ? In->getAttributeAsColor(i) : In->getAttributeAsColor(static_cast<const c8*>(nullptr));
}

s32 GUIAttributeIndex::getEnumeration(const c8* name, const c8* const* literals) const
{
	const s32 i = find(name);
	return i >= 0 ? In->getAttributeAsEnumeration(i, literals)
				  : In->getAttributeAsEnumeration(static_cast<const c8*>(nullptr), literals);
}

} // namespace gui
} // namespace ruv
