#include "engine/xml/IAttribute.h"

namespace ruv
{
namespace io
{

core::triangle3df IAttribute::getTriangle()
{
	return core::triangle3df(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
}

core::aabbox3df IAttribute::getBBox()
{
	core::aabbox3df b;
	b.minCorner = core::vector3df(-1, -1, -1);
	b.maxCorner = core::vector3df(1, 1, 1);
	return b;
}

core::plane3df IAttribute::getPlane()
{
	// normal (0, 1, 0) through the origin: d is -0.0
	return core::plane3df(core::vector3df(0, 1, 0), -0.0f);
}

void IAttribute::setString(const wchar_t* text)
{
	core::stringc narrow(text);
	setString(narrow.c_str());
}

} // namespace io
} // namespace ruv
