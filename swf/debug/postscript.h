#ifndef VQSWF_DEBUG_POSTSCRIPT_H_INCLUDED
#define VQSWF_DEBUG_POSTSCRIPT_H_INCLUDED

namespace vqswf
{

class vq_file;

//! Writes a PostScript (or Encapsulated PostScript) document of simple 2D
//! drawing into a file it borrows, with the bounding box gathered from
//! everything drawn. The trailer is written when the writer goes.
class postscript
{
public:
	postscript(vq_file* out, const char* title, bool encapsulated);
	~postscript();

	postscript(const postscript&) = delete;
	postscript& operator=(const postscript&) = delete;

	//! Ends the page and starts the next, when something was drawn on it.
	void clear();

	void comment(const char* text);
	void rgbcolor(float r, float g, float b);
	void black() { rgbcolor(0, 0, 0); }
	void gray(float level);
	void linewidth(float width);
	void font(const char* name, float size);
	void fill();

	void moveto(float x, float y);
	void lineto(float x, float y);
	void line(float x0, float y0, float x1, float y1);
	//! Filled.
	void box(float x0, float x1, float y0, float y1);
	//! Outlined.
	void rectangle(float x0, float x1, float y0, float y1);
	void dot(float x, float y);
	void circle(float x, float y, float radius);
	void disk(float x, float y, float radius);
	//! Text at (x, y); at most 999 characters.
	void printf(float x, float y, const char* fmt, ...) __attribute__((format(printf, 4, 5)));

	//! Widens the bounding box by one point.
	void update(float x, float y);

private:
	vq_file* m_out;
	int m_page;
	float m_x0;
	float m_x1;
	float m_y0;
	float m_y1;
	bool m_empty;
};

} // namespace vqswf

#endif
