#include "swf/debug/postscript.h"

#include "swf/io/vq_file.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace vqswf
{

postscript::postscript(vq_file* out, const char* title, bool encapsulated)
    : m_out(out), m_page(0), m_x0(1000), m_x1(0), m_y0(1000), m_y1(0), m_empty(true)
{
	if (encapsulated)
		m_out->printf("%%!PS-Adobe-2.0 EPSF-1.2\n");
	else
		m_out->printf("%%!PS-Adobe 3.0\n");
	m_out->printf("%%%%Title: %s\n", title ? title : "no title");
	m_out->printf("%%%%Creator: vqswf postscript writer\n");
	m_out->printf("%%%%CreationDate: 1 1 2001\n");
	m_out->printf("%%%%Pages: (atend)\n");
	m_out->printf("%%%%BoundingBox: (atend)\n");
	m_out->printf("%%%%EndComments\n");
	m_out->printf("%%%%BeginProcSet: postscript\n");
	static const char* const procedures[] = {
	    "/s { stroke } bind def",
	    "/f { fill } bind def",
	    "/m { moveto } bind def",
	    "/l { lineto } bind def",
	    "/L { moveto lineto stroke } bind def",
	    "/t { show } bind def",
	    "/o { 0 360 arc stroke } bind def",
	    "/O { 0 360 arc fill } bind def",
	    "/p { 3 0 360 arc fill } bind def",
	    "/F { findfont exch scalefont setfont } bind def",
	    "/LS { 0 setdash } bind def",
	    "/LW { setlinewidth } bind def",
	};
	for (const char* line : procedures)
		m_out->printf("%s\n", line);
	m_out->printf("%%%%EndProcSet: postscript\n");
	m_out->printf("%%%%EndProlog\n");
	m_out->printf("%%%%BeginSetup\n");
	m_out->printf("0 setlinewidth\n");
	m_out->printf("1 setlinejoin\n");
	m_out->printf("1 setlinecap\n");
	m_out->printf("10 /Times-Roman F\n");
	m_out->printf("%%%%EndSetup\n");
	m_out->printf("\n");
	m_out->printf("%%%%Page: 1 1\n");
}

postscript::~postscript()
{
	m_out->printf("stroke\nshowpage\n%%%%Trailer\n%%%%Pages: %d %d\n%%%%BoundingBox: %d %d %d %d\n%%%%EOF\n",
	              m_page + 1, m_page + 1, static_cast<int>(m_x0), static_cast<int>(m_y0), static_cast<int>(m_x1),
	              static_cast<int>(m_y1));
}

void postscript::clear()
{
	if (m_empty)
		return;
	++m_page;
	m_out->printf("showpage\n%%%%Page: %d %d\n", m_page + 1, m_page + 1);
	m_empty = true;
}

void postscript::comment(const char* text) { m_out->printf("%% %s\n", text); }
void postscript::rgbcolor(float r, float g, float b) { m_out->printf("%f %f %f setrgbcolor\n", r, g, b); }
void postscript::gray(float level) { m_out->printf("%f setgray\n", level); }
void postscript::linewidth(float width) { m_out->printf("%f LW\n", width); }
void postscript::font(const char* name, float size) { m_out->printf("%f /%s F\n", size, name); }
void postscript::fill() { m_out->printf("f\n"); }

void postscript::moveto(float x, float y)
{
	m_out->printf("%f %f m\n", x, y);
	update(x, y);
}

void postscript::lineto(float x, float y)
{
	m_out->printf("%f %f l\n", x, y);
	update(x, y);
}

void postscript::line(float x0, float y0, float x1, float y1)
{
	m_out->printf("%f %f %f %f L\n", x1, y1, x0, y0);
	update(x0, y0);
	update(x1, y1);
}

void postscript::box(float x0, float x1, float y0, float y1)
{
	m_out->printf("%f %f m %f %f l %f %f l %f %f l f\n", x0, y0, x1, y0, x1, y1, x0, y1);
	update(x0, y0);
	update(x1, y1);
}

void postscript::rectangle(float x0, float x1, float y0, float y1)
{
	m_out->printf("%f %f m %f %f l %f %f l %f %f l %f %f l s\n", x0, y0, x1, y0, x1, y1, x0, y1, x0, y0);
	update(x0, y0);
	update(x1, y1);
}

void postscript::dot(float x, float y)
{
	m_out->printf("%f %f p\n", x, y);
	update(x, y);
}

void postscript::circle(float x, float y, float radius)
{
	m_out->printf("%f %f %f o\n", x, y, radius);
	update(x - radius, y - radius);
	update(x + radius, y + radius);
}

void postscript::disk(float x, float y, float radius)
{
	m_out->printf("%f %f %f O\n", x, y, radius);
	update(x - radius, y - radius);
	update(x + radius, y + radius);
}

void postscript::printf(float x, float y, const char* fmt, ...)
{
	char text[1000];
	va_list ap;
	va_start(ap, fmt);
	vsnprintf(text, sizeof(text), fmt, ap);
	va_end(ap);
	// "(", ")" and "\" are escaped so that any text leaves a valid document;
	// each may double, so the escaped form has room for twice the text
	char escaped[2 * sizeof(text)];
	int n = 0;
	for (const char* p = text; *p; ++p)
	{
		if (*p == '(' || *p == ')' || *p == '\\')
			escaped[n++] = '\\';
		escaped[n++] = *p;
	}
	escaped[n] = 0;
	m_out->printf("%f %f m (", x, y);
	m_out->write_bytes(escaped, n);
	m_out->printf(") t\n");
	update(x, y);
	update(x + 100, y + 10);
}

void postscript::update(float x, float y)
{
	if (x < m_x0)
		m_x0 = std::floor(x);
	if (x > m_x1)
		m_x1 = std::ceil(x);
	if (y < m_y0)
		m_y0 = std::floor(y);
	if (y > m_y1)
		m_y1 = std::ceil(y);
	m_empty = false;
}

} // namespace vqswf
