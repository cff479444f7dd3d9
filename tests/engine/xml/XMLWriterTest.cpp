#include "engine/xml/CXMLWriter.h"
#include "tests/engine/xml/XMLTestFiles.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::io;

namespace
{
struct Fixture
{
	kvtest::BufferWriteFile* file = new kvtest::BufferWriteFile();
	CXMLWriter* writer = new CXMLWriter(file);
	~Fixture()
	{
		writer->drop();
		file->drop();
	}
};
} // namespace

TEST(XMLWriter, HeaderIsMarkDeclarationAndLineFeedInUtf32)
{
	Fixture f;
	f.writer->writeXMLHeader();
	ASSERT_EQ(92u, f.file->Bytes.size());
	EXPECT_EQ(std::string("\xff\xfe\x00\x00", 4), f.file->Bytes.substr(0, 4));
	EXPECT_EQ(L"\xfeff<?xml version=\"1.0\"?>\n", f.file->text());
	EXPECT_FALSE(f.writer->hasError());
}

TEST(XMLWriter, IndentsByDepthAndEscapes)
{
	Fixture f;
	f.writer->writeElement(L"a");
	f.writer->writeText(L"x<y");
	f.writer->writeClosingTag(L"a");
	EXPECT_EQ(L"<a>x&lt;y</a>", f.file->text());

	Fixture g;
	g.writer->writeElement(L"a");
	g.writer->writeLineBreak();
	g.writer->writeElement(L"b");
	g.writer->writeLineBreak();
	g.writer->writeElement(L"int", true, L"name", L"Id", L"value", L"5");
	g.writer->writeLineBreak();
	g.writer->writeClosingTag(L"b");
	g.writer->writeLineBreak();
	g.writer->writeClosingTag(L"a");
	EXPECT_EQ(L"<a>\n\t<b>\n\t\t<int name=\"Id\" value=\"5\" />\n\t</b>\n</a>", g.file->text());

	Fixture h;
	h.writer->writeElement(L"e", true, L"v", L"\"&>'\u00e9", L"skipped", nullptr, nullptr, L"x");
	EXPECT_EQ(L"<e v=\"&quot;&amp;&gt;'\u00e9\" />", h.file->text());
}

TEST(XMLWriter, TextOrCommentKeepsTheClosingTagOnItsLine)
{
	Fixture f;
	f.writer->writeElement(L"a");
	f.writer->writeElement(L"b");
	f.writer->writeText(L"");
	f.writer->writeLineBreak();
	f.writer->writeClosingTag(L"b");
	f.writer->writeElement(L"c");
	f.writer->writeComment(L"<!>");
	f.writer->writeClosingTag(L"c");
	EXPECT_EQ(L"<a>\t<b>\n</b>\t<c><!--&lt;!&gt;--></c>", f.file->text());
}

TEST(XMLWriter, ArrayFormWritesPairsAsFarAsBothReach)
{
	Fixture f;
	core::array<core::stringw> names, values;
	for (const wchar_t* n : {L"a", L"b", L"c"})
		names.push_back(core::stringw(n));
	values.push_back(core::stringw(L"1"));
	values.push_back(core::stringw(L"2"));
	f.writer->writeElement(L"e", true, names, values);
	EXPECT_EQ(L"<e a=\"1\" b=\"2\" />", f.file->text());
}

TEST(XMLWriter, UnmatchedClosingTagGoesNegativeWithoutTabs)
{
	Fixture f;
	f.writer->writeClosingTag(L"x");
	f.writer->writeElement(L"y", true);
	f.writer->writeElement(L"z");
	f.writer->writeElement(L"w", true);
	EXPECT_EQ(L"</x><y /><z><w />", f.file->text());
}

TEST(XMLWriter, NullFileAndNullArgumentsWriteNothing)
{
	CXMLWriter* w = new CXMLWriter(nullptr);
	w->writeXMLHeader();
	w->writeElement(L"a");
	w->writeText(L"t");
	w->writeClosingTag(L"a");
	w->writeLineBreak();
	EXPECT_FALSE(w->hasError());
	w->drop();

	Fixture f;
	f.writer->writeElement(nullptr);
	f.writer->writeText(nullptr);
	f.writer->writeComment(nullptr);
	f.writer->writeClosingTag(nullptr);
	f.writer->writeElement(L"a"); // depth is still 0: no tabs
	EXPECT_EQ(L"<a>", f.file->text());
}

TEST(XMLWriter, ShortWriteIsRememberedForGood)
{
	kvtest::BufferWriteFile* file = new kvtest::BufferWriteFile(10);
	CXMLWriter* w = new CXMLWriter(file);
	w->writeElement(L"a");
	EXPECT_TRUE(w->hasError());
	file->Capacity = static_cast<size_t>(-1);
	w->writeLineBreak();
	EXPECT_TRUE(w->hasError());
	w->drop();
	file->drop();
}
