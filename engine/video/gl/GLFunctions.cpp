#include "engine/video/gl/GLFunctions.h"

#include <cstring>

namespace ruv
{
namespace video
{

namespace
{

const SGLFunctions LibraryFunctions = {
#define RUV_GL_REAL(ret, name, params, args) &gl##name,
	RUV_GL_FUNCTIONS(RUV_GL_REAL)
#undef RUV_GL_REAL
};

const char* const FunctionNames[] = {
#define RUV_GL_NAME(ret, name, params, args) #name,
	RUV_GL_FUNCTIONS(RUV_GL_NAME)
#undef RUV_GL_NAME
};

u32 Counts[EGLF_COUNT];
bool Execute = true;

#define RUV_GL_COUNTING(ret, name, params, args) \
	ret GL_APIENTRY counting##name params \
	{ \
		++Counts[EGLF_##name]; \
		if (Execute) \
			return LibraryFunctions.name args; \
		return ret(); \
	}
RUV_GL_FUNCTIONS(RUV_GL_COUNTING)
#undef RUV_GL_COUNTING

const SGLFunctions CountingFunctions = {
#define RUV_GL_COUNTED(ret, name, params, args) &counting##name,
	RUV_GL_FUNCTIONS(RUV_GL_COUNTED)
#undef RUV_GL_COUNTED
};

} // namespace

SGLFunctions gl = LibraryFunctions;

const SGLFunctions& getLibraryGLFunctions()
{
	return LibraryFunctions;
}

const char* getGLFunctionName(EGLFunction f)
{
	return (u32)f < EGLF_COUNT ? FunctionNames[f] : "";
}

CGLCallCounter::CGLCallCounter(bool execute) : Saved(gl)
{
	std::memset(Counts, 0, sizeof(Counts));
	Execute = execute;
	gl = CountingFunctions;
}

CGLCallCounter::~CGLCallCounter()
{
	gl = Saved;
	Execute = true;
}

u32 CGLCallCounter::count(EGLFunction f) const
{
	return (u32)f < EGLF_COUNT ? Counts[f] : 0;
}

u32 CGLCallCounter::total() const
{
	u32 n = 0;
	for (u32 i = 0; i < EGLF_COUNT; ++i)
		n += Counts[i];
	return n;
}

u32 CGLCallCounter::stateCalls() const
{
	return total() - drawCalls() - Counts[EGLF_GetBooleanv] - Counts[EGLF_GetError] - Counts[EGLF_GetFloatv] -
		Counts[EGLF_GetIntegerv] - Counts[EGLF_GetPointerv] - Counts[EGLF_GetString] - Counts[EGLF_IsEnabled] - Counts[EGLF_Flush] -
		Counts[EGLF_ReadPixels];
}

u32 CGLCallCounter::drawCalls() const
{
	return Counts[EGLF_DrawArrays] + Counts[EGLF_DrawElements];
}

void CGLCallCounter::reset()
{
	std::memset(Counts, 0, sizeof(Counts));
}

} // namespace video
} // namespace ruv
