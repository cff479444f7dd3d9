#include "engine/xml/CAttributeImpl.h"
#include "engine/xml/CNumbersAttribute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

using namespace ruv;
using namespace ruv::io;

namespace
{
template <class T>
struct Owned
{
	explicit Owned(T* p) : A(p) {}
	~Owned() { A->drop(); }
	T* operator->() { return A; }
	T* A;
};

std::string stdStr(const core::stringc& s)
{
	return s.c_str();
}

std::wstring wstr(const core::stringw& s)
{
	return s.c_str();
}
} // namespace

TEST(AttributeValue, IntegerTextsParseExactlyAndSaturate)
{
	struct Case
	{
		const char* text;
		s32 value;
	} cases[] = {{"  42abc", 42}, {"abc", 0}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
		{"+7", 7}, {"0x10", 0}, {"16777217", 16777217}, {"-2147483648", INT32_MIN}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.text);
		Owned<CIntAttribute> a(new CIntAttribute("i", 5, false));
		a->setString(c.text);
		EXPECT_EQ(c.value, a->getInt());
		Owned<CStringAttribute> s(new CStringAttribute("s", c.text, false));
		EXPECT_EQ(c.value, s->getInt());
	}
	Owned<CIntAttribute> a(new CIntAttribute("i", 0, false));
	a->setFloat(2.9f);
	EXPECT_EQ(2, a->getInt());
	a->setFloat(-2.9f);
	EXPECT_EQ(-2, a->getInt());
	a->setFloat(1e20f);
	EXPECT_EQ(INT32_MAX, a->getInt());
	a->setFloat(NAN);
	EXPECT_EQ(0, a->getInt());
	a->setBool(true); // not offered: nothing changes
	EXPECT_EQ(0, a->getInt());
	a->setInt(-12);
	EXPECT_EQ(L"-12", wstr(a->getStringW()));
	EXPECT_EQ("-12", stdStr(a->getString()));
}

TEST(AttributeValue, FloatTextsFollowTheEngineGrammar)
{
	struct Case
	{
		const char* text;
		f32 value;
	} cases[] = {{"1.5e3", 1500.f}, {"1e3", 1.f}, {".5", 0.5f}, {"-.25", -0.25f}, {" 1.5", 0.f}, {"+2", 0.f},
		{"2.", 2.f}, {"1.5E3", 1.5f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.text);
		Owned<CFloatAttribute> a(new CFloatAttribute("f", 9.f, false));
		a->setString(c.text);
		EXPECT_FLOAT_EQ(c.value, a->getFloat());
	}
	Owned<CFloatAttribute> a(new CFloatAttribute("f", 0.1f, false));
	EXPECT_EQ(L"0.100000", wstr(a->getStringW()));
	EXPECT_TRUE(a->getBool());
	a->setFloat(-0.0f);
	EXPECT_FALSE(a->getBool());
	a->setFloat(NAN);
	EXPECT_TRUE(a->getBool());
	a->setFloat(-3e9f);
	EXPECT_EQ(INT32_MIN, a->getInt());
	Owned<CStringAttribute> s(new CStringAttribute("s", " 1.5", false));
	EXPECT_EQ(0.f, s->getFloat());
	EXPECT_EQ(1, s->getInt()); // the integer reader skips the space
}

TEST(AttributeValue, BoolTextIsExactlyTrue)
{
	Owned<CBoolAttribute> b(new CBoolAttribute("b", false, false));
	for (const char* t : {"TRUE", "True", "1", "", "true "})
	{
		b->setString("true");
		b->setString(t);
		EXPECT_FALSE(b->getBool()) << t;
	}
	b->setString(static_cast<const char*>(nullptr));
	EXPECT_FALSE(b->getBool());
	b->setString(L"true");
	EXPECT_TRUE(b->getBool());
	EXPECT_EQ(1, b->getInt());
	EXPECT_EQ(L"true", wstr(b->getStringW()));
	Owned<CStringAttribute> s8(new CStringAttribute("s", "TRUE", false));
	Owned<CStringAttribute> sw(new CStringAttribute("s", L"tRuE", false));
	EXPECT_TRUE(s8->getBool());
	EXPECT_TRUE(sw->getBool());
}

TEST(AttributeValue, StringWidthsConvertCharacterByCharacter)
{
	Owned<CStringAttribute> w(new CStringAttribute("s", L"a\u0141\u00e9", false));
	EXPECT_EQ(std::string("a\x41\xe9"), stdStr(w->getString()));
	w->setInt(-5);
	EXPECT_EQ(L"-5", wstr(w->getStringW()));
	w->setFloat(1.5f);
	EXPECT_EQ(L"1.500000", wstr(w->getStringW()));
	Owned<CStringAttribute> n(new CStringAttribute("s", "\xe9", false));
	EXPECT_EQ(static_cast<wchar_t>(-23), n->getStringW()[0]); // bytes widen with their sign
	n->setString(L"x\u0142");
	EXPECT_EQ(std::string("xB"), stdStr(n->getString()));
	n->setString(static_cast<const wchar_t*>(nullptr));
	EXPECT_EQ("", stdStr(n->getString()));
}

TEST(AttributeValue, BinaryAsLowerCaseHex)
{
	unsigned char bytes[] = {0x00, 0x7F, 0xA5};
	Owned<CBinaryAttribute> b(new CBinaryAttribute("b", bytes, 3, false));
	EXPECT_EQ("007fa5", stdStr(b->getString()));
	EXPECT_EQ(EAT_BINARY, b->getType());
	EXPECT_EQ(L"binary", std::wstring(b->getTypeString()));
	b->setBinary(bytes, 0);
	EXPECT_EQ("", stdStr(b->getString()));

	struct Case
	{
		const char* text;
		s32 max;
		unsigned char out[4];
	} cases[] = {{"abcd", 4, {0xAB, 0xCD, 0, 0}}, {"abc", 2, {0xAB, 0xC0, 0x55, 0x55}}, {"AB", 1, {0, 0x55, 0x55, 0x55}},
		{"abcdef", 2, {0xAB, 0xCD, 0x55, 0x55}}, {"ab", 0, {0x55, 0x55, 0x55, 0x55}}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.text);
		b->setString(c.text);
		unsigned char out[4] = {0x55, 0x55, 0x55, 0x55};
		b->getBinary(out, c.max);
		EXPECT_EQ(0, std::memcmp(out, c.out, 4));
	}
}

TEST(AttributeValue, EnumerationLiteralsAndIndexes)
{
	const char* const literals[] = {"false", "box", nullptr};
	Owned<CEnumAttribute> e(new CEnumAttribute("e", "BOX", literals, false));
	EXPECT_EQ(1, e->getInt());
	EXPECT_TRUE(e->getBool());
	EXPECT_EQ(1.f, e->getFloat());
	e->setString("none");
	EXPECT_EQ(-1, e->getInt());
	EXPECT_TRUE(e->getBool());
	e->setInt(0);
	EXPECT_STREQ("false", e->getEnum());
	EXPECT_FALSE(e->getBool());
	e->setInt(5);
	EXPECT_STREQ("", e->getEnum());
	e->setFloat(1.9f);
	EXPECT_STREQ("box", e->getEnum());

	// a second list replaces the first
	const char* const other[] = {"one", nullptr};
	e->setEnum("one", other);
	ASSERT_EQ(1u, e->Literals.size());
	EXPECT_EQ("one", stdStr(e->Literals[0]));
	EXPECT_EQ(0, e->getInt());
	e->setEnum("box", nullptr); // no list: only the literal changes
	EXPECT_EQ(1u, e->Literals.size());
	EXPECT_EQ(-1, e->getInt());
}

TEST(AttributeValue, UserPointerKeepsItsFullWidth)
{
	int target = 0;
	void* p = &target;
	Owned<CUserPointerAttribute> u(new CUserPointerAttribute("u", p, false));
	char buffer[32];
	u->getString(buffer, sizeof(buffer));
	Owned<CUserPointerAttribute> back(new CUserPointerAttribute("u", nullptr, false));
	back->setString(buffer);
	EXPECT_EQ(p, back->getUserPointer());
	EXPECT_EQ(L"", wstr(u->getStringW()));
	EXPECT_TRUE(u->getBool());
	back->setString("not a pointer");
	EXPECT_EQ(p, back->getUserPointer());
	char small[5];
	u->getString(small, sizeof(small));
	EXPECT_EQ(4u, std::strlen(small));
	EXPECT_EQ(static_cast<s32>(reinterpret_cast<uintptr_t>(p) & 0xFFFFFFFFu), u->getInt());
}

TEST(AttributeValue, BaseDefaultsForConversionsNotOffered)
{
	Owned<CBoolAttribute> b(new CBoolAttribute("b", true, false));
	EXPECT_EQ(video::SColor(255, 255, 255, 255), b->getColor());
	EXPECT_EQ(video::SColorf(1, 1, 1, 1), b->getColorf());
	EXPECT_EQ(core::quaternion(0, 0, 0, 1), b->getQuaternion());
	EXPECT_TRUE(b->getMatrix().getKnownIdentity());
	EXPECT_EQ(core::vector3df(-1, -1, -1), b->getBBox().minCorner);
	EXPECT_EQ(core::vector3df(1, 1, 1), b->getLine3d().end);
	EXPECT_TRUE(std::signbit(b->getPlane().d));
	EXPECT_EQ(core::vector3df(0, 1, 0), b->getPlane().normal);
	EXPECT_EQ(nullptr, b->getEnum());
	EXPECT_EQ(0u, b->getArray().size());
}

TEST(NumberList, TextFormAndItsReading)
{
	Owned<CVector3DAttribute> v(new CVector3DAttribute("v", core::vector3df(1, 2.5f, -3), false));
	EXPECT_EQ("1.000000, 2.500000, -3.000000", stdStr(v->getString()));
	EXPECT_EQ(L"1.000000, 2.500000, -3.000000", wstr(v->getStringW()));
	struct Case
	{
		const char* text;
		core::vector3df value;
	} cases[] = {{"1,2", {1, 2, 0}}, {".5, .5, .5", {5, 5, 5}}, {"1 2 3 4", {1, 2, 3}}, {"x=1; y=-2; z=3.5", {1, -2, 3.5f}},
		{"1e5", {1, 5, 0}}, {"1.5e2, 0, 0", {150, 0, 0}}, {"", {0, 0, 0}}, {"none", {0, 0, 0}},
		{"1.000000, 2.500000, -3.000000", {1, 2.5f, -3}}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.text);
		v->setString(c.text);
		EXPECT_EQ(c.value, v->getVector());
	}
	Owned<CLine2dAttribute> l(new CLine2dAttribute("l", core::line2df(9, 9, 9, 9), false));
	l->setString("- 5");
	EXPECT_TRUE(std::signbit(l->getLine2d().start.X));
	EXPECT_EQ(5.f, l->getLine2d().start.Y);

	Owned<CRectAttribute> r(new CRectAttribute("r", core::recti(0, 0, 640, 480), false));
	EXPECT_EQ("0, 0, 640, 480", stdStr(r->getString()));
	r->setString("10, 20");
	EXPECT_EQ(core::recti(10, 20, 0, 0), r->getRect());
	r->setString("16777217, -2.9, 99999999999");
	EXPECT_EQ(core::recti(16777217, -2, INT32_MAX, 0), r->getRect());
	Owned<CPosition2DAttribute> p(new CPosition2DAttribute("p", core::position2di(10, 20), false));
	EXPECT_EQ(core::recti(10, 20, 10, 20), p->getRect());
	p->setString("3.9, -3.9");
	EXPECT_EQ(core::position2di(3, -3), p->getPosition());
}

TEST(NumberList, ColourChannelsSaturate)
{
	Owned<CVector3DAttribute> v(new CVector3DAttribute("v", core::vector3df(1.5f, -1, 0.5f), false));
	const video::SColor c = v->getColor();
	EXPECT_EQ(255u, c.getRed()); // not the low 8 bits of 382
	EXPECT_EQ(0u, c.getGreen());
	EXPECT_EQ(127u, c.getBlue());
	EXPECT_EQ(0u, c.getAlpha());
	EXPECT_EQ(0.f, v->getColorf().a);

	Owned<CColorAttribute> col(new CColorAttribute("c", video::SColor(255, 255, 0, 0), false));
	EXPECT_EQ(L"ffff0000", wstr(col->getStringW()));
	EXPECT_EQ("1.000000, 0.000000, 0.000000, 1.000000", stdStr(col->getString()));
	col->setString("ff00ff00");
	EXPECT_EQ(video::SColor(255, 0, 255, 0), col->getColor());
	EXPECT_EQ(L"ff00ff00", wstr(col->getStringW()));
	EXPECT_EQ(static_cast<s32>(0xFF00FF00u), col->getInt());
	EXPECT_FLOAT_EQ(4278255360.f, col->getFloat());
	col->setBool(true);
	EXPECT_EQ(1, col->getInt());
	col->setFloat(3e9f);
	EXPECT_EQ(0x7FFFFFFF, col->getInt());
	col->setInt(static_cast<s32>(0x80402010u));
	EXPECT_EQ(video::SColor(0x80, 0x40, 0x20, 0x10), col->getColor());
	col->setString("nothing");
	EXPECT_EQ(0, col->getInt());

	Owned<CColorfAttribute> cf(new CColorfAttribute("cf", video::SColorf(1, 0.5f, 0, 1), false));
	EXPECT_EQ("1.000000, 0.500000, 0.000000, 1.000000", stdStr(cf->getString()));
	EXPECT_EQ(static_cast<s32>(0xFFFF7F00u), cf->getInt());
	Owned<CRectAttribute> r(new CRectAttribute("r", core::recti(255, 0, 510, 51), false));
	EXPECT_FLOAT_EQ(0.2f, r->getColorf().a);
	EXPECT_EQ(video::SColor(51, 255, 0, 255), r->getColor());
}

TEST(NumberList, GeometryAcrossKinds)
{
	core::matrix4 m;
	m[0] = 4;
	m[1] = 5;
	m[2] = 6;
	Owned<CMatrixAttribute> ma(new CMatrixAttribute("m", m, false));
	EXPECT_EQ(core::vector3df(4, 5, 6), ma->getVector());
	Owned<CMatrixAttribute> id(new CMatrixAttribute("m", core::matrix4(), false));
	EXPECT_EQ(core::quaternion(0, 0, 0, 1), id->getQuaternion());
	ma->setVector(core::vector3df(1, 2, 3));
	const core::matrix4 got = ma->getMatrix();
	EXPECT_FALSE(got.getKnownIdentity());
	EXPECT_EQ(3.f, got[2]);
	EXPECT_EQ(0.f, got[15]);

	Owned<CQuaternionAttribute> q(new CQuaternionAttribute("q", core::quaternion(0, 0, 0, 1), false));
	const core::matrix4 qm = q->getMatrix();
	EXPECT_FALSE(qm.getKnownIdentity());
	for (u32 i = 0; i < 16; ++i)
		EXPECT_EQ(i % 5 == 0 ? 1.f : 0.f, qm[i]);

	Owned<CVector3DAttribute> v(new CVector3DAttribute("v", core::vector3df(7, 8, 9), false));
	EXPECT_EQ(7.f, v->getMatrix()[12]);
	EXPECT_EQ(0.f, v->getQuaternion().W); // missing values are 0, not the base defaults
	EXPECT_EQ(core::vector3df(0, 0, 0), v->getBBox().maxCorner);
	v->setMatrix(m);
	EXPECT_EQ(core::vector3df(4, 5, 6), v->getVector());
	core::array<s32> ints;
	for (s32 i = 1; i <= 5; ++i)
		ints.push_back(i);
	v->setIntArray(ints);
	EXPECT_EQ(core::vector3df(1, 2, 3), v->getVector());
	core::array<s32> one;
	one.push_back(9);
	v->setIntArray(one);
	EXPECT_EQ(core::vector3df(9, 0, 0), v->getVector());
	EXPECT_EQ(3u, v->getIntArray().size());

	Owned<CTriangleAttribute> t(new CTriangleAttribute("t",
		core::triangle3df(core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 0, 1)), false));
	EXPECT_EQ(core::vector3df(0, 1, 0), t->getPlane().normal);
	EXPECT_EQ(0.f, t->getPlane().d);
	t->setString("1 2 3 4 5 6 7 8");
	EXPECT_EQ(0.f, t->getTriangle().cornerC.Z);
	EXPECT_EQ(7.f, t->getTriangle().cornerC.X);
	t->setString("1 1 1 1 1 1 1 1 1");
	EXPECT_EQ(core::vector3df(0, 0, 0), t->getPlane().normal);

	Owned<CBBoxAttribute> box(new CBBoxAttribute("b", core::aabbox3df(), false));
	box->setLine3d(core::line3df(1, 2, 3, 4, 5, 6));
	EXPECT_EQ(core::vector3df(4, 5, 6), box->getBBox().maxCorner);
	Owned<CPosition2DAttribute> pos(new CPosition2DAttribute("p", core::position2di(0, 0), false));
	pos->setColor(video::SColorf(0.5f, 1.f, 0, 0));
	EXPECT_EQ(core::position2di(127, 255), pos->getPosition());
	EXPECT_TRUE(pos->getBool());
	EXPECT_EQ(L"intlist", std::wstring(static_cast<CNumbersAttribute*>(pos.A)->CNumbersAttribute::getTypeString()));
}
