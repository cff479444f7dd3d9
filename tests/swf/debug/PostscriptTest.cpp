#include "swf/debug/postscript.h"
#include "swf/io/vq_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace vqswf;

namespace
{
std::string contents(vq_file& f)
{
	const int size = f.get_position();
	std::string s(static_cast<size_t>(size), '\0');
	f.set_position(0);
	f.read_bytes(&s[0], size);
	return s;
}

std::string trailer(const std::string& doc) { return doc.substr(doc.rfind("stroke\nshowpage\n%%Trailer")); }
} // namespace

TEST(SwfPostscript, EmptyDocumentHasOnePageAndAnUntouchedBox)
{
	vq_file out(vq_file::memory_buffer);
	{
		postscript ps(&out, nullptr, false);
	}
	const std::string doc = contents(out);
	EXPECT_EQ(doc.substr(0, 16), "%!PS-Adobe 3.0\n%");
	EXPECT_NE(doc.find("%%Title: no title\n"), std::string::npos);
	EXPECT_NE(doc.find("/p { 3 0 360 arc fill } bind def\n"), std::string::npos);
	EXPECT_NE(doc.find("10 /Times-Roman F\n%%EndSetup\n\n%%Page: 1 1\n"), std::string::npos);
	EXPECT_EQ(trailer(doc), "stroke\nshowpage\n%%Trailer\n%%Pages: 1 1\n%%BoundingBox: 1000 1000 0 0\n%%EOF\n");
}

TEST(SwfPostscript, DrawingWidensTheBoxAndPagesBreakOnlyAfterDrawing)
{
	vq_file out(vq_file::memory_buffer);
	{
		postscript ps(&out, "shapes", true);
		ps.clear(); // nothing drawn: no new page
		ps.line(0, 0, 10, 20);
		ps.clear();
		ps.clear();
		ps.circle(10.5f, 10.5f, 5);
	}
	const std::string doc = contents(out);
	EXPECT_EQ(doc.substr(0, 25), "%!PS-Adobe-2.0 EPSF-1.2\n%");
	EXPECT_NE(doc.find("10.000000 20.000000 0.000000 0.000000 L\n"), std::string::npos);
	EXPECT_NE(doc.find("showpage\n%%Page: 2 2\n10.500000 10.500000 5.000000 o\n"), std::string::npos);
	EXPECT_EQ(doc.find("%%Page: 3 3"), std::string::npos);
	EXPECT_EQ(trailer(doc), "stroke\nshowpage\n%%Trailer\n%%Pages: 2 2\n%%BoundingBox: 0 0 16 20\n%%EOF\n");
}

TEST(SwfPostscript, TextIsEscapedAndEstimated)
{
	vq_file out(vq_file::memory_buffer);
	{
		postscript ps(&out, "text", false);
		ps.printf(0, 0, "a(b)c\\%d", 7);
	}
	const std::string doc = contents(out);
	EXPECT_NE(doc.find("0.000000 0.000000 m (a\\(b\\)c\\\\7) t\n"), std::string::npos);
	EXPECT_NE(doc.find("%%BoundingBox: 0 0 100 10\n"), std::string::npos);
}

TEST(SwfPostscript, GhostscriptRendersADrawing)
{
	if (std::system("command -v gs >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "ghostscript is not installed";
	char name[] = "/tmp/kv_swf_psXXXXXX";
	const int fd = mkstemp(name);
	ASSERT_GE(fd, 0);
	::close(fd);
	{
		vq_file out(std::fopen(name, "wb"), true);
		postscript ps(&out, "a small drawing", false);
		ps.comment("lines and shapes");
		ps.linewidth(2);
		ps.rgbcolor(1, 0, 0);
		ps.moveto(10, 10);
		ps.lineto(100, 10);
		ps.lineto(100, 100);
		ps.line(0, 0, 50, 80);
		ps.gray(0.5f);
		ps.box(120, 200, 120, 160);
		ps.rectangle(10, 60, 200, 260);
		ps.black();
		ps.dot(300, 300);
		ps.circle(250, 100, 30);
		ps.disk(350, 100, 20);
		ps.font("Helvetica", 12);
		ps.printf(20, 400, "unbalanced ) and ( and \\ in %s", "text");
		ps.clear();
		ps.box(0, 10, 0, 10);
	}
	const std::string cmd = std::string("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage ") + name + " > " + name +
	                        ".out 2>&1";
	const int status = std::system(cmd.c_str());
	std::string output;
	if (FILE* f = std::fopen((std::string(name) + ".out").c_str(), "rb"))
	{
		char buffer[4096];
		size_t n;
		while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
			output.append(buffer, n);
		std::fclose(f);
	}
	std::remove(name);
	std::remove((std::string(name) + ".out").c_str());
	EXPECT_EQ(status, 0) << output;
	EXPECT_EQ(output.find("Error"), std::string::npos) << output;
}
