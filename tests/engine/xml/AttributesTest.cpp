#include "engine/xml/CAttributes.h"
#include "engine/xml/CXMLWriter.h"
#include "engine/xml/IAttribute.h"
#include "tests/engine/xml/XMLTestFiles.h"
#include "tests/support/WorkMeter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <string>

using namespace ruv;
using namespace ruv::io;

namespace
{
struct Set
{
	CAttributes* A = new CAttributes(nullptr);
	~Set() { A->drop(); }
	CAttributes* operator->() { return A; }
};

typedef IRuvXMLReader<wchar_t, IReferenceCounted> Reader;

std::wstring writeSet(CAttributes* set, bool header = false, const wchar_t* element = nullptr, bool* ok = nullptr)
{
	kvtest::BufferWriteFile* file = new kvtest::BufferWriteFile();
	CXMLWriter* w = new CXMLWriter(file);
	const bool result = set->write(w, header, element);
	if (ok)
		*ok = result;
	w->drop();
	std::wstring t = file->text();
	file->drop();
	return t;
}

std::string utf32(const std::wstring& text)
{
	std::string bytes;
	for (wchar_t c : text)
		for (int i = 0; i < 4; ++i)
			bytes.push_back(static_cast<char>((static_cast<unsigned>(c) >> (8 * i)) & 0xFF));
	return bytes;
}

//! Reads a set from the text, after stepping the reader onto the first element.
bool readSet(CAttributes* set, const std::string& bytes, bool currentOnly = true, const wchar_t* element = nullptr)
{
	Reader* r = kvtest::wideReader(bytes);
	if (currentOnly)
		while (r->read() && r->getNodeType() != EXNT_ELEMENT)
		{
		}
	const bool ok = set->read(r, currentOnly, element);
	r->drop();
	return ok;
}
} // namespace

TEST(Attributes, SameNameAddsAfterAndLookupsFindTheFirst)
{
	Set s;
	s->addInt("Id", 1);
	s->addInt("Id", 2);
	EXPECT_EQ(2, s->getAttributeCount());
	EXPECT_EQ(1, s->getAttributeAsInt("Id"));
	EXPECT_EQ(2, s->getAttributeAsInt(1));
	EXPECT_EQ(0, s->findAttribute("Id"));
	EXPECT_EQ(-1, s->findAttribute("id"));
	const std::wstring text = writeSet(s.A);
	EXPECT_LT(text.find(L"value=\"1\""), text.find(L"value=\"2\""));

	s->addFloat(nullptr, 1.5f); // a null name is stored as the empty name
	EXPECT_FALSE(s->existsAttribute(nullptr));
	EXPECT_EQ(-1, s->findAttribute(nullptr));
	EXPECT_TRUE(s->existsAttribute(""));
	EXPECT_EQ(1.5f, s->getAttributeAsFloat(""));
}

TEST(Attributes, SetByNameConvertsOrAppends)
{
	Set s;
	s->addFloat("f", 0.5f);
	s->setAttribute("f", 7);
	EXPECT_EQ(EAT_FLOAT, s->getAttributeType("f"));
	EXPECT_EQ(7.f, s->getAttributeAsFloat("f"));
	s->setAttribute("n", 3);
	EXPECT_EQ(EAT_INT, s->getAttributeType(1));
	s->setAttribute("v", core::vector3df(1, 2, 3));
	EXPECT_EQ(core::vector3df(1, 2, 3), s->getAttributeAsVector3d("v"));
	s->setAttribute(2, core::vector3df(4, 5, 6));
	EXPECT_EQ(core::vector3df(4, 5, 6), s->getAttributeAsVector3d(2));
	s->setAttribute(9, 5); // a missing index: nothing
	EXPECT_EQ(3, s->getAttributeCount());

	// a null text removes by name, keeping the order of the rest
	s->setAttribute("n", static_cast<const c8*>(nullptr));
	EXPECT_EQ(2, s->getAttributeCount());
	EXPECT_STREQ("v", s->getAttributeName(1));
	s->setAttribute("absent", static_cast<const wchar_t*>(nullptr));
	EXPECT_EQ(2, s->getAttributeCount());
	s->setAttribute("t", L"wide");
	EXPECT_EQ(L"wide", std::wstring(s->getAttributeAsStringW("t").c_str()));
	s->setAttribute("t", "narrow");
	EXPECT_EQ(EAT_STRING, s->getAttributeType("t"));
	EXPECT_EQ(L"narrow", std::wstring(s->getAttributeAsStringW(2).c_str()));
}

TEST(Attributes, MissingNameOrIndexGivesFixedDefaults)
{
	Set s;
	s->addInt("x", 1);
	for (s32 i : {-1, 1})
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(nullptr, s->getAttributeName(i));
		EXPECT_EQ(EAT_UNKNOWN, s->getAttributeType(i));
		EXPECT_EQ(L"unknown", std::wstring(s->getAttributeTypeString(i)));
		EXPECT_EQ(0, s->getAttributeAsInt(i));
		EXPECT_EQ(video::SColor(0), s->getAttributeAsColor(i));
		EXPECT_EQ(video::SColorf(0, 0, 0, 1), s->getAttributeAsColorf(i));
		EXPECT_EQ(core::quaternion(0, 1, 0, 0), s->getAttributeAsQuaternion(i));
		EXPECT_EQ(core::vector3df(0, 0, 0), s->getAttributeAsBox3d(i).minCorner);
		EXPECT_EQ(core::vector3df(0, 0, 0), s->getAttributeAsBox3d(i).maxCorner);
		EXPECT_EQ(core::vector3df(0, 1, 0), s->getAttributeAsPlane3d(i).normal);
		EXPECT_TRUE(std::signbit(s->getAttributeAsPlane3d(i).d));
		EXPECT_EQ(core::vector2df(0, 0), s->getAttributeAsLine2d(i).end);
		EXPECT_TRUE(s->getAttributeAsMatrix(i).getKnownIdentity());
		EXPECT_EQ(nullptr, s->getAttributeAsTexture(i));
		EXPECT_EQ(nullptr, s->getAttributeAsEnumeration(i));
		EXPECT_EQ(0u, s->getAttributeAsArray(i).size());
	}
	EXPECT_EQ(L"unknown", std::wstring(s->getAttributeTypeString("nope")));
	unsigned char buffer[2] = {7, 7};
	s->getAttributeAsBinaryData("nope", buffer, 2);
	EXPECT_EQ(7, buffer[0]);
}

TEST(Attributes, CopiesIntoBuffersOnlyWhatFits)
{
	Set s;
	s->addString("s", "hello world");
	char small[6];
	s->getAttributeAsString("s", small, sizeof(small));
	EXPECT_STREQ("hello", small);
	char missing[4] = "abc";
	s->getAttributeAsString("nope", missing, sizeof(missing));
	EXPECT_STREQ("", missing);
	wchar_t wide[32];
	s->getAttributeAsStringW("s", wide, 32);
	EXPECT_EQ(L"hello world", std::wstring(wide));
	char untouched = 'x';
	s->getAttributeAsString("s", &untouched, 0);
	EXPECT_EQ('x', untouched);
}

TEST(Attributes, EnumerationQueries)
{
	const char* const literals[] = {"flat", "smooth", nullptr};
	Set s;
	s->addEnum("shade", "smooth", literals);
	s->addEnum("byIndex", 0, literals);
	s->addInt("plain", 1);
	EXPECT_EQ(1, s->getAttributeAsEnumeration("shade", literals));
	EXPECT_STREQ("flat", s->getAttributeAsEnumeration("byIndex"));
	EXPECT_EQ(-1, s->getAttributeAsEnumeration("shade", nullptr));
	EXPECT_EQ(-1, s->getAttributeAsEnumeration("missing", literals));
	const char* const others[] = {"a", nullptr};
	EXPECT_EQ(-1, s->getAttributeAsEnumeration(0, others));

	core::array<core::stringc> out;
	out.push_back(core::stringc("kept"));
	s->getAttributeEnumerationLiteralsOfEnumeration("plain", out);
	ASSERT_EQ(1u, out.size());
	s->getAttributeEnumerationLiteralsOfEnumeration("shade", out);
	ASSERT_EQ(2u, out.size());
	EXPECT_STREQ("smooth", out[1].c_str());

	// setting with a list replaces the old list
	s->setAttribute("shade", "a", others);
	s->getAttributeEnumerationLiteralsOfEnumeration(0, out);
	EXPECT_EQ(1u, out.size());
}

TEST(Attributes, WritesOneElementPerAttribute)
{
	Set s;
	s->addInt("Id", 5);
	core::array<core::stringw> names;
	names.push_back(core::stringw(L"a"));
	names.push_back(core::stringw(L"b&"));
	s->addArray("Names", names);
	bool ok = false;
	EXPECT_EQ(L"<attributes>\n"
			  L"\t<int name=\"Id\" value=\"5\" />\n"
			  L"\t<stringwarray name=\"Names\" count=\"2\" value0=\"a\" value1=\"b&amp;\" />\n"
			  L"</attributes>\n",
		writeSet(s.A, false, nullptr, &ok));
	EXPECT_TRUE(ok);

	Set empty;
	EXPECT_EQ(L"\xfeff<?xml version=\"1.0\"?>\n<node>\n</node>\n", writeSet(empty.A, true, L"node"));
	EXPECT_FALSE(empty->write(nullptr));
}

TEST(Attributes, WriteReportsAFailedWrite)
{
	Set s;
	s->addString("text", "some value long enough to fill the file");
	kvtest::BufferWriteFile* file = new kvtest::BufferWriteFile(64);
	CXMLWriter* w = new CXMLWriter(file);
	EXPECT_FALSE(s->write(w, false, nullptr));
	w->drop();
	file->drop();
}

TEST(Attributes, EveryReadableKindSurvivesWriteAndRead)
{
	const char* const literals[] = {"off", "on", nullptr};
	core::matrix4 m;
	for (u32 i = 0; i < 16; ++i)
		m[i] = static_cast<f32>(i) * 0.5f;
	core::array<core::stringw> strings;
	strings.push_back(core::stringw(L"x y"));
	strings.push_back(core::stringw(L""));
	unsigned char bytes[2] = {1, 2};
	int marker = 0;

	Set s;
	s->addInt("int", -7, true);
	s->addFloat("float", 2.25f);
	s->addString("string", "a \"quoted\" <text> & more");
	s->addString("wide", L"\u0141x");
	s->addBinary("binary", bytes, 2);
	s->addArray("array", strings);
	s->addBool("bool", true);
	s->addEnum("enum", "on", literals);
	s->addColor("color", video::SColor(0x80, 0x10, 0x20, 0x30));
	s->addColorf("colorf", video::SColorf(0.25f, 0.5f, 0.75f, 1.f));
	s->addVector3d("vector", core::vector3df(1, -2, 3.5f));
	s->addPosition2d("position", core::position2di(-4, 5));
	s->addRect("rect", core::recti(1, 2, 3, 4));
	s->addMatrix("matrix", m);
	s->addQuaternion("quaternion", core::quaternion(0.5f, 0.5f, 0.5f, 0.5f));
	s->addBox3d("box", core::aabbox3df(core::vector3df(-1, -2, -3), core::vector3df(4, 5, 6)));
	s->addPlane3d("plane", core::plane3df(core::vector3df(0, 0, 1), 2.f));
	s->addTriangle3d("triangle", core::triangle3df(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6), core::vector3df(7, 8, 9)));
	s->addLine2d("line2d", core::line2df(1, 2, 3, 4));
	s->addLine3d("line3d", core::line3df(1, 2, 3, 4, 5, 6));
	s->addTexture("texture", nullptr);
	s->addUserPointer("pointer", &marker);

	Set r;
	ASSERT_TRUE(readSet(r.A, utf32(writeSet(s.A, true))));
	EXPECT_EQ(s->getAttributeCount() - 2, r->getAttributeCount()); // binary and user pointer are not read
	EXPECT_FALSE(r->existsAttribute("binary"));
	EXPECT_FALSE(r->existsAttribute("pointer"));
	for (s32 i = 0; i < r->getAttributeCount(); ++i)
	{
		const char* name = r->getAttributeName(i);
		SCOPED_TRACE(name);
		if (std::string(name) == "wide")
			continue;
		EXPECT_EQ(s->getAttributeType(name), r->getAttributeType(name));
		EXPECT_EQ(std::wstring(s->getAttributeAsStringW(name).c_str()), std::wstring(r->getAttributeAsStringW(name).c_str()));
	}
	EXPECT_EQ(std::string("\x41x"), r->getAttributeAsString("wide").c_str()); // narrowed to 8 bits
	EXPECT_EQ(EAT_STRING, r->getAttributeType("wide"));
	EXPECT_EQ(-7, r->getAttributeAsInt("int"));
	EXPECT_EQ(video::SColor(0x80, 0x10, 0x20, 0x30), r->getAttributeAsColor("color"));
	EXPECT_EQ(1, r->getAttributeAsEnumeration("enum", literals));
	EXPECT_EQ(2u, r->getAttributeAsArray("array").size());
	EXPECT_EQ(L"x y", std::wstring(r->getAttributeAsArray("array")[0].c_str()));
	EXPECT_EQ(core::vector3df(4, 5, 6), r->getAttributeAsBox3d("box").maxCorner);
	EXPECT_EQ(m[15], r->getAttributeAsMatrix("matrix")[15]);
}

TEST(Attributes, ReadRefusesWithoutReaderOrOnAnotherElement)
{
	Set s;
	s->addInt("kept", 1);
	EXPECT_FALSE(s->read(nullptr));
	EXPECT_EQ(1, s->getAttributeCount());
	EXPECT_FALSE(readSet(s.A, "<other><int name=\"a\" value=\"1\"/></other>"));
	EXPECT_EQ(0, s->getAttributeCount());
	// an empty "attributes" element: the next node is already its end
	s->addInt("kept", 1);
	EXPECT_TRUE(readSet(s.A, "<attributes/><int name=\"after\" value=\"1\"/>"));
	EXPECT_EQ(0, s->getAttributeCount());
}

TEST(Attributes, ReadSkipsWhatItDoesNotKnowAndStopsAtItsEnd)
{
	Set s;
	ASSERT_TRUE(readSet(s.A,
		"<attributes>\n text <!-- note --><unknown name=\"u\" value=\"1\"/><floatlist name=\"l\" value=\"1\"/>"
		"<group><int name=\"inner\" value=\"3\"/></group>"
		"<int value=\"4\"/><float name=\"nv\"/><color name=\"c\" value=\"junk\"/>"
		"<box3d name=\"b\"/></attributes><int name=\"outside\" value=\"5\"/>"));
	EXPECT_EQ(5, s->getAttributeCount());
	EXPECT_EQ(3, s->getAttributeAsInt("inner")); // any element before the end is an attribute element
	EXPECT_EQ(4, s->getAttributeAsInt("")); // no name: the empty name
	EXPECT_EQ(0.f, s->getAttributeAsFloat("nv")); // no value: a null text
	EXPECT_EQ(video::SColor(0), s->getAttributeAsColor("c"));
	EXPECT_FALSE(s->existsAttribute("outside"));
	// the default box of a read element is replaced by what its empty text gives
	EXPECT_EQ(core::vector3df(0, 0, 0), s->getAttributeAsBox3d("b").maxCorner);

	Set whole; // without currentElementOnly reading starts at the next node
	ASSERT_TRUE(readSet(whole.A, "<int name=\"first\" value=\"1\"/><attributes></attributes>", false));
	EXPECT_EQ(1, whole->getAttributeCount());
}

TEST(Attributes, StringArrayCountIsBoundedByTheValuesPresent)
{
	Set s;
	ASSERT_TRUE(readSet(s.A, "<attributes><stringwarray name=\"a\" count=\"3\" value0=\"x\"/>"
							 "<stringwarray name=\"none\"/>"
							 "<stringwarray name=\"odd\" count=\"2\" value1=\"b\" value01=\"no\" value1=\"dup\"/>"
							 "</attributes>"));
	const core::array<core::stringw> a = s->getAttributeAsArray("a");
	ASSERT_EQ(3u, a.size());
	EXPECT_EQ(L"x", std::wstring(a[0].c_str()));
	EXPECT_EQ(L"", std::wstring(a[2].c_str()));
	EXPECT_EQ(0u, s->getAttributeAsArray("none").size());
	const core::array<core::stringw> odd = s->getAttributeAsArray("odd");
	ASSERT_EQ(2u, odd.size());
	EXPECT_EQ(L"b", std::wstring(odd[1].c_str()));

	// a hostile count makes no more strings than the element carries: reading it takes
	// no more memory than reading the count the element can hold
	const char* const element = "<attributes><stringwarray name=\"h\" count=\"%s\" value5=\"v\"/></attributes>";
	size_t bytes[2];
	int i = 0;
	for (const char* count : {"3", "2000000000"})
	{
		char text[160];
		std::snprintf(text, sizeof(text), element, count);
		Set read;
		bytes[i++] = kvtest::allocatedBytes([&] { ASSERT_TRUE(readSet(read.A, text)) << count; });
		EXPECT_EQ(3u, read->getAttributeAsArray("h").size()) << count;
	}
	if (kvtest::AllocationMeter::available())
	{
		EXPECT_LT(bytes[1], 2 * bytes[0]) << "bytes allocated reading the element";
	}
}

TEST(Attributes, DeeplyNestedInputReadsWithoutRecursion)
{
	std::string doc = "<attributes>";
	const int depth = 100000;
	for (int i = 0; i < depth; ++i)
		doc += "<int name=\"n\" value=\"1\">";
	for (int i = 0; i < depth; ++i)
		doc += "</int>";
	doc += "</attributes>";
	Set s;
	ASSERT_TRUE(readSet(s.A, doc));
	EXPECT_EQ(depth, s->getAttributeCount());
}
