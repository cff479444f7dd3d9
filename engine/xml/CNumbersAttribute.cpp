#include "engine/xml/CNumbersAttribute.h"
#include "engine/xml/xmlNumbers.h"

#include <cmath>
#include <cstdio>

namespace ruv
{
namespace io
{

namespace
{
// the float nearest to 1/255: a stored channel of 255 reads back as 255
const f32 CHANNEL_SCALE = 0.003921569f;

s32 toS32(f32 v)
{
	return xmlnum::saturateToS32(static_cast<double>(v));
}

//! A channel from a float scaled by 255: toward zero and held to 0..255, so
//! that values beyond full intensity do not wrap round to dark ones.
u32 toChannel(f32 v)
{
	const double c = static_cast<double>(v) * 255.0;
	if (!(c > 0.0))
		return 0;
	if (c >= 255.0)
		return 255;
	return static_cast<u32>(c);
}

u32 colorNumber(video::SColor c)
{
	return (c.getAlpha() << 24) | (c.getRed() << 16) | (c.getGreen() << 8) | c.getBlue();
}
} // namespace

CNumbersAttribute::CNumbersAttribute(const char* name, u32 count, bool floatMode, bool userFlag)
	: Count(count), FloatMode(floatMode)
{
	Name = name;
	UserFlag = userFlag;
}

f32 CNumbersAttribute::f(u32 i) const
{
	if (i >= Count)
		return 0.f;
	return FloatMode ? FloatItems[i] : static_cast<f32>(IntItems[i]);
}

s32 CNumbersAttribute::n(u32 i) const
{
	if (i >= Count)
		return 0;
	return FloatMode ? toS32(FloatItems[i]) : IntItems[i];
}

void CNumbersAttribute::reset()
{
	for (u32 i = 0; i < Count; ++i)
	{
		if (FloatMode)
			FloatItems[i] = 0.f;
		else
			IntItems[i] = 0;
	}
}

void CNumbersAttribute::store(const f32* components, u32 count)
{
	reset();
	for (u32 i = 0; i < count && i < Count; ++i)
	{
		if (FloatMode)
			FloatItems[i] = components[i];
		else
			IntItems[i] = toS32(components[i]);
	}
}

void CNumbersAttribute::store(const s32* components, u32 count)
{
	reset();
	for (u32 i = 0; i < count && i < Count; ++i)
	{
		if (FloatMode)
			FloatItems[i] = static_cast<f32>(components[i]);
		else
			IntItems[i] = components[i];
	}
}

s32 CNumbersAttribute::getInt() { return n(0); }
f32 CNumbersAttribute::getFloat() { return f(0); }

bool CNumbersAttribute::getBool()
{
	for (u32 i = 0; i < Count; ++i)
		if (FloatMode ? FloatItems[i] != 0.f : IntItems[i] != 0)
			return true;
	return false;
}

core::stringc CNumbersAttribute::getString()
{
	core::stringc out;
	c8 buffer[255];
	for (u32 i = 0; i < Count; ++i)
	{
		if (i)
			out.append(", ");
		if (FloatMode)
			out.append(core::formatFloatText(buffer, sizeof(buffer), FloatItems[i]));
		else
			out.append(core::stringc(IntItems[i]));
	}
	return out;
}

core::stringw CNumbersAttribute::getStringW()
{
	return core::stringw(CNumbersAttribute::getString());
}

video::SColorf CNumbersAttribute::getColorf()
{
	f32 c[4];
	for (u32 i = 0; i < 4; ++i)
	{
		if (i >= Count)
			c[i] = 0.f;
		else
			c[i] = FloatMode ? FloatItems[i] : static_cast<f32>(IntItems[i] / 255.0);
	}
	return video::SColorf(c[0], c[1], c[2], c[3]);
}

video::SColor CNumbersAttribute::getColor()
{
	const video::SColorf c = getColorf();
	return video::SColor(toChannel(c.a), toChannel(c.r), toChannel(c.g), toChannel(c.b));
}

core::vector3df CNumbersAttribute::getVector() { return core::vector3df(f(0), f(1), f(2)); }
core::position2di CNumbersAttribute::getPosition() { return core::position2di(n(0), n(1)); }

core::recti CNumbersAttribute::getRect()
{
	const s32 x = n(0), y = n(1);
	return core::recti(x, y, Count > 2 ? n(2) : x, Count > 3 ? n(3) : y);
}

core::quaternion CNumbersAttribute::getQuaternion() { return core::quaternion(f(0), f(1), f(2), f(3)); }

core::matrix4 CNumbersAttribute::getMatrix()
{
	core::matrix4 m;
	for (u32 i = 0; i < Count && i < 16; ++i)
		m[i] = f(i); // clears the identity flag
	return m;
}

core::triangle3df CNumbersAttribute::getTriangle()
{
	return core::triangle3df(core::vector3df(f(0), f(1), f(2)), core::vector3df(f(3), f(4), f(5)),
		core::vector3df(f(6), f(7), f(8)));
}

core::plane3df CNumbersAttribute::getPlane() { return core::plane3df(core::vector3df(f(0), f(1), f(2)), f(3)); }

core::aabbox3df CNumbersAttribute::getBBox()
{
	core::aabbox3df b;
	b.minCorner = core::vector3df(f(0), f(1), f(2));
	b.maxCorner = core::vector3df(f(3), f(4), f(5));
	return b;
}

core::line2df CNumbersAttribute::getLine2d() { return core::line2df(f(0), f(1), f(2), f(3)); }
core::line3df CNumbersAttribute::getLine3d() { return core::line3df(f(0), f(1), f(2), f(3), f(4), f(5)); }

void CNumbersAttribute::setInt(s32 intValue)
{
	for (u32 i = 0; i < Count; ++i)
	{
		if (FloatMode)
			FloatItems[i] = static_cast<f32>(intValue);
		else
			IntItems[i] = intValue;
	}
}

void CNumbersAttribute::setFloat(f32 floatValue)
{
	for (u32 i = 0; i < Count; ++i)
	{
		if (FloatMode)
			FloatItems[i] = floatValue;
		else
			IntItems[i] = toS32(floatValue);
	}
}

void CNumbersAttribute::setBool(bool boolValue) { setInt(boolValue ? 1 : 0); }

void CNumbersAttribute::setString(const char* text)
{
	reset();
	// a null text is taken as empty
	if (Count == 0 || !text || !*text)
		return;
	const char* p = text;
	for (u32 i = 0; i < Count; ++i)
	{
		while (*p && *p != '-' && !(*p >= '0' && *p <= '9'))
			++p;
		if (!*p)
			return;
		f32 value = 0.f;
		const char* end = xmlnum::readFloat(p, value);
		if (FloatMode)
			FloatItems[i] = value;
		else
			IntItems[i] = xmlnum::readIntFloatGrammar(p);
		p = end;
		if (!*p)
			return;
	}
}

void CNumbersAttribute::setColor(video::SColorf color)
{
	if (FloatMode)
	{
		const f32 c[4] = {color.r, color.g, color.b, color.a};
		store(c, 4);
	}
	else
	{
		const s32 c[4] = {toS32(color.r * 255.0f), toS32(color.g * 255.0f), toS32(color.b * 255.0f), toS32(color.a * 255.0f)};
		store(c, 4);
	}
}

void CNumbersAttribute::setColor(video::SColor color)
{
	if (FloatMode)
	{
		const f32 c[4] = {static_cast<f32>(color.getRed() / 255.0), static_cast<f32>(color.getGreen() / 255.0),
			static_cast<f32>(color.getBlue() / 255.0), static_cast<f32>(color.getAlpha() / 255.0)};
		store(c, 4);
	}
	else
	{
		const s32 c[4] = {static_cast<s32>(color.getRed()), static_cast<s32>(color.getGreen()),
			static_cast<s32>(color.getBlue()), static_cast<s32>(color.getAlpha())};
		store(c, 4);
	}
}

void CNumbersAttribute::setVector(core::vector3df v)
{
	const f32 c[3] = {v.X, v.Y, v.Z};
	store(c, 3);
}

void CNumbersAttribute::setPosition(core::position2di v)
{
	const s32 c[2] = {v.X, v.Y};
	store(c, 2);
}

void CNumbersAttribute::setRect(core::recti v)
{
	const s32 c[4] = {v.topLeft.X, v.topLeft.Y, v.bottomRight.X, v.bottomRight.Y};
	store(c, 4);
}

void CNumbersAttribute::setQuaternion(core::quaternion v)
{
	const f32 c[4] = {v.X, v.Y, v.Z, v.W};
	store(c, 4);
}

void CNumbersAttribute::setMatrix(core::matrix4 v)
{
	store(v.pointer(), 16);
}

void CNumbersAttribute::setTriangle(core::triangle3df v)
{
	const f32 c[9] = {v.cornerA.X, v.cornerA.Y, v.cornerA.Z, v.cornerB.X, v.cornerB.Y, v.cornerB.Z,
		v.cornerC.X, v.cornerC.Y, v.cornerC.Z};
	store(c, 9);
}

void CNumbersAttribute::setTriangle3d(core::triangle3df v) { setTriangle(v); }

void CNumbersAttribute::setVector2d(core::vector2df v)
{
	const f32 c[2] = {v.X, v.Y};
	store(c, 2);
}

void CNumbersAttribute::setVector2d(core::vector2di v)
{
	const s32 c[2] = {v.X, v.Y};
	store(c, 2);
}

void CNumbersAttribute::setLine2d(core::line2df v)
{
	const f32 c[4] = {v.start.X, v.start.Y, v.end.X, v.end.Y};
	store(c, 4);
}

void CNumbersAttribute::setLine2d(core::line2di v)
{
	const s32 c[4] = {v.start.X, v.start.Y, v.end.X, v.end.Y};
	store(c, 4);
}

void CNumbersAttribute::setLine3d(core::line3df v)
{
	const f32 c[6] = {v.start.X, v.start.Y, v.start.Z, v.end.X, v.end.Y, v.end.Z};
	store(c, 6);
}

void CNumbersAttribute::setDimension2d(core::dimension2di v)
{
	const s32 c[2] = {v.width, v.height};
	store(c, 2);
}

void CNumbersAttribute::setBBox(core::aabbox3df v)
{
	const f32 c[6] = {v.minCorner.X, v.minCorner.Y, v.minCorner.Z, v.maxCorner.X, v.maxCorner.Y, v.maxCorner.Z};
	store(c, 6);
}

void CNumbersAttribute::setBoundingBox(core::aabbox3df v) { setBBox(v); }

void CNumbersAttribute::setPlane(core::plane3df v)
{
	const f32 c[4] = {v.normal.X, v.normal.Y, v.normal.Z, v.d};
	store(c, 4);
}

core::array<f32> CNumbersAttribute::getFloatArray()
{
	if (!FloatMode)
	{
		FloatItems.clear();
		for (u32 i = 0; i < Count; ++i)
			FloatItems.push_back(static_cast<f32>(IntItems[i]));
	}
	return FloatItems;
}

core::array<s32> CNumbersAttribute::getIntArray()
{
	if (FloatMode)
	{
		IntItems.clear();
		for (u32 i = 0; i < Count; ++i)
			IntItems.push_back(toS32(FloatItems[i]));
	}
	return IntItems;
}

void CNumbersAttribute::setFloatArray(core::array<f32>& vals)
{
	store(vals.const_pointer(), vals.size());
}

void CNumbersAttribute::setIntArray(core::array<s32>& vals)
{
	store(vals.const_pointer(), vals.size());
}

bool CNumbersAttribute::isNumberList() { return true; }
bool CNumbersAttribute::isFloat() { return FloatMode; }

E_ATTRIBUTE_VALUE_TYPE CNumbersAttribute::getType() const { return FloatMode ? EAT_FLOATARRAY : EAT_INTARRAY; }
const wchar_t* CNumbersAttribute::getTypeString() const { return FloatMode ? L"floatlist" : L"intlist"; }

// ---- colour

CColorAttribute::CColorAttribute(const char* name, video::SColor value, bool userFlag)
	: CNumbersAttribute(name, 4, true, userFlag)
{
	FloatItems.push_back(value.getRed() * CHANNEL_SCALE);
	FloatItems.push_back(value.getGreen() * CHANNEL_SCALE);
	FloatItems.push_back(value.getBlue() * CHANNEL_SCALE);
	FloatItems.push_back(value.getAlpha() * CHANNEL_SCALE);
}

s32 CColorAttribute::getInt() { return static_cast<s32>(colorNumber(getColor())); }
f32 CColorAttribute::getFloat() { return static_cast<f32>(colorNumber(getColor())); }

void CColorAttribute::setInt(s32 intValue)
{
	const u32 v = static_cast<u32>(intValue);
	FloatItems[0] = ((v >> 16) & 0xFFu) * CHANNEL_SCALE;
	FloatItems[1] = ((v >> 8) & 0xFFu) * CHANNEL_SCALE;
	FloatItems[2] = (v & 0xFFu) * CHANNEL_SCALE;
	FloatItems[3] = ((v >> 24) & 0xFFu) * CHANNEL_SCALE;
}

void CColorAttribute::setFloat(f32 floatValue) { setInt(toS32(floatValue)); }

core::stringw CColorAttribute::getStringW()
{
	char buffer[16];
	std::snprintf(buffer, sizeof(buffer), "%08x", colorNumber(getColor()));
	return core::stringw(buffer);
}

void CColorAttribute::setString(const char* text)
{
	// a text without a number (or a null one) is transparent black
	unsigned v = 0;
	if (!text || std::sscanf(text, "%08x", &v) != 1)
		v = 0;
	CNumbersAttribute::setColor(video::SColor((v >> 24) & 0xFFu, (v >> 16) & 0xFFu, (v >> 8) & 0xFFu, v & 0xFFu));
}

E_ATTRIBUTE_VALUE_TYPE CColorAttribute::getType() const { return EAT_COLOR; }
const wchar_t* CColorAttribute::getTypeString() const { return L"color"; }

CColorfAttribute::CColorfAttribute(const char* name, video::SColorf value, bool userFlag)
	: CNumbersAttribute(name, 4, true, userFlag)
{
	FloatItems.push_back(value.r);
	FloatItems.push_back(value.g);
	FloatItems.push_back(value.b);
	FloatItems.push_back(value.a);
}

s32 CColorfAttribute::getInt() { return static_cast<s32>(colorNumber(getColor())); }
f32 CColorfAttribute::getFloat() { return static_cast<f32>(colorNumber(getColor())); }

void CColorfAttribute::setInt(s32 intValue)
{
	const u32 v = static_cast<u32>(intValue);
	FloatItems[0] = ((v >> 16) & 0xFFu) * CHANNEL_SCALE;
	FloatItems[1] = ((v >> 8) & 0xFFu) * CHANNEL_SCALE;
	FloatItems[2] = (v & 0xFFu) * CHANNEL_SCALE;
	FloatItems[3] = ((v >> 24) & 0xFFu) * CHANNEL_SCALE;
}

void CColorfAttribute::setFloat(f32 floatValue) { setInt(toS32(floatValue)); }
E_ATTRIBUTE_VALUE_TYPE CColorfAttribute::getType() const { return EAT_COLORF; }
const wchar_t* CColorfAttribute::getTypeString() const { return L"colorf"; }

// ---- geometry

CVector3DAttribute::CVector3DAttribute(const char* name, core::vector3df value, bool userFlag)
	: CNumbersAttribute(name, 3, true, userFlag)
{
	FloatItems.push_back(value.X);
	FloatItems.push_back(value.Y);
	FloatItems.push_back(value.Z);
}

core::matrix4 CVector3DAttribute::getMatrix()
{
	core::matrix4 m;
	m[12] = f(0);
	m[13] = f(1);
	m[14] = f(2);
	return m;
}

E_ATTRIBUTE_VALUE_TYPE CVector3DAttribute::getType() const { return EAT_VECTOR3D; }
const wchar_t* CVector3DAttribute::getTypeString() const { return L"vector3d"; }

CPosition2DAttribute::CPosition2DAttribute(const char* name, core::position2di value, bool userFlag)
	: CNumbersAttribute(name, 2, false, userFlag)
{
	IntItems.push_back(value.X);
	IntItems.push_back(value.Y);
}

E_ATTRIBUTE_VALUE_TYPE CPosition2DAttribute::getType() const { return EAT_POSITION2D; }
const wchar_t* CPosition2DAttribute::getTypeString() const { return L"position"; }

CRectAttribute::CRectAttribute(const char* name, core::recti value, bool userFlag)
	: CNumbersAttribute(name, 4, false, userFlag)
{
	IntItems.push_back(value.topLeft.X);
	IntItems.push_back(value.topLeft.Y);
	IntItems.push_back(value.bottomRight.X);
	IntItems.push_back(value.bottomRight.Y);
}

E_ATTRIBUTE_VALUE_TYPE CRectAttribute::getType() const { return EAT_RECT; }
const wchar_t* CRectAttribute::getTypeString() const { return L"rect"; }

CMatrixAttribute::CMatrixAttribute(const char* name, core::matrix4 value, bool userFlag)
	: CNumbersAttribute(name, 16, true, userFlag)
{
	for (u32 i = 0; i < 16; ++i)
		FloatItems.push_back(static_cast<const core::matrix4&>(value)[i]);
}

core::quaternion CMatrixAttribute::getQuaternion()
{
	const core::matrix4 mat = getMatrix();
	const f32* m = mat.pointer();
	f32 X, Y, Z, W;
	const f32 T = m[0] + m[5] + m[10];
	if (T > 0.f)
	{
		const f32 s = std::sqrt(T + 1.f);
		W = s / 2.f;
		const f32 k = 0.5f / s;
		X = (m[9] - m[6]) * k;
		Y = (m[2] - m[8]) * k;
		Z = (m[4] - m[1]) * k;
	}
	else if (m[0] > m[5] && m[0] > m[10])
	{
		const f32 s = std::sqrt(1.f + m[0] - m[5] - m[10]);
		X = s / 2.f;
		const f32 k = 0.5f / s;
		Y = (m[1] + m[4]) * k;
		Z = (m[2] + m[8]) * k;
		W = (m[9] - m[6]) * k;
	}
	else if (m[5] > m[10])
	{
		const f32 s = std::sqrt(1.f + m[5] - m[0] - m[10]);
		Y = s / 2.f;
		const f32 k = 0.5f / s;
		X = (m[1] + m[4]) * k;
		Z = (m[6] + m[9]) * k;
		W = (m[2] - m[8]) * k;
	}
	else
	{
		const f32 s = std::sqrt(1.f + m[10] - m[0] - m[5]);
		Z = s / 2.f;
		const f32 k = 0.5f / s;
		X = (m[2] + m[8]) * k;
		Y = (m[6] + m[9]) * k;
		W = (m[4] - m[1]) * k;
	}
	const f32 len = X * X + Y * Y + Z * Z + W * W;
	if (len != 1.f)
	{
		const f32 inv = 1.f / std::sqrt(len);
		X *= inv;
		Y *= inv;
		Z *= inv;
		W *= inv;
	}
	return core::quaternion(X, Y, Z, W);
}

E_ATTRIBUTE_VALUE_TYPE CMatrixAttribute::getType() const { return EAT_MATRIX; }
const wchar_t* CMatrixAttribute::getTypeString() const { return L"matrix"; }

CQuaternionAttribute::CQuaternionAttribute(const char* name, core::quaternion value, bool userFlag)
	: CNumbersAttribute(name, 4, true, userFlag)
{
	FloatItems.push_back(value.X);
	FloatItems.push_back(value.Y);
	FloatItems.push_back(value.Z);
	FloatItems.push_back(value.W);
}

core::matrix4 CQuaternionAttribute::getMatrix()
{
	core::matrix4 m;
	getQuaternion().getTransposedMatrix(m);
	return m;
}

E_ATTRIBUTE_VALUE_TYPE CQuaternionAttribute::getType() const { return EAT_QUATERNION; }
const wchar_t* CQuaternionAttribute::getTypeString() const { return L"quaternion"; }

CBBoxAttribute::CBBoxAttribute(const char* name, core::aabbox3df value, bool userFlag)
	: CNumbersAttribute(name, 6, true, userFlag)
{
	FloatItems.push_back(value.minCorner.X);
	FloatItems.push_back(value.minCorner.Y);
	FloatItems.push_back(value.minCorner.Z);
	FloatItems.push_back(value.maxCorner.X);
	FloatItems.push_back(value.maxCorner.Y);
	FloatItems.push_back(value.maxCorner.Z);
}

E_ATTRIBUTE_VALUE_TYPE CBBoxAttribute::getType() const { return EAT_BBOX; }
const wchar_t* CBBoxAttribute::getTypeString() const { return L"box3d"; }

CPlaneAttribute::CPlaneAttribute(const char* name, core::plane3df value, bool userFlag)
	: CNumbersAttribute(name, 4, true, userFlag)
{
	FloatItems.push_back(value.normal.X);
	FloatItems.push_back(value.normal.Y);
	FloatItems.push_back(value.normal.Z);
	FloatItems.push_back(value.d);
}

E_ATTRIBUTE_VALUE_TYPE CPlaneAttribute::getType() const { return EAT_PLANE; }
const wchar_t* CPlaneAttribute::getTypeString() const { return L"plane"; }

CTriangleAttribute::CTriangleAttribute(const char* name, core::triangle3df value, bool userFlag)
	: CNumbersAttribute(name, 9, true, userFlag)
{
	const core::vector3df* corners[3] = {&value.cornerA, &value.cornerB, &value.cornerC};
	for (const core::vector3df* c : corners)
	{
		FloatItems.push_back(c->X);
		FloatItems.push_back(c->Y);
		FloatItems.push_back(c->Z);
	}
}

core::plane3df CTriangleAttribute::getPlane()
{
	const core::triangle3df t = getTriangle();
	core::plane3df p;
	p.setPlane(t.cornerA, t.cornerB, t.cornerC);
	return p;
}

E_ATTRIBUTE_VALUE_TYPE CTriangleAttribute::getType() const { return EAT_TRIANGLE3D; }
const wchar_t* CTriangleAttribute::getTypeString() const { return L"triangle"; }

CLine2dAttribute::CLine2dAttribute(const char* name, core::line2df value, bool userFlag)
	: CNumbersAttribute(name, 4, true, userFlag)
{
	FloatItems.push_back(value.start.X);
	FloatItems.push_back(value.start.Y);
	FloatItems.push_back(value.end.X);
	FloatItems.push_back(value.end.Y);
}

E_ATTRIBUTE_VALUE_TYPE CLine2dAttribute::getType() const { return EAT_LINE2D; }
const wchar_t* CLine2dAttribute::getTypeString() const { return L"line2d"; }

CLine3dAttribute::CLine3dAttribute(const char* name, core::line3df value, bool userFlag)
	: CNumbersAttribute(name, 6, true, userFlag)
{
	FloatItems.push_back(value.start.X);
	FloatItems.push_back(value.start.Y);
	FloatItems.push_back(value.start.Z);
	FloatItems.push_back(value.end.X);
	FloatItems.push_back(value.end.Y);
	FloatItems.push_back(value.end.Z);
}

E_ATTRIBUTE_VALUE_TYPE CLine3dAttribute::getType() const { return EAT_LINE3D; }
const wchar_t* CLine3dAttribute::getTypeString() const { return L"line3d"; }

} // namespace io
} // namespace ruv
