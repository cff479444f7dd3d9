#ifndef RUV_VIDEO_GL_FUNCTIONS_H_INCLUDED
#define RUV_VIDEO_GL_FUNCTIONS_H_INCLUDED

// Every OpenGL ES call of the driver, its material renderers and its textures
// goes through one table of entry points. It holds the library's functions by
// default; a test or a benchmark can swap in counting entries (CGLCallCounter)
// to see how many calls the state shadow and the batching save.

#include <GLES/gl.h>

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace video
{

typedef const GLubyte* GLstring;

// X(result, name, (parameters), (arguments))
#define RUV_GL_FUNCTIONS(X) \
	X(void, ActiveTexture, (GLenum t), (t)) \
	X(void, AlphaFunc, (GLenum f, GLclampf r), (f, r)) \
	X(void, BindBuffer, (GLenum t, GLuint b), (t, b)) \
	X(void, BindTexture, (GLenum t, GLuint n), (t, n)) \
	X(void, BlendFunc, (GLenum s, GLenum d), (s, d)) \
	X(void, BufferData, (GLenum t, GLsizeiptr s, const GLvoid* d, GLenum u), (t, s, d, u)) \
	X(void, BufferSubData, (GLenum t, GLintptr o, GLsizeiptr s, const GLvoid* d), (t, o, s, d)) \
	X(void, Clear, (GLbitfield m), (m)) \
	X(void, ClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a)) \
	X(void, ClearDepthf, (GLclampf d), (d)) \
	X(void, ClientActiveTexture, (GLenum t), (t)) \
	X(void, ClipPlanef, (GLenum p, const GLfloat* e), (p, e)) \
	X(void, Color4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a)) \
	X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a)) \
	X(void, ColorPointer, (GLint s, GLenum t, GLsizei st, const GLvoid* p), (s, t, st, p)) \
	X(void, CompressedTexImage2D, (GLenum t, GLint l, GLenum i, GLsizei w, GLsizei h, GLint b, GLsizei s, const GLvoid* d), \
		(t, l, i, w, h, b, s, d)) \
	X(void, CopyTexImage2D, (GLenum t, GLint l, GLenum f, GLint x, GLint y, GLsizei w, GLsizei h, GLint b), \
		(t, l, f, x, y, w, h, b)) \
	X(void, CopyTexSubImage2D, (GLenum t, GLint l, GLint xo, GLint yo, GLint x, GLint y, GLsizei w, GLsizei h), \
		(t, l, xo, yo, x, y, w, h)) \
	X(void, CullFace, (GLenum m), (m)) \
	X(void, DeleteBuffers, (GLsizei n, const GLuint* b), (n, b)) \
	X(void, DeleteTextures, (GLsizei n, const GLuint* t), (n, t)) \
	X(void, DepthFunc, (GLenum f), (f)) \
	X(void, DepthMask, (GLboolean f), (f)) \
	X(void, DepthRangef, (GLclampf n, GLclampf f), (n, f)) \
	X(void, Disable, (GLenum c), (c)) \
	X(void, DisableClientState, (GLenum a), (a)) \
	X(void, DrawArrays, (GLenum m, GLint f, GLsizei c), (m, f, c)) \
	X(void, DrawElements, (GLenum m, GLsizei c, GLenum t, const GLvoid* i), (m, c, t, i)) \
	X(void, Enable, (GLenum c), (c)) \
	X(void, EnableClientState, (GLenum a), (a)) \
	X(void, Flush, (), ()) \
	X(void, Fogf, (GLenum p, GLfloat v), (p, v)) \
	X(void, Fogfv, (GLenum p, const GLfloat* v), (p, v)) \
	X(void, FrontFace, (GLenum m), (m)) \
	X(void, GenBuffers, (GLsizei n, GLuint* b), (n, b)) \
	X(void, GenTextures, (GLsizei n, GLuint* t), (n, t)) \
	X(void, GetBooleanv, (GLenum p, GLboolean* v), (p, v)) \
	X(GLenum, GetError, (), ()) \
	X(void, GetFloatv, (GLenum p, GLfloat* v), (p, v)) \
	X(void, GetIntegerv, (GLenum p, GLint* v), (p, v)) \
	X(void, GetPointerv, (GLenum p, GLvoid** v), (p, v)) \
	X(GLstring, GetString, (GLenum n), (n)) \
	X(void, Hint, (GLenum t, GLenum m), (t, m)) \
	X(GLboolean, IsEnabled, (GLenum c), (c)) \
	X(void, LightModelfv, (GLenum p, const GLfloat* v), (p, v)) \
	X(void, Lightf, (GLenum l, GLenum p, GLfloat v), (l, p, v)) \
	X(void, Lightfv, (GLenum l, GLenum p, const GLfloat* v), (l, p, v)) \
	X(void, LineWidth, (GLfloat w), (w)) \
	X(void, LoadIdentity, (), ()) \
	X(void, LoadMatrixf, (const GLfloat* m), (m)) \
	X(void, Materialf, (GLenum f, GLenum p, GLfloat v), (f, p, v)) \
	X(void, Materialfv, (GLenum f, GLenum p, const GLfloat* v), (f, p, v)) \
	X(void, MatrixMode, (GLenum m), (m)) \
	X(void, MultMatrixf, (const GLfloat* m), (m)) \
	X(void, Normal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
	X(void, NormalPointer, (GLenum t, GLsizei s, const GLvoid* p), (t, s, p)) \
	X(void, PixelStorei, (GLenum p, GLint v), (p, v)) \
	X(void, PointParameterf, (GLenum p, GLfloat v), (p, v)) \
	X(void, PointSize, (GLfloat s), (s)) \
	X(void, PolygonOffset, (GLfloat f, GLfloat u), (f, u)) \
	X(void, PopMatrix, (), ()) \
	X(void, PushMatrix, (), ()) \
	X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, GLvoid* p), \
		(x, y, w, h, f, t, p)) \
	X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h)) \
	X(void, ShadeModel, (GLenum m), (m)) \
	X(void, StencilFunc, (GLenum f, GLint r, GLuint m), (f, r, m)) \
	X(void, StencilMask, (GLuint m), (m)) \
	X(void, StencilOp, (GLenum f, GLenum zf, GLenum zp), (f, zf, zp)) \
	X(void, TexCoordPointer, (GLint s, GLenum t, GLsizei st, const GLvoid* p), (s, t, st, p)) \
	X(void, TexEnvf, (GLenum t, GLenum p, GLfloat v), (t, p, v)) \
	X(void, TexEnvi, (GLenum t, GLenum p, GLint v), (t, p, v)) \
	X(void, TexImage2D, (GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty, const GLvoid* p), \
		(t, l, i, w, h, b, f, ty, p)) \
	X(void, TexParameterf, (GLenum t, GLenum p, GLfloat v), (t, p, v)) \
	X(void, TexParameteri, (GLenum t, GLenum p, GLint v), (t, p, v)) \
	X(void, TexSubImage2D, (GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum ty, const GLvoid* p), \
		(t, l, x, y, w, h, f, ty, p)) \
	X(void, VertexPointer, (GLint s, GLenum t, GLsizei st, const GLvoid* p), (s, t, st, p)) \
	X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))

//! One number per entry point, in table order.
enum EGLFunction
{
#define RUV_GL_ENUM(ret, name, params, args) EGLF_##name,
	RUV_GL_FUNCTIONS(RUV_GL_ENUM)
#undef RUV_GL_ENUM
	EGLF_COUNT
};

struct SGLFunctions
{
#define RUV_GL_MEMBER(ret, name, params, args) ret(GL_APIENTRY* name) params;
	RUV_GL_FUNCTIONS(RUV_GL_MEMBER)
#undef RUV_GL_MEMBER
};

//! The entry points in use; the GL library's own functions unless a counter is installed.
extern SGLFunctions gl;

//! The GL library's own entry points.
const SGLFunctions& getLibraryGLFunctions();

//! The name of an entry point ("DrawElements"...).
const char* getGLFunctionName(EGLFunction f);

//! While alive, every entry point of `gl` is counted. With execute false the calls
//! do not reach GL (queries answer zero), so a benchmark can measure the driver's
//! own work alone. One counter at a time; the destructor puts the previous table back.
class CGLCallCounter
{
public:
	explicit CGLCallCounter(bool execute = true);
	~CGLCallCounter();

	u32 count(EGLFunction f) const;
	//! Calls of every entry point added up.
	u32 total() const;
	//! Calls of the entry points that change GL state (every one but the draws,
	//! the queries, glFlush and glReadPixels).
	u32 stateCalls() const;
	//! glDrawArrays plus glDrawElements.
	u32 drawCalls() const;
	void reset();

private:
	CGLCallCounter(const CGLCallCounter&) = delete;
	CGLCallCounter& operator=(const CGLCallCounter&) = delete;
	SGLFunctions Saved;
};

} // namespace video
} // namespace ruv

#endif
